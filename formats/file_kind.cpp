/*
 * Tells what kind a file is from its first bytes, its size and its name. SniffKind runs the three
 * tests independently and keeps every answer, so a caller can see where they differ;
 * FileSniff::Kind then picks one.
 */
#include "formats/file_kind.h"

#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_colormap.h"
#include "formats/dark_forces_palette.h"
#include "formats/gob_archive.h"
#include "formats/mat_reader.h"
#include "io/file.h"

const char* KindName(FileKind kind) {
    switch (kind) {
        case FileKind::bm: return "BM";
        case FileKind::mat: return "MAT";
        case FileKind::pal: return "PAL";
        case FileKind::cmp: return "CMP";
        case FileKind::darkForcesCmp: return "Dark Forces CMP";
        case FileKind::gob: return "GOB";
        case FileKind::unknown: break;
    }
    return "unknown";
}

FileKind FileSniff::Kind() const {
    // Strongest evidence first: a file starting with "CMP " is a CMP even when it is named
    // wall.bm.
    if (bySignature != FileKind::unknown) return bySignature;
    if (bySize != FileKind::unknown) return bySize;
    return byExtension;
}

namespace {

FileKind KindOfSignature(const std::uint8_t* first, std::size_t length) {
    if (IsMatSignature(first, length)) return FileKind::mat;
    if (IsCmpSignature(first, length)) return FileKind::cmp;
    if (IsBmSignature(first, length)) return FileKind::bm;
    if (IsGobSignature(first, length)) return FileKind::gob;
    return FileKind::unknown;
}

FileKind KindOfSize(std::uint64_t size, const std::string& name) {
    // The unknown-size marker is not a real length, so it is ruled out before any comparison.
    if (size == File::unknownSize) return FileKind::unknown;
    // Size alone decides here, whatever the extension: a 768-byte file named x.cmp without a
    // signature is a PAL.
    if (IsPaletteSize(size)) return FileKind::pal;
    // The range of 8192 to 8320 bytes is too common to stand alone, so the extension must agree.
    if (IsDarkForcesColormapSize(size) && HasExtension(name, cmpExtension)) return FileKind::darkForcesCmp;
    return FileKind::unknown;
}

FileKind KindOfExtension(const std::string& name) {
    if (HasExtension(name, bmExtension)) return FileKind::bm;
    if (HasExtension(name, matExtension)) return FileKind::mat;
    if (HasExtension(name, palExtension)) return FileKind::pal;
    // Reached as the final answer only when signature and size say nothing, as for a 10000-byte
    // .cmp without a signature. GOB has no case here and is known by signature alone.
    if (HasExtension(name, cmpExtension)) return FileKind::cmp;
    return FileKind::unknown;
}

}  // namespace

FileSniff SniffKind(const std::uint8_t* first, std::size_t length, std::uint64_t size, const std::string& name) {
    return FileSniff{KindOfSignature(first, length), KindOfSize(size, name), KindOfExtension(name)};
}
