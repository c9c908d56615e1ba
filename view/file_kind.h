// Telling BM, MAT, PAL and CMP files apart, by content first and then by name.
#pragma once

#include <cstdint>
#include <string>

enum class FileKind { unknown, bm, mat, pal, cmp };

// "BM", "MAT", "PAL", "CMP" or "unknown".
const char* KindName(FileKind kind);

class InputFile;

struct FileSniff {
    FileKind bySignature = FileKind::unknown;  // from the first four bytes
    FileKind byExtension = FileKind::unknown;  // from the name's extension, any letter case

    // The signature when it names a kind, else the extension. PAL files have
    // no signature, so they are known by their extension alone.
    FileKind Kind() const { return bySignature != FileKind::unknown ? bySignature : byExtension; }
};

// Tells the kind of an open input from its first four bytes (which it reads
// ahead, so that they are read again as part of the file) and its name.
// Signatures: "MAT " for MAT, "CMP " for CMP, "BM " followed by 0x1E for BM.
// Raises FileError when the input cannot be read.
FileSniff SniffInput(InputFile& input);
