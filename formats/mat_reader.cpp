/*
 * Fills a CMatFile in file order: the header, then the texture records, then the texture blocks.
 * LoadMat opens the file and hands over to ReadMat, which runs a helper for each part and takes
 * the number of records and textures from the checked header. The helpers store fields straight
 * into the caller's object, tell the optional observer through Told, and only then test them, so
 * what was read before an exception stays visible. Positions come from the order of reads alone,
 * so each helper must consume exactly its own bytes.
 */
#include "formats/mat_reader.h"

#include "formats/input_source.h"
#include "formats/mat_layout.h"
#include "io/buffered_reader.h"
#include "io/file.h"
#include "io/file_error.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

MatFormatError::MatFormatError(std::string path, std::string reason_)
    : FileError(FileError::invalidFile, -1, std::move(path)), reason(std::move(reason_)) {}

bool MatFormatError::GetErrorMessage(char* buffer, std::size_t size) const {
    return CopyMessageText(fileName + " is not a MAT file of 8-bit textures: " + reason + ".", buffer, size);
}

namespace {

// Pixel bytes are taken in pieces of this size, so a level's buffer grows
// with what the file really holds.
constexpr std::size_t readPiece = 64 * 1024;

// The reason is built by the caller even when the condition holds, so it must be valid to compute
// in both cases.
void Require(bool condition, const std::string& path, const std::string& reason) {
    if (!condition) throw MatFormatError(path, reason);
}

using HeaderField = MatFieldObserver::HeaderField;
using RecordField = MatFieldObserver::RecordField;
using TextureField = MatFieldObserver::TextureField;

// Tells the observer, if there is one, of a field just read.
class Told {
public:
    explicit Told(MatFieldObserver* observer) : m_observer(observer) {}
    void operator()(const CMatFile& mat, HeaderField field) const {
        if (m_observer) m_observer->Header(mat, field);
    }
    void operator()(const MatTextureRecord& record, std::size_t k, RecordField field) const {
        if (m_observer) m_observer->Record(record, k, field);
    }
    void operator()(const MatTexture& texture, std::size_t k, TextureField field) const {
        if (m_observer) m_observer->Texture(texture, k, field);
    }
    // Without an observer the pixels are kept; only an observer can turn them off.
    bool KeepsPixels() const { return !m_observer || m_observer->KeepsPixels(); }

private:
    // Not owned, and may be null.
    MatFieldObserver* m_observer;
};

void ReadHeader(BufferedReader& reader, CMatFile& mat, const std::string& path, const Told& told) {
    reader.ReadBytes(mat.m_magic, sizeof mat.m_magic);
    told(mat, HeaderField::magic);
    // Tested before the other fields are read, so a short file of another kind is refused for its
    // signature and not for ending early.
    Require(IsMatSignature(mat.m_magic, sizeof mat.m_magic), path, "it does not begin with \"MAT \"");
    mat.m_nVersion = reader.ReadInt32();
    told(mat, HeaderField::version);
    mat.m_nType = reader.ReadInt32();
    told(mat, HeaderField::type);
    mat.m_nRecordCount = reader.ReadInt32();
    told(mat, HeaderField::recordCount);
    mat.m_nTextureCount = reader.ReadInt32();
    told(mat, HeaderField::textureCount);
    mat.m_nField20 = reader.ReadInt32();
    told(mat, HeaderField::field20);
    mat.m_nBitsPerPixel = reader.ReadInt32();
    told(mat, HeaderField::bitsPerPixel);
    for (std::int32_t& value : mat.m_reserved) value = reader.ReadInt32();
    told(mat, HeaderField::reserved);

    // These checks wait until all 76 bytes are read, so the observer has been told of every header
    // field before one of them throws.
    Require(mat.m_nVersion == 50, path, "its version is " + std::to_string(mat.m_nVersion) + ", not 50");
    Require(mat.m_nType == 2, path,
            "its material type is " + std::to_string(mat.m_nType) + ", not 2 (textures)");
    Require(mat.m_nBitsPerPixel == 8, path,
            "it has " + std::to_string(mat.m_nBitsPerPixel) + " bits per pixel, not 8");
    // ReadMat casts this count to std::size_t, where -1 would turn into a huge loop bound.
    Require(mat.m_nRecordCount >= 0, path,
            "its record count is " + std::to_string(mat.m_nRecordCount));
    Require(mat.m_nTextureCount == mat.m_nRecordCount, path,
            "its texture count " + std::to_string(mat.m_nTextureCount) + " differs from its record count " +
                std::to_string(mat.m_nRecordCount));
}

void ReadRecord(BufferedReader& reader, MatTextureRecord& record, const std::string& path, std::size_t k,
                const Told& told) {
    record.m_nType = reader.ReadInt32();
    told(record, k, RecordField::type);
    record.m_nField4 = reader.ReadInt32();
    told(record, k, RecordField::field4);
    for (std::uint32_t& value : record.m_floats) value = reader.ReadUInt32();
    told(record, k, RecordField::floats);
    record.m_nField24 = reader.ReadInt32();
    told(record, k, RecordField::field24);
    record.m_nField28 = reader.ReadInt32();
    told(record, k, RecordField::field28);
    record.m_nField32 = reader.ReadUInt32();
    told(record, k, RecordField::field32);
    record.m_nIndex = reader.ReadInt32();
    told(record, k, RecordField::index);
    RequireTextureRecord(record, path, k);
}

// Appends the level's width * height bytes piece by piece. A 300 x 300 level is 90000 bytes: one
// piece of 65536, then one of 24464. If the file ends inside a piece, the exception leaves
// m_pixels already grown by that whole piece.
void ReadLevel(BufferedReader& reader, MatLevel& level, bool keepPixels) {
    // Both sides are positive 32-bit values: the product fits 64 bits.
    std::uint64_t left = static_cast<std::uint64_t>(level.m_nWidth) * static_cast<std::uint64_t>(level.m_nHeight);
    if (!keepPixels) {
        // The bytes must still be consumed, or the next level or texture would be read from the
        // wrong place.
        SkipBytes(reader, left);
        return;
    }
    while (left > 0) {
        // The minimum is taken in 64 bits, so the narrowing cast only sees values up to readPiece.
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, readPiece));
        const std::size_t start = level.m_pixels.size();
        level.m_pixels.resize(start + piece);
        // data() is taken after the resize, which may have moved the buffer.
        reader.ReadBytes(level.m_pixels.data() + start, piece);
        left -= piece;
    }
}

