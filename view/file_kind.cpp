/*
 * Judges a file's kind twice, from its first four bytes and from the extension of its path, and
 * returns both answers. FileSniff::Kind then prefers the signature. An input that neither way can
 * place is not an error here: it comes back as unknown and the caller decides.
 */
#include "view/file_kind.h"

#include "view/input_file.h"

#include <cstring>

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
    // A dot before the last separator belongs to a directory name: "maps.bm/readme" has no
    // extension.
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

FileKind KindOfSignature(const std::uint8_t* first, std::size_t length) {
    // A shorter input cannot hold a signature, and the comparisons below read four bytes without
    // looking at length.
    if (length < 4) return FileKind::unknown;
    if (std::memcmp(first, "MAT ", 4) == 0) return FileKind::mat;
    if (std::memcmp(first, "CMP ", 4) == 0) return FileKind::cmp;
    if (std::memcmp(first, "BM \x1E", 4) == 0) return FileKind::bm;
    return FileKind::unknown;
}

}  // namespace

FileSniff SniffInput(InputFile& input) {
    FileSniff sniff;
    sniff.byExtension = KindOfExtension(input.Path());
    std::size_t length = 0;
    const std::uint8_t* first = input.Signature(length);
    sniff.bySignature = KindOfSignature(first, length);
    return sniff;
}
