// Telling the files apart: BM, MAT, PAL, CMP and GOB archives. Each format
// owns its test (IsBmSignature, IsMatSignature, IsCmpSignature,
// IsGobSignature, IsPaletteSize, IsDarkForcesColormapSize and the extension
// constants beside them);
// SniffKind asks them all, and FileSniff keeps what each kind of evidence
// says, so that a caller can say how a kind was told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class FileKind { unknown, bm, mat, pal, cmp, darkForcesCmp, gob };

// "BM", "MAT", "PAL", "CMP", "Dark Forces CMP", "GOB" or "unknown".
const char* KindName(FileKind kind);

struct FileSniff {
    FileKind bySignature = FileKind::unknown;  // from the first four bytes
    // From the length, when known: a PAL, or with the CMP extension a Dark
    // Forces CMP.
    FileKind bySize = FileKind::unknown;
    FileKind byExtension = FileKind::unknown;  // from the name's extension, any letter case

    // Signatures first, then the size, then the extension. PAL files and Dark
    // Forces CMP files have no signature (a Jedi Knight CMP's comes first); GOB
    // archives are known by their signature alone.
    FileKind Kind() const;
};

// What the first bytes (first, length), the file's size (File::unknownSize
// when it is not known, or not to be used) and its name (empty for none)
// say of a file's kind.
FileSniff SniffKind(const std::uint8_t* first, std::size_t length, std::uint64_t size, const std::string& name);
