// Telling BM, MAT, PAL and CMP files apart, by content first and then by name.
#pragma once

#include <cstdint>
#include <string>

enum class FileKind { unknown, bm, mat, pal, cmp };

// "BM", "MAT", "PAL", "CMP" or "unknown".
const char* KindName(FileKind kind);

struct FileSniff {
    FileKind bySignature = FileKind::unknown;  // from the first four bytes
    FileKind byExtension = FileKind::unknown;  // from the name's extension, any letter case
    std::uint64_t size = 0;                    // bytes in the file

    // The signature when it names a kind, else the extension. PAL files have
    // no signature, so they are known by their extension alone.
    FileKind Kind() const { return bySignature != FileKind::unknown ? bySignature : byExtension; }
};

// Reads the file at path once to its end. Signatures: "MAT " for MAT,
// "CMP " for CMP, "BM " followed by 0x1E for BM. Raises FileError when the
// file cannot be opened or read.
FileSniff SniffFile(const std::string& path);
