/*
 * Answers questions about paths, the program's folder and terminals through POSIX calls and
 * Linux's /proc. Failed system calls come back as plain values, such as "./", false, 0 columns or
 * a reason in words, so callers need no error handling of their own.
 */
#include "cmdline/console_platform.h"

#include <dirent.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return "./";
        // readlink cuts a long path silently and adds no terminator. A full buffer may therefore
        // hold a cut path, and it is doubled (4096, then 8192) until the result is shorter than
        // the buffer.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(length));
            return path.substr(0, path.find_last_of('/') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool IsDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string WithTrailingSeparator(const std::string& path) {
    return (!path.empty() && path.back() == '/') ? path : path + '/';
}

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) != 0; }

// Without a slash, npos + 1 wraps to 0 and the whole path is returned.
std::string FileNamePart(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

namespace {

std::string ReasonOf(int error) {
    if (error == ENOENT) return "no such directory";
    if (error == ENOTDIR) return "not a directory";
    if (error == EACCES || error == EPERM) return "permission denied";
    return std::strerror(error);
}

}  // namespace

std::string UnusableDirectoryReason(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return ReasonOf(errno);
    // stat succeeded here and set no errno, so the code is supplied by hand to get the same
    // wording.
    if (!S_ISDIR(status.st_mode)) return ReasonOf(ENOTDIR);
    // "path/." can be looked at only from inside path: it tests the search
    // permission that entering the directory needs, and opendir the read
    // permission that listing it needs.
    if (::stat((WithTrailingSeparator(path) + ".").c_str(), &status) != 0) return ReasonOf(errno);
    DIR* listing = ::opendir(path.c_str());
    if (listing == nullptr) return ReasonOf(errno);
    ::closedir(listing);
    return std::string();
}

int TerminalColumns(std::FILE* stream) {
    struct winsize size {};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0) return 0;
    // A terminal that reports a width of 0 counts as unknown too.
    return size.ws_col;
}
