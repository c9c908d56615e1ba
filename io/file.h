// The file layer: one small interface over the operating system's files, with
// a POSIX and a Win32 implementation. Files are opened exclusively where the
// system supports it, read or written front to back, and never seek.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class File {
public:
    virtual ~File() = default;  // closes the file if Close() was not called, silently

    // Reads up to size bytes; returns how many were read, 0 at the end of the
    // file. A failure reported by the system raises FileError without a name.
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t size) = 0;

    // Writes size bytes; returns how many the system stored. A failure reported
    // by the system raises FileError with AbsolutePath() as its name.
    virtual std::size_t Write(const std::uint8_t* data, std::size_t size) = 0;

    // Closes the file; a failure raises FileError without a name.
    virtual void Close() = 0;

    // The absolute form of the path the file was opened with.
    virtual const std::string& AbsolutePath() const = 0;

    // How many bytes a reader can still get from the file, or unknownSize
    // when the system cannot tell (a pipe, a device). Readers use it to refuse
    // a buffer that a header claims but the file cannot fill.
    static constexpr std::uint64_t unknownSize = UINT64_MAX;
    virtual std::uint64_t RemainingBytes() const { return unknownSize; }

    // Whether the file is a character or block device (a terminal, /dev/zero,
    // a disk, NUL), whose bytes may never end. Reading one is not refused
    // here; callers that must finish decide.
    virtual bool IsDevice() const { return false; }

    // Waits up to milliseconds (-1: without end) for the next Read of a pipe
    // or FIFO to have something to return: bytes, or the end because the
    // writer has gone. Returns false when the time ran out. Files whose reads
    // never wait, and platforms that cannot tell, return true at once.
    virtual bool WaitForBytes(int milliseconds) {
        (void)milliseconds;
        return true;
    }
};

// Opens an existing file for reading only, not shared. Raises FileError with
// the path exactly as passed when it cannot.
std::unique_ptr<File> OpenForReading(const std::string& path);

// Creates the file, or truncates an existing one to length 0, for writing
// only, not shared. Raises FileError with the path exactly as passed.
std::unique_ptr<File> OpenForWriting(const std::string& path);

// The absolute form of path: relative paths are taken from the current
// directory. As on Windows, "." segments and doubled separators go; ".."
// stays, and links are not resolved nor existence checked.
std::string MakeAbsolutePath(const std::string& path);
