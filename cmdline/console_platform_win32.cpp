/*
 * Answers the same questions as the POSIX version through the Win32 ANSI calls and the C runtime's
 * stream handles. Failures again become plain values: ".\", false, 0 columns or a reason text.
 * Paths may use either slash, so the helpers that split or extend them accept both.
 */
#include "cmdline/console_platform.h"

#include <io.h>
#include <windows.h>

#include <vector>

std::string ProgramFolder() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return ".\\";
        // A path that does not fit is cut and the returned length equals the buffer size, so only
        // a smaller length is accepted; otherwise the buffer doubles from 260 to 520 and so on.
        if (length < buffer.size()) {
            std::string path(buffer.data(), length);
            return path.substr(0, path.find_last_of('\\') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool IsDirectory(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string WithTrailingSeparator(const std::string& path) {
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path;
    return path + '\\';
}

bool IsTerminal(std::FILE* stream) { return ::_isatty(::_fileno(stream)) != 0; }

std::string FileNamePart(const std::string& path) {
    // The colon counts as a separator because a path may name a drive without a slash: "C:WALL.BM"
    // gives "WALL.BM".
    const std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

namespace {

std::string ReasonOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
        return "no such directory";
    case ERROR_DIRECTORY:
        return "not a directory";
    case ERROR_ACCESS_DENIED:
        return "permission denied";
    default:
        return "Windows error " + std::to_string(error);
    }
}

}  // namespace

std::string UnusableDirectoryReason(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ReasonOf(::GetLastError());
    // The call succeeded and left no error code to ask for, so the fitting one is passed by hand.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ReasonOf(ERROR_DIRECTORY);
    // Listing needs the right to read the directory's entries.
    WIN32_FIND_DATAA entry;
    const HANDLE search = ::FindFirstFileA((WithTrailingSeparator(path) + "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // The root of an empty drive has no "." or ".." entries, so the search finds nothing
        // although the listing was allowed; such a directory is usable.
        return error == ERROR_FILE_NOT_FOUND ? std::string() : ReasonOf(error);
    }
    ::FindClose(search);
    return std::string();
}

int TerminalColumns(std::FILE* stream) {
    CONSOLE_SCREEN_BUFFER_INFO console;
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    // A stream redirected to a file or pipe has a handle but no screen buffer, and gives 0.
    if (handle == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(handle, &console)) return 0;
    // Both edges are inclusive, hence the 1: from 0 to 79 is 80 columns. This is the visible
    // window, not the wider buffer behind it.
    return console.srWindow.Right - console.srWindow.Left + 1;
}
