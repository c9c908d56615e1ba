// POSIX files: open/read/write/close. POSIX has no mandatory share modes, so
// "not shared" cannot be enforced here; everything else matches Windows.
#include "io/file.h"

#include "io/file_error.h"
#include "io/os_error_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

class PosixFile final : public File {
public:
    PosixFile(int descriptor, std::string absolutePath)
        : m_descriptor(descriptor), m_absolutePath(std::move(absolutePath)) {}

    ~PosixFile() override {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }

    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    std::size_t Read(std::uint8_t* buffer, std::size_t size) override {
        for (;;) {
            // A stream is open without blocking (see Open): wait for its bytes here.
            if (m_stream) WaitForBytes(-1);
            const ssize_t got = ::read(m_descriptor, buffer, size);
            if (got >= 0) {
                m_bytesRead += static_cast<std::uint64_t>(got);
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR && !(m_stream && errno == EAGAIN)) Raise(errno, std::string());
        }
    }

    bool WaitForBytes(int milliseconds) override {
        if (!m_stream || m_descriptor < 0) return true;
        pollfd waiting{m_descriptor, POLLIN, 0};
        for (;;) {
            const int ready = ::poll(&waiting, 1, milliseconds);
            if (ready >= 0) return ready > 0;  // bytes, the writer gone, or an error the read will raise
            if (errno != EINTR) Raise(errno, std::string());
        }
    }

    std::size_t Write(const std::uint8_t* data, std::size_t size) override {
        for (;;) {
            const ssize_t stored = ::write(m_descriptor, data, size);
            if (stored >= 0) return static_cast<std::size_t>(stored);
            if (errno != EINTR) Raise(errno, m_absolutePath);
        }
    }

    void Close() override {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        if (::close(descriptor) != 0) Raise(errno, std::string());
    }

    const std::string& AbsolutePath() const override { return m_absolutePath; }

    // The size of a regular file, taken when it was opened for reading, less
    // what has been read; the position is counted here rather than asked for,
    // so nothing ever moves it.
    std::uint64_t RemainingBytes() const override {
        if (m_descriptor < 0 || m_size == unknownSize) return unknownSize;
        return m_size > m_bytesRead ? m_size - m_bytesRead : 0;
    }

    void SetSize(std::uint64_t size) { m_size = size; }

    void SeekTo(std::uint64_t offset) override {
        if (offset > static_cast<std::uint64_t>(INT64_MAX)) Raise(EINVAL, std::string());
        if (::lseek(m_descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) Raise(errno, std::string());
        m_bytesRead = offset;  // RemainingBytes counts from the new position
    }

    bool IsDevice() const override { return m_device; }
    void SetDevice() { m_device = true; }
    void SetStream() { m_stream = true; }

private:
    [[noreturn]] static void Raise(int error, const std::string& fileName) {
        throw FileError(KindFromErrno(error, fileName), error, fileName);
    }

    int m_descriptor;
    std::string m_absolutePath;
    std::uint64_t m_bytesRead = 0;
    std::uint64_t m_size = unknownSize;
    bool m_device = false;
    bool m_stream = false;
};

[[noreturn]] void RaiseOpenError(int error, const std::string& path) {
    throw FileError(KindFromErrno(error, path), error, path);
}

std::unique_ptr<File> Open(const std::string& path, int flags) {
    // Without O_NONBLOCK, opening a FIFO waits until something opens it for
    // writing, and nothing could bound that wait.
    const bool reading = (flags & O_ACCMODE) == O_RDONLY;
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), flags | O_CLOEXEC | (reading ? O_NONBLOCK : 0), 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) RaiseOpenError(errno, path);
    auto file = std::make_unique<PosixFile>(descriptor, MakeAbsolutePath(path));

    // A directory opens for reading on POSIX; on Windows the open is refused.
    // (Opened for writing, a directory already fails with EISDIR.) The same
    // look tells a reader's size. A size of 0 tells nothing: files under /proc
    // and /sys show it and still hold bytes.
    struct stat status {};
    if (!reading) return file;
    const bool known = ::fstat(descriptor, &status) == 0;
    if (known && S_ISDIR(status.st_mode)) RaiseOpenError(EISDIR, path);
    if (known && S_ISREG(status.st_mode) && status.st_size > 0)
        file->SetSize(static_cast<std::uint64_t>(status.st_size));
    if (known && (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))) file->SetDevice();
    // Pipes, FIFOs and sockets stay non-blocking and are waited for with
    // poll before each read; everything else reads as it always did.
    if (known && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)))
        file->SetStream();
    else
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return file;
}

}  // namespace

std::unique_ptr<File> OpenForReading(const std::string& path) { return Open(path, O_RDONLY); }

std::unique_ptr<File> OpenForWriting(const std::string& path) {
    return Open(path, O_WRONLY | O_CREAT | O_TRUNC);
}

std::unique_ptr<File> CreateNewFile(const std::string& path, const std::string& permissionsOf) {
    // O_EXCL with O_CREAT takes over no existing name, not even a link's;
    // O_NOFOLLOW says so twice, for systems that would follow one.
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        if (errno == EEXIST) return nullptr;
        RaiseOpenError(errno, path);
    }
    auto file = std::make_unique<PosixFile>(descriptor, MakeAbsolutePath(path));
    struct stat model {};
    if (!permissionsOf.empty() && ::stat(permissionsOf.c_str(), &model) == 0 && S_ISREG(model.st_mode) &&
        ::fchmod(descriptor, model.st_mode & 0777) != 0) {
        const int error = errno;
        file.reset();
        ::unlink(path.c_str());
        RaiseOpenError(error, permissionsOf);
    }
    return file;
}

void RequireReplaceable(const std::string& targetPath) {
    // A directory, which no rename can replace, or a file this user may not
    // write is refused now, as opening it would be, not after the writing.
    struct stat target {};
    if (::stat(targetPath.c_str(), &target) != 0) return;
    if (S_ISDIR(target.st_mode)) RaiseOpenError(EISDIR, targetPath);
    if (S_ISREG(target.st_mode) && ::access(targetPath.c_str(), W_OK) != 0) RaiseOpenError(errno, targetPath);
}

bool IdentityOf(const std::string& path, FileIdentity& identity) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return true;
}

int ProcessNumber() { return static_cast<int>(::getpid()); }

void RenameOver(const std::string& source, const std::string& target) {
    if (::rename(source.c_str(), target.c_str()) != 0) RaiseOpenError(errno, target);
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

bool IsPathSeparator(char c) { return c == '/'; }

std::string UnusableFileNameReason(const std::string&) { return std::string(); }

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsMissingFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) != 0 && KindFromErrno(errno, path) == FileError::fileNotFound;
}

namespace {

// Drops "." segments and doubled separators, which never change what a path
// names. ".." stays: through a link it does not simply mean "one up".
std::string WithoutDotSegments(const std::string& path) {
    std::string result;
    result.reserve(path.size() + 1);
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::size_t length = end - start;
        if (length > 0 && !(length == 1 && path[start] == '.')) {
            result += '/';
            result.append(path, start, length);
        }
        start = end + 1;
    }
    const bool trailingSeparator = path.size() > 1 && path.back() == '/';
    if (result.empty() || trailingSeparator) result += '/';
    return result;
}

}  // namespace

std::string MakeAbsolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return WithoutDotSegments(path);
    std::vector<char> directory(4096);
    while (::getcwd(directory.data(), directory.size()) == nullptr) {
        if (errno != ERANGE) return path;
        directory.resize(directory.size() * 2);
    }
    return WithoutDotSegments(std::string(directory.data()) + "/" + path);
}
