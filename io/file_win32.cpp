// Win32 files: CreateFileA with share mode 0, so that a file held open by
// another program cannot be opened (a sharing violation).
#include "io/file.h"

#include "io/file_error.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

[[noreturn]] void RaiseLastError(const std::string& fileName) {
    // Fetched before anything else runs, because a later Windows call may overwrite the thread's
    // last error.
    const DWORD code = ::GetLastError();
    throw FileError(KindFromOsError(code), static_cast<std::int32_t>(code), fileName);
}

// Owns the handle from construction on. The destructor closes it unless Close has already taken
// it, and copying is deleted because two owners would close the same handle twice.
class Win32File final : public File {
public:
    Win32File(HANDLE handle, std::string absolutePath)
        : m_handle(handle), m_absolutePath(std::move(absolutePath)) {}

    ~Win32File() override {
        if (m_handle != INVALID_HANDLE_VALUE) ::CloseHandle(m_handle);
    }

    Win32File(const Win32File&) = delete;
    Win32File& operator=(const Win32File&) = delete;

    std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
        DWORD got = 0;
        // The error carries no name; FillInMissingPath can add the path later. Success with 0
        // bytes is how a disk file reports its end.
        if (!::ReadFile(m_handle, buffer, ClampToDword(size), &got, nullptr))
            RaiseLastError(std::string());
        m_bytesRead += got;
        return got;
    }

    std::size_t Write(const std::uint8_t* data, std::size_t size) override {
        DWORD stored = 0;
        if (!::WriteFile(m_handle, data, ClampToDword(size), &stored, nullptr))
            RaiseLastError(m_absolutePath);
        return stored;
    }

    void Close() override {
        const HANDLE handle = m_handle;
        // Given up before CloseHandle runs, so that if Close raises, the destructor does not close
        // the handle a second time.
        m_handle = INVALID_HANDLE_VALUE;
        if (!::CloseHandle(handle)) RaiseLastError(std::string());
    }

    const std::string& AbsolutePath() const override { return m_absolutePath; }

    // The size of a disk file less what has been read; the position is
    // counted here rather than asked for, so nothing ever moves it.
    std::uint64_t RemainingBytes() const override {
        LARGE_INTEGER size{};
        if (m_handle == INVALID_HANDLE_VALUE || ::GetFileType(m_handle) != FILE_TYPE_DISK ||
            !::GetFileSizeEx(m_handle, &size) || size.QuadPart < 0)
            return unknownSize;
        const auto total = static_cast<std::uint64_t>(size.QuadPart);
        return total > m_bytesRead ? total - m_bytesRead : 0;
    }

    void SeekTo(std::uint64_t offset) override {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        if (offset > static_cast<std::uint64_t>(INT64_MAX) ||
            !::SetFilePointerEx(m_handle, position, nullptr, FILE_BEGIN))
            RaiseLastError(std::string());
        m_bytesRead = offset;  // RemainingBytes counts from the new position
    }

    bool IsDevice() const override {
        return m_handle != INVALID_HANDLE_VALUE && ::GetFileType(m_handle) == FILE_TYPE_CHAR;
    }

private:
    // One call moves at most 1 GiB; callers see a shorter count and go on.
    static DWORD ClampToDword(std::size_t size) {
        // The Windows calls take a 32-bit count. A plain cast would drop the high bits, so a
        // request for exactly 4 GiB would become 0 bytes and look like the end of the file.
        const std::size_t limit = std::size_t{1} << 30;
        return static_cast<DWORD>(size < limit ? size : limit);
    }

    HANDLE m_handle;
    std::string m_absolutePath;
    std::uint64_t m_bytesRead = 0;
};

std::unique_ptr<File> Open(const std::string& path, DWORD access, DWORD disposition) {
    const HANDLE handle = ::CreateFileA(path.c_str(), access, 0, nullptr, disposition,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) RaiseLastError(path);
    // The path is made absolute at once, so a later change of the current directory does not alter
    // what AbsolutePath returns.
    return std::make_unique<Win32File>(handle, MakeAbsolutePath(path));
}

}  // namespace

std::unique_ptr<File> OpenForReading(const std::string& path) {
    return Open(path, GENERIC_READ, OPEN_EXISTING);
}

std::unique_ptr<File> OpenForWriting(const std::string& path) {
    // CREATE_ALWAYS empties an existing file at once. To keep the old content until the new is
    // complete, write to the file from CreateTemporaryFile and finish with RenameOver.
    return Open(path, GENERIC_WRITE, CREATE_ALWAYS);
}

std::unique_ptr<File> CreateNewFile(const std::string& path, const std::string&) {
    // CREATE_NEW takes over no existing name, a link's included. A new file
    // on Windows has no permission bits of its own to take.
    const HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return std::make_unique<Win32File>(handle, MakeAbsolutePath(path));
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return nullptr;
    throw FileError(KindFromOsError(code), static_cast<std::int32_t>(code), path);
}

void RequireReplaceable(const std::string& targetPath) {
    // A read-only target, or a directory, which no rename can replace, is
    // refused now, as opening it for writing would be, not after the writing.
    const DWORD targetAttributes = ::GetFileAttributesA(targetPath.c_str());
    if (targetAttributes != INVALID_FILE_ATTRIBUTES &&
        (targetAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        throw FileError(KindFromOsError(ERROR_ACCESS_DENIED), ERROR_ACCESS_DENIED, targetPath);
}

bool IdentityOf(const std::string& path, FileIdentity& identity) {
    // No access asked for, every sharing allowed: only the file's place is
    // read. Links are followed, and a directory opens with backup semantics.
    const HANDLE handle = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(handle, &information) != 0;
    ::CloseHandle(handle);
    if (!known) return false;
    identity = {information.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
    return true;
}

int ProcessNumber() { return static_cast<int>(::GetCurrentProcessId()); }

void RenameOver(const std::string& source, const std::string& target) {
    if (!::MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) RaiseLastError(target);
}

void RemoveFile(const std::string& path) { ::DeleteFileA(path.c_str()); }

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

namespace {

// Windows compares the part of a name before its first dot, trailing blanks
// dropped and in any letter case, with its device names; COM and LPT take
// the digits 1 to 9 and, in the ANSI code page, the superscripts 1, 2, 3.
bool IsDeviceName(std::string stem) {
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (stem == device) return true;
    if (stem.size() != 4 || (stem.compare(0, 3, "COM") != 0 && stem.compare(0, 3, "LPT") != 0)) return false;
    const unsigned char last = static_cast<unsigned char>(stem[3]);
    return (last >= '1' && last <= '9') || last == 0xB9 || last == 0xB2 || last == 0xB3;
}

}  // namespace

std::string UnusableFileNameReason(const std::string& name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20) return "Windows file names cannot hold control characters";
        if (std::string("<>:\"/\\|?*").find(c) != std::string::npos)
            return std::string("Windows file names cannot hold '") + c + "'";
    }
    const std::string stem = name.substr(0, name.find('.'));
    if (IsDeviceName(stem)) return "Windows takes " + stem + " for a device";
    return std::string();
}

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsMissingFile(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           KindFromOsError(::GetLastError()) == FileError::fileNotFound;
}

std::string MakeAbsolutePath(const std::string& path) {
    std::vector<char> full(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr);
        if (length == 0) return path;
        // On success the length excludes the closing zero and is less than the buffer's size; when
        // the buffer is too small it is the size needed, so the loop grows it and asks again.
        if (length < full.size()) return std::string(full.data(), length);
        full.resize(length + 1);
    }
}
