// CBmImage::WriteMat: a Jedi Knight MAT material, little-endian.
//
// Header, 76 bytes:  "MAT ", int32 50 (version), 2 (textures), N, N, 0, 8 (bits per pixel),
//                    12 x int32 0.
// N texture records, 40 bytes each: int32 8, the solid colour (a palette index,
//                    0 unless given), float32 1.0 x 4, int32 0, 0,
//                    word 0xBFF78482, int32 k (the record's index).
// N texture blocks:  int32 W, H, colour key used (1 or 0), 0, key index (0),
//                    M (mipmap count as given, or the texture's own), then
//                    levels 0 .. M-1, level i being (W >> i) x (H >> i) bytes in
//                    rows from the top, each row left to right; a level with a
//                    side of 0 or less holds nothing (formats/mat_levels.cpp).
#include "formats/bm_image.h"

#include "formats/mat_layout.h"
#include "formats/mat_levels.h"
#include "formats/mat_texture_extras.h"
#include "io/buffered_writer.h"
#include "io/file.h"

#include <memory>

namespace {

constexpr std::uint32_t floatOne = 0x3F800000;
constexpr std::uint32_t recordConstant = 0xBFF78482;

void WriteHeader(BufferedWriter& writer, std::int32_t textureCount) {
    for (const char letter : {'M', 'A', 'T', ' '}) writer.WriteByte(static_cast<std::uint8_t>(letter));
    for (const std::int32_t value : {50, 2, textureCount, textureCount, 0, 8}) writer.WriteInt32(value);
    for (int i = 0; i < 12; ++i) writer.WriteInt32(0);
}

void WriteTextureRecord(BufferedWriter& writer, std::int32_t index, std::int32_t solidColour) {
    writer.WriteInt32(8);
    writer.WriteInt32(solidColour);
    for (int i = 0; i < 4; ++i) writer.WriteUInt32(floatOne);
    writer.WriteInt32(0);
    writer.WriteInt32(0);
    writer.WriteUInt32(recordConstant);
    writer.WriteInt32(index);
}

// A keyed picture's head says so: 1 at offset 8 (the colour key is used) and
// the key's index, 0, at offset 16.
void WriteBlockHead(BufferedWriter& writer, const CImageCell& cell, std::int32_t mipmapCount, bool colourKeyed) {
    for (const std::int32_t value : {std::int32_t{cell.m_nWidth}, std::int32_t{cell.m_nHeight},
                                     std::int32_t{colourKeyed ? 1 : 0}, 0, 0, mipmapCount})
        writer.WriteInt32(value);
}

void WriteTextureBlock(BufferedWriter& writer, const CImageCell& cell, std::int32_t mipmapCount,
                       bool colourKeyed = false) {
    WriteBlockHead(writer, cell, mipmapCount, colourKeyed);
    WriteMatLevels(writer, cell, mipmapCount);
}

// Level 0 and the point-sampled levels from the picture, the given ones in their place.
void WriteTextureBlock(BufferedWriter& writer, const CImageCell& cell, std::int32_t materialMipmapCount,
                       const MatTextureExtras& extras) {
    const std::int32_t mipmapCount = extras.mipmapCount.value_or(materialMipmapCount);
    if (extras.reducedLevels.empty() || mipmapCount <= 1) {
        WriteTextureBlock(writer, cell, mipmapCount, extras.colourKeyed);
        return;
    }
    WriteBlockHead(writer, cell, mipmapCount, extras.colourKeyed);
    WriteMatLevels(writer, cell, 1);
    for (std::int32_t level = 1; level < mipmapCount; ++level) {
        if (SizeOfMatLevel(cell.m_nWidth, cell.m_nHeight, level).Empty()) break;
        const auto given = static_cast<std::size_t>(level - 1);
        if (given >= extras.reducedLevels.size()) {
            WriteMatLevel(writer, cell, level);
        } else {
            writer.WriteBytes(extras.reducedLevels[given].data(), extras.reducedLevels[given].size());
        }
    }
}

}  // namespace

void CBmImage::WriteMatContent(BufferedWriter& writer, std::int32_t mipmapCount) const {
    const std::int32_t textureCount = static_cast<std::int32_t>(m_cells.size());
    WriteHeader(writer, textureCount);
    for (std::int32_t k = 0; k < textureCount; ++k) WriteTextureRecord(writer, k, 0);
    for (const auto& cell : m_cells) WriteTextureBlock(writer, *cell, mipmapCount);
}

void CBmImage::WriteMatContent(BufferedWriter& writer, std::int32_t mipmapCount,
                               const std::vector<MatTextureExtras>& extras) const {
    const std::int32_t textureCount = static_cast<std::int32_t>(m_cells.size());
    const MatTextureExtras none;
    const auto extrasOf = [&](std::int32_t k) -> const MatTextureExtras& {
        return static_cast<std::size_t>(k) < extras.size() ? extras[static_cast<std::size_t>(k)] : none;
    };
    WriteHeader(writer, textureCount);
    for (std::int32_t k = 0; k < textureCount; ++k) WriteTextureRecord(writer, k, extrasOf(k).solidColour);
    for (std::int32_t k = 0; k < textureCount; ++k)
        WriteTextureBlock(writer, *m_cells[static_cast<std::size_t>(k)], mipmapCount, extrasOf(k));
}

void CBmImage::WriteMat(const std::string& path, std::int32_t mipmapCount,
                        const std::vector<MatTextureExtras>& extras) const {
    const std::unique_ptr<File> file = OpenForWriting(path);
    BufferedWriter writer(*file);
    WriteMatContent(writer, mipmapCount, extras);
    writer.Close();
}

void CBmImage::WriteMat(const std::string& path, std::int32_t mipmapCount) const {
    const std::unique_ptr<File> file = OpenForWriting(path);
    BufferedWriter writer(*file);
    WriteMatContent(writer, mipmapCount);
    writer.Close();
}