void ReadTexture(BufferedReader& reader, MatTexture& texture, std::size_t k, const Told& told) {
    texture.m_nWidth = reader.ReadInt32();
    told(texture, k, TextureField::width);
    texture.m_nHeight = reader.ReadInt32();
    told(texture, k, TextureField::height);
    for (std::int32_t& value : texture.m_reserved) value = reader.ReadInt32();
    told(texture, k, TextureField::reserved);
    texture.m_nMipmapCount = reader.ReadInt32();
    told(texture, k, TextureField::mipmapCount);
    // A count of 0 or less gives no levels. An 8 x 4 texture with a count of 6 gets 8 x 4, 4 x 2
    // and 2 x 1, then stops at the empty 1 x 0, so m_levels holds 3.
    for (std::int32_t i = 0; i < texture.m_nMipmapCount; ++i) {
        const MatLevelSize size = SizeOfMatLevel(texture.m_nWidth, texture.m_nHeight, i);
        // Also bounds a damaged count: a positive 32-bit side shifted right by 31 is 0, so the
        // loop ends by level 31.
        if (size.Empty()) break;  // and so is every later level
        MatLevel level;
        level.m_nWidth = size.width;
        level.m_nHeight = size.height;
        // Stored before its pixels are read, so a level cut short by an error stays in the
        // texture.
        texture.m_levels.push_back(std::move(level));
        ReadLevel(reader, texture.m_levels.back(), told.KeepsPixels());
    }
    told(texture, k, TextureField::levels);
}

}  // namespace

void LoadMat(const std::string& path, CMatFile& mat) {
    // Declared before the reader that refers to it, so it is destroyed after it.
    const std::unique_ptr<File> file = OpenInput(path);
    BufferedReader reader(*file);
    ReadMat(reader, path, mat);
    reader.Close();
}

void ReadMat(BufferedReader& reader, const std::string& path, CMatFile& mat, MatFieldObserver* observer) {
    const Told told(observer);
    InPartOfFile("the MAT header", [&] { ReadHeader(reader, mat, path, told); });
    // Safe to convert only once ReadHeader has refused negative counts.
    const auto count = static_cast<std::size_t>(mat.m_nRecordCount);
    for (std::size_t k = 0; k < count; ++k) {
        // Added one at a time, not reserved from count, so memory follows the records really read.
        mat.m_records.emplace_back();
        const std::string part = "texture record " + std::to_string(k);
        InPartOfFile(part.c_str(), [&] { ReadRecord(reader, mat.m_records.back(), path, k, told); });
    }
    // The record count serves for the textures too, as ReadHeader requires the two to be equal.
    for (std::size_t k = 0; k < count; ++k) {
        mat.m_textures.emplace_back();
        const std::string part = "texture " + std::to_string(k);
        InPartOfFile(part.c_str(), [&] { ReadTexture(reader, mat.m_textures.back(), k, told); });
    }
}

void RequireTextureRecord(const MatTextureRecord& record, const std::string& path, std::size_t k) {
    Require(record.m_nType == 8, path,
            "record " + std::to_string(k) + " has type " + std::to_string(record.m_nType) + ", not 8 (texture)");
}

// The length is tested first, so memcmp never reads past a shorter buffer. The trailing space is
// part of the signature.
bool IsMatSignature(const std::uint8_t* first, std::size_t length) {
    return length >= 4 && std::memcmp(first, "MAT ", 4) == 0;
}
