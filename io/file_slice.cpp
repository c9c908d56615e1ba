/*
 * Keeps a window of bytes over a shared file and counts how many are left in it, so that reads
 * stop at the window's end.
 */
#include "io/file_slice.h"

#include "io/file_error.h"

#include <utility>

FileSlice::FileSlice(std::shared_ptr<File> file, std::uint64_t offset, std::uint64_t length, std::string path)
    : m_file(std::move(file)), m_offset(offset), m_length(length), m_remaining(length), m_path(std::move(path)) {
    m_file->SeekTo(m_offset);
}

std::size_t FileSlice::Read(std::uint8_t* buffer, std::size_t size) {
    // With 3 bytes left and a size of 10, 3 are asked for.
    const std::size_t wanted = m_remaining < size ? static_cast<std::size_t>(m_remaining) : size;
    if (wanted == 0) return 0;
    const std::size_t got = m_file->Read(buffer, wanted);
    m_remaining -= got;
    return got;
}

std::size_t FileSlice::Write(const std::uint8_t*, std::size_t) {
    throw FileError(FileError::accessDenied, -1, m_path);
}

void FileSlice::Close() {
    if (m_file.use_count() == 1) m_file->Close();
    // Makes a later Read return 0 before it reaches the file.
    m_remaining = 0;
}

void FileSlice::SeekTo(std::uint64_t offset) {
    const std::uint64_t clamped = offset < m_length ? offset : m_length;
    m_file->SeekTo(m_offset + clamped);
    m_remaining = m_length - clamped;
}
