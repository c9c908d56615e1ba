#include "io/os_error_posix.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// The directory part of path: everything before its last '/', "/" for a path
// directly under the root, "." for a bare name.
std::string ContainingDirectory(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool IsExistingDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

FileError::Kind KindFromErrno(int error, const std::string& path) {
    switch (error) {
    case 0:
        return FileError::none;
    case ENOENT:
        // An empty path names no directory at all, as on Windows.
        if (path.empty()) return FileError::badPath;
        return IsExistingDirectory(ContainingDirectory(path)) ? FileError::fileNotFound
                                                              : FileError::badPath;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FileError::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileError::accessDenied;
    case EMFILE:
    case ENFILE:
        return FileError::tooManyOpenFiles;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileError::diskFull;
    case EIO:
        return FileError::hardIO;
    default:
        return FileError::generic;
    }
}
