/*
 * Serves little-endian integers and byte runs from a File through one buffer, whose unread bytes
 * lie from m_position to m_end. Fill gathers enough contiguous bytes for the fixed-size reads,
 * while ReadBytes and ReadUpTo drain the buffer before going back to the file, so bytes keep their
 * order. m_fromFile counts what was taken from the file, buffered bytes included, and tells
 * ThrowEnded where the file ended.
 */
#include "io/buffered_reader.h"

#include "io/file_error.h"

#include <algorithm>
#include <cstring>

void ThrowEndOfFile(std::optional<std::uint64_t> endedAt) {
    FileError error(FileError::endOfFile, -1, std::string());
    error.endedAt = endedAt;
    throw error;
}

BufferedReader::BufferedReader(File& file) : m_file(file) {}

// Every byte the file held has been given when it ends.
void BufferedReader::ThrowEnded() const { ThrowEndOfFile(m_fromFile); }

// Makes count contiguous bytes available without consuming them; count must not exceed bufferSize.
// With m_position 10, m_end 11 and count 4, the one unread byte moves to the front and at least
// three more are read.
void BufferedReader::Fill(std::size_t count) {
    if (Available() >= count) return;
    // Keep the unread tail at the front and top the buffer up behind it.
    std::memmove(m_buffer, m_buffer + m_position, Available());
    m_end -= m_position;
    m_position = 0;
    while (m_end < count) {
        const std::size_t got = m_file.Read(m_buffer + m_end, bufferSize - m_end);
        if (got == 0) ThrowEnded();
        m_fromFile += got;
        m_end += got;
    }
}

std::uint8_t BufferedReader::ReadByte() {
    if (m_position == m_end) Fill(1);
    return m_buffer[m_position++];
}

// The position moves only after Fill succeeds, so hitting the end consumes nothing. Bytes 0x34,
// 0x12 give 0x1234.
std::uint16_t BufferedReader::ReadUInt16() {
    Fill(2);
    const std::uint8_t* bytes = m_buffer + m_position;
    m_position += 2;
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t BufferedReader::ReadUInt32() {
    Fill(4);
    const std::uint8_t* bytes = m_buffer + m_position;
    m_position += 4;
    // Widened before shifting, since a last byte of 0x80 or more does not fit a signed int once
    // shifted by 24.
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void BufferedReader::ReadBytes(std::uint8_t* destination, std::size_t count) {
    const std::size_t buffered = Available() < count ? Available() : count;
    std::memcpy(destination, m_buffer + m_position, buffered);
    m_position += buffered;
    destination += buffered;
    count -= buffered;
    if (count == 0) return;

    // The buffer is empty by now, so the direct reads below cannot overtake bytes still held in
    // it.
    if (count < bufferSize) {
        Fill(count);
        std::memcpy(destination, m_buffer + m_position, count);
        m_position += count;
        return;
    }
    // A long run goes straight from the file into its destination.
    while (count > 0) {
        const std::size_t got = m_file.Read(destination, count);
        if (got == 0) ThrowEnded();
        m_fromFile += got;
        destination += got;
        count -= got;
    }
}

// Returns a short count at the end of the file, where ReadBytes throws.
std::size_t BufferedReader::ReadUpTo(std::uint8_t* destination, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        if (m_position == m_end) {
            m_position = 0;
            m_end = m_file.Read(m_buffer, bufferSize);
            m_fromFile += m_end;
            if (m_end == 0) break;
        }
        const std::size_t piece = std::min(count - done, Available());
        std::memcpy(destination + done, m_buffer + m_position, piece);
        m_position += piece;
        done += piece;
    }
    return done;
}

std::uint64_t BufferedReader::RemainingBytes() const {
    const std::uint64_t inFile = m_file.RemainingBytes();
    if (inFile == File::unknownSize) return File::unknownSize;
    return inFile + Available();
}

void BufferedReader::RequireBytes(std::uint64_t count) const {
    // Known to be short: the file ends after what is left of it.
    const std::uint64_t remaining = RemainingBytes();
    if (count > remaining) ThrowEndOfFile(Position() + remaining);
}

void BufferedReader::Close() { m_file.Close(); }

void SkipBytes(BufferedReader& reader, std::uint64_t count) {
    // A shortage known beforehand raises before anything is consumed; otherwise ReadBytes meets
    // the end midway.
    reader.RequireBytes(count);
    std::uint8_t piece[4096];
    while (count > 0) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof piece));
        reader.ReadBytes(piece, size);
        count -= size;
    }
}
