#include "io/file.h"

#include "io/file_error.h"

// A file that cannot say where it is, or move, is read front to back only.
void File::SeekTo(std::uint64_t) { throw FileError(FileError::badSeek, -1, std::string()); }
