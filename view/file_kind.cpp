#include "view/file_kind.h"

#include "formats/input_source.h"
#include "io/file.h"

#include <cstring>
#include <memory>

const char* KindName(FileKind kind) {
    switch (kind) {
        case FileKind::bm: return "BM";
        case FileKind::mat: return "MAT";
        case FileKind::pal: return "PAL";
        case FileKind::cmp: return "CMP";
        case FileKind::unknown: break;
    }
    return "unknown";
}

namespace {

FileKind KindOfExtension(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t separator = path.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return FileKind::unknown;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (extension == "bm") return FileKind::bm;
    if (extension == "mat") return FileKind::mat;
    if (extension == "pal") return FileKind::pal;
    if (extension == "cmp") return FileKind::cmp;
    return FileKind::unknown;
}

FileKind KindOfSignature(const unsigned char* first, std::size_t length) {
    if (length < 4) return FileKind::unknown;
    if (std::memcmp(first, "MAT ", 4) == 0) return FileKind::mat;
    if (std::memcmp(first, "CMP ", 4) == 0) return FileKind::cmp;
    if (std::memcmp(first, "BM \x1E", 4) == 0) return FileKind::bm;
    return FileKind::unknown;
}

}  // namespace

FileSniff SniffFile(const std::string& path) {
    FileSniff sniff;
    sniff.byExtension = KindOfExtension(path);
    const std::unique_ptr<File> file = OpenInput(path);
    unsigned char buffer[4096];
    unsigned char first[4] = {};
    std::size_t firstLength = 0;
    for (;;) {
        const std::size_t got = file->Read(buffer, sizeof buffer);
        if (got == 0) break;
        for (std::size_t i = 0; i < got && firstLength < 4; ++i) first[firstLength++] = buffer[i];
        sniff.size += got;
    }
    file->Close();
    sniff.bySignature = KindOfSignature(first, firstLength);
    return sniff;
}
