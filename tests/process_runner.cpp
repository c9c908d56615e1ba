#include "tests/process_runner.h"

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

std::string QuoteWindowsArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
        return argument;
    // Backslashes are literal unless a run of them ends in a quote: then each
    // stands doubled, and the quote itself is escaped. The closing quote counts
    // too, so a run at the very end is doubled as well.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            quoted.append(2 * backslashes + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    quoted += '"';
    return quoted;
}

#ifdef _WIN32

namespace {

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~Handle() {
        if (Valid()) ::CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }

private:
    HANDLE m_handle;
};

std::string LastErrorText(const std::string& what) {
    return what + " (Windows error " + std::to_string(::GetLastError()) + ")";
}

// A file that the child inherits as one of its standard handles; it vanishes
// when the last handle to it is closed.
HANDLE CreateCaptureFile() {
    char folder[MAX_PATH];
    char path[MAX_PATH];
    if (::GetTempPathA(MAX_PATH, folder) == 0 || ::GetTempFileNameA(folder, "vxo", 0, path) == 0)
        throw std::runtime_error(LastErrorText("no temporary file for a program's output"));
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE file = ::CreateFileA(
        path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error(LastErrorText("cannot create " + std::string(path)));
    return file;
}

std::string ReadWhole(HANDLE file) {
    ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory) {
    const Handle output(CreateCaptureFile());
    const Handle error(CreateCaptureFile());
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const Handle input(::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inheritable, OPEN_EXISTING, 0, nullptr));
    if (!input.Valid()) throw std::runtime_error(LastErrorText("cannot open NUL"));

    std::string commandLine = QuoteWindowsArgument(program);
    for (const std::string& argument : arguments) commandLine += " " + QuoteWindowsArgument(argument);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = output.Get();
    startup.hStdError = error.Get();
    PROCESS_INFORMATION process{};
    // Wine, starting many processes at once, now and then fails a start
    // with ERROR_INTERNAL_ERROR before the program runs at all; such a start
    // is tried again, a few times, and any other failure is reported at once.
    for (int attempt = 1;; ++attempt) {
        if (::CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                             workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup, &process))
            break;
        if (::GetLastError() != ERROR_INTERNAL_ERROR || attempt == 3)
            throw std::runtime_error(LastErrorText("cannot start " + program));
        ::Sleep(200);
    }
    const Handle processHandle(process.hProcess);
    const Handle threadHandle(process.hThread);

    ProcessResult result;
    DWORD exitCode = 0;
    if (::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(process.hProcess, &exitCode))
        result.exitCode = static_cast<int>(exitCode);
    result.standardOutput = ReadWhole(output.Get());
    result.standardError = ReadWhole(error.Get());
    return result;
}

std::string ProgramPathFromBuild(const std::string& path) {
    if (path.empty() || path[0] != '/') return path;
    // Wine's own translation knows every drive it maps, not only Z:.
    using UnixToDos = WCHAR*(CDECL*)(const char*);
    const HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    const auto toDos = kernel == nullptr ? nullptr
                                         : reinterpret_cast<UnixToDos>(reinterpret_cast<void*>(
                                               ::GetProcAddress(kernel, "wine_get_dos_file_name")));
    if (toDos != nullptr) {
        if (WCHAR* wide = toDos(path.c_str())) {
            char narrow[4 * MAX_PATH];
            const int length =
                ::WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
            ::HeapFree(::GetProcessHeap(), 0, wide);
            if (length > 0) return std::string(narrow);
        }
    }
    // Wine's default drive for the Unix root.
    std::string dos = "Z:" + path;
    for (char& c : dos) {
        if (c == '/') c = '\\';
    }
    return dos;
}

#else

namespace {

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_descriptor; }
    void Close() {
        if (m_descriptor >= 0) ::close(m_descriptor);
        m_descriptor = -1;
    }

private:
    int m_descriptor;
};

std::string ErrnoText(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// An unnamed file for one of the child's standard streams: created and
// unlinked at once, so nothing is left behind however the test ends.
int CreateCaptureFile() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorlix-output-XXXXXX";
    const int descriptor = ::mkstemp(&pattern[0]);
    if (descriptor < 0) throw std::runtime_error(ErrnoText("no temporary file", errno));
    ::unlink(pattern.c_str());
    ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);  // the child sees it only as 1 or 2
    return descriptor;
}

std::string ReadWhole(int descriptor) {
    std::string text;
    if (::lseek(descriptor, 0, SEEK_SET) != 0) return text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            return text;
        }
    }
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory) {
    const Descriptor output(CreateCaptureFile());
    const Descriptor error(CreateCaptureFile());
    const Descriptor input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (input.Get() < 0) throw std::runtime_error(ErrnoText("cannot open /dev/null", errno));
    // The child reports a failed chdir or exec through this pipe; a successful
    // exec closes it empty.
    int report[2];
    if (::pipe(report) != 0) throw std::runtime_error(ErrnoText("pipe", errno));
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(report[1], F_SETFD, FD_CLOEXEC);
    const Descriptor reportRead(report[0]);
    Descriptor reportWrite(report[1]);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error(ErrnoText("fork", errno));
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        if (::dup2(input.Get(), 0) < 0 || ::dup2(output.Get(), 1) < 0 || ::dup2(error.Get(), 2) < 0 ||
            (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0)) {
            const int failure = errno;
            (void)!::write(report[1], &failure, sizeof failure);
            ::_exit(127);
        }
        ::execv(program.c_str(), argv.data());
        const int failure = errno;
        (void)!::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }

    reportWrite.Close();  // so that the read below ends when the child execs
    int failure = 0;
    ssize_t reported;
    do {
        reported = ::read(reportRead.Get(), &failure, sizeof failure);
    } while (reported < 0 && errno == EINTR);

    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error(ErrnoText("waitpid", errno));
    }
    if (reported == static_cast<ssize_t>(sizeof failure))
        throw std::runtime_error(ErrnoText("cannot start " + program, failure));

    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.standardOutput = ReadWhole(output.Get());
    result.standardError = ReadWhole(error.Get());
    return result;
}

std::string ProgramPathFromBuild(const std::string& path) { return path; }

#endif
