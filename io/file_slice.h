// FileSlice: a run of bytes inside another file, read as a file of its own.
// An archive entry is one: its bytes lie at an offset of the archive, and a
// reader of the entry must see them, and nothing after them, as a whole file.
#pragma once

#include "io/file.h"

#include <cstdint>
#include <memory>
#include <string>

class FileSlice final : public File {
public:
    // The length bytes of file from offset, shown under path (the archive's
    // path and the entry's name). Several slices may share one file, one
    // being read at a time: each moves the file to its own bytes when it is
    // made. Raises the file's FileError when the position cannot be moved.
    FileSlice(std::shared_ptr<File> file, std::uint64_t offset, std::uint64_t length, std::string path);

    std::size_t Read(std::uint8_t* buffer, std::size_t size) override;
    // A slice is for reading: a write raises accessDenied.
    std::size_t Write(const std::uint8_t* data, std::size_t size) override;
    // Closes the file underneath when no one else holds it.
    void Close() override;
    const std::string& AbsolutePath() const override { return m_path; }
    std::uint64_t RemainingBytes() const override { return m_remaining; }
    void SeekTo(std::uint64_t offset) override;

private:
    std::shared_ptr<File> m_file;
    std::uint64_t m_offset;
    std::uint64_t m_length;
    std::uint64_t m_remaining;
    std::string m_path;
};
