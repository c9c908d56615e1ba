// CMatFile: a Jedi Knight MAT material read back, the inverse of CBmImage::WriteMat.
//
// MAT file, little-endian. Header, 76 bytes:
//    0   4  magic "MAT "
//    4   4  version, int32: 50
//    8   4  material type, int32: 2 (textures; 0 would be a colour material, no blocks)
//   12   4  record count N, int32
//   16   4  texture count, int32: N again
//   20   4  int32, 0
//   24   4  bits per pixel, int32: 8
//   28  48  12 x int32, 0
// N texture records, 40 bytes each, from offset 76:
//    0 int32 type (8: texture)   4 int32 0   8 4 x float32 1.0 (bit patterns)
//   24 int32 0   28 int32 0   32 word 0xBFF78482   36 int32 the record's index
// N texture blocks, from offset 76 + 40 N, back to back:
//    0 int32 W   4 int32 H   8 3 x int32: colour key used (1 or 0), 0, key index
//   20 int32 M (mipmap count as written)
//   24 levels 0 .. M-1: level i is (W >> i) x (H >> i) bytes, rows from the
//      top, each row left to right. A level with a side of 0 or less holds no
//      bytes, and every level after it has such a side too.
// The file ends after the last block; bytes after it are not read.
//
// The reader accepts what the writer makes (and 8-bit texture materials laid
// out the same way); anything else is refused with MatFormatError before a
// block is read. A truncated file raises the buffered reader's endOfFile.
// Every allocation grows with the bytes actually read, never with a count
// taken from the file, so a damaged header cannot ask for more memory than
// the file holds.
#pragma once

#include "io/file_error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class BufferedReader;

// A file that is not an 8-bit texture MAT: FileError of kind invalidFile,
// osError -1, the path as passed, and a message that says what is wrong.
class MatFormatError : public FileError {
public:
    MatFormatError(std::string path, std::string reason);

    // "<path> is not a MAT file of 8-bit textures: <reason>.", cut to fit;
    // through FileError too, whose own template it replaces.
    bool GetErrorMessage(char* buffer, std::size_t size) const override;

    std::string reason;
};

struct MatTextureRecord {
    std::int32_t m_nType = 0;
    std::int32_t m_nField4 = 0;
    std::uint32_t m_floats[4] = {};  // bit patterns of the four float32 values
    std::int32_t m_nField24 = 0;
    std::int32_t m_nField28 = 0;
    std::uint32_t m_nField32 = 0;
    std::int32_t m_nIndex = 0;
};

// One mipmap level that holds bytes.
struct MatLevel {
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::vector<std::uint8_t> m_pixels;  // rows from the top: (x, y) at y * width + x
};

struct MatTexture {
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::int32_t m_reserved[3] = {};  // colour key used, 0, key index
    std::int32_t m_nMipmapCount = 0;  // as stored; may exceed the levels that hold bytes
    // The levels 0, 1, ... that hold bytes, at most m_nMipmapCount of them;
    // the levels after them (up to m_nMipmapCount) are empty.
    std::vector<MatLevel> m_levels;
};

// How a MAT file is known: "MAT " at its start, or its extension.
constexpr const char* matExtension = "mat";
bool IsMatSignature(const std::uint8_t* first, std::size_t length);

class CMatFile {
public:
    std::uint8_t m_magic[4] = {};
    std::int32_t m_nVersion = 0;
    std::int32_t m_nType = 0;
    std::int32_t m_nRecordCount = 0;
    std::int32_t m_nTextureCount = 0;
    std::int32_t m_nField20 = 0;
    std::int32_t m_nBitsPerPixel = 0;
    std::int32_t m_reserved[12] = {};
    std::vector<MatTextureRecord> m_records;
    std::vector<MatTexture> m_textures;
};

// Reads the MAT file at path into mat (which should be fresh). Raises the
// FileError of a failed open (path as passed), the reader's endOfFile (no
// name) when the file ends early, and MatFormatError for a file that is not
// an 8-bit texture MAT. Fields read before an error stay in mat.
void LoadMat(const std::string& path, CMatFile& mat);

// Raises MatFormatError for record k when it is not a texture record (type
// 8). ReadMat checks a record once it has read the whole record.
void RequireTextureRecord(const MatTextureRecord& record, const std::string& path, std::size_t k);

// Told of each field as ReadMat reads it: once it is in mat and before any
// check of it, so that a damaged file shows every field before its error.
class MatFieldObserver {
public:
    enum class HeaderField { magic, version, type, recordCount, textureCount, field20, bitsPerPixel, reserved };
    enum class RecordField { type, field4, floats, field24, field28, field32, index };
    // A texture's levels are told once all have been read.
    enum class TextureField { width, height, reserved, mipmapCount, levels };

    virtual ~MatFieldObserver() = default;
    virtual void Header(const CMatFile& mat, HeaderField field) = 0;
    virtual void Record(const MatTextureRecord& record, std::size_t k, RecordField field) = 0;
    virtual void Texture(const MatTexture& texture, std::size_t k, TextureField field) = 0;
    // Whether the levels keep their pixels; without, their bytes are read
    // over and each level holds its size alone.
    virtual bool KeepsPixels() const = 0;
};

// As LoadMat, from a reader at the start of a MAT file that is already open;
// path names the file in a MatFormatError. An observer, when given, is told
// of every field.
void ReadMat(BufferedReader& reader, const std::string& path, CMatFile& mat, MatFieldObserver* observer = nullptr);
