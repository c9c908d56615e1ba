// Win32 files: CreateFileA with share mode 0, so that a file held open by
// another program cannot be opened (a sharing violation).
#include "io/file.h"

#include "io/file_error.h"

#include <windows.h>

#include <vector>

namespace {

[[noreturn]] void RaiseLastError(const std::string& fileName) {
    const DWORD code = ::GetLastError();
    throw FileError(KindFromOsError(code), static_cast<std::int32_t>(code), fileName);
}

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

    bool IsDevice() const override {
        return m_handle != INVALID_HANDLE_VALUE && ::GetFileType(m_handle) == FILE_TYPE_CHAR;
    }

private:
    // One call moves at most 1 GiB; callers see a shorter count and go on.
    static DWORD ClampToDword(std::size_t size) {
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
    return std::make_unique<Win32File>(handle, MakeAbsolutePath(path));
}

}  // namespace

std::unique_ptr<File> OpenForReading(const std::string& path) {
    return Open(path, GENERIC_READ, OPEN_EXISTING);
}

std::unique_ptr<File> OpenForWriting(const std::string& path) {
    return Open(path, GENERIC_WRITE, CREATE_ALWAYS);
}

std::string MakeAbsolutePath(const std::string& path) {
    std::vector<char> full(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) return std::string(full.data(), length);
        full.resize(length + 1);
    }
}
