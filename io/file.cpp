#include "io/file.h"

#include "io/file_error.h"

#include <cstring>

// A file that cannot say where it is, or move, is read front to back only.
void File::SeekTo(std::uint64_t) { throw FileError(FileError::badSeek, -1, std::string()); }

bool HasExtension(const std::string& name, const char* extension) {
    const std::size_t length = std::strlen(extension);
    if (name.size() <= length || name[name.size() - length - 1] != '.') return false;
    const char* end = name.data() + name.size() - length;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = end[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != extension[i]) return false;
    }
    return true;
}
