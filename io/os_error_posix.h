// How POSIX error numbers become FileError kinds.
#pragma once

#include "io/file_error.h"

#include <string>

// The kind for errno value error raised while opening path. ENOENT is told
// apart by whether the directory that would hold path exists.
FileError::Kind KindFromErrno(int error, const std::string& path);
