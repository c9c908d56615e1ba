// The file layer: one small interface over the operating system's files, with
// a POSIX and a Win32 implementation. Files are opened exclusively where the
// system supports it and read or written front to back. Only archives move the
// position (SeekTo): their catalogue says where each entry's bytes lie.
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

    // Moves the position to offset bytes from the start; what is read or
    // written next begins there. A failure raises FileError without a name;
    // a file that cannot move (a pipe) raises badSeek.
    virtual void SeekTo(std::uint64_t offset);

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

// Creates the file at path, new, for reading and writing, not shared; returns
// nullptr when a file of that name (a link included, never followed) already
// exists. When permissionsOf names a regular file, the new file takes its
// permission bits (POSIX). Raises FileError with path when the system refuses.
// TemporaryFile is the one user: it picks the names.
std::unique_ptr<File> CreateNewFile(const std::string& path, const std::string& permissionsOf);

// Raises the FileError that writing targetPath would meet, with its path,
// when it is a directory or a file this user may not write (read-only on
// Windows); nothing when it is missing or may be replaced.
void RequireReplaceable(const std::string& targetPath);

// What a file is, whatever it is called: the device and inode on POSIX, the
// volume serial and file index on Windows. Two paths with one identity are
// one file (hard links, links followed, other letter cases).
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity& other) const { return volume == other.volume && index == other.index; }
    bool operator<(const FileIdentity& other) const {
        return volume != other.volume ? volume < other.volume : index < other.index;
    }
};

// Sets identity to that of the file path names (links followed); false when
// no file can be looked at there.
bool IdentityOf(const std::string& path, FileIdentity& identity);

// This process's number, which no other process running has.
int ProcessNumber();

// Puts the file at source in the place of target, replacing a file of that
// name in one step. Raises FileError with target's path when it cannot.
void RenameOver(const std::string& source, const std::string& target);

// Removes the file at path if it can; a failure is not an error.
void RemoveFile(const std::string& path);

// Whether path names an existing file that is not a directory (links followed).
bool IsRegularFile(const std::string& path);

// Whether opening path would fail with FileError fileNotFound: no file of
// that name in a folder that exists. For an input that may well be absent.
bool IsMissingFile(const std::string& path);

// Why name, a file's name without its folder, cannot be given to a file
// here; "" when it can. On Windows: a device's name (CON, PRN, AUX, NUL,
// COM1 to COM9, LPT1 to LPT9, CONIN$, CONOUT$, with any extension), which
// would be opened as that device, or a character no Windows file name holds
// (< > : " / \ | ? * and control characters). On POSIX every bare name can.
std::string UnusableFileNameReason(const std::string& name);

// Whether name ends in "." and extension, the extension in any letter case
// ("WALL.BM", "wall.bm" for "bm"). extension is lower case, without a dot.
bool HasExtension(const std::string& name, const char* extension);

// Whether c separates the parts of a path: '/' everywhere, '\\' too on Windows.
bool IsPathSeparator(char c);

// The absolute form of path: relative paths are taken from the current
// directory. As on Windows, "." segments and doubled separators go; ".."
// stays, and links are not resolved nor existence checked.
std::string MakeAbsolutePath(const std::string& path);
