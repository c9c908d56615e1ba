// CBmImage::WriteMat: a Jedi Knight MAT material, little-endian.
//
// Header, 76 bytes:  "MAT ", int32 50 (version), 2 (textures), N, N, 0, 8 (bits per pixel),
//                    12 x int32 0.
// N texture records, 40 bytes each: int32 8, 0, float32 1.0 x 4, int32 0, 0,
//                    word 0xBFF78482, int32 k (the record's index).
// N texture blocks:  int32 W, H, 0, 0, 0, M (mipmap count as given), then
//                    levels 0 .. M-1, level i being (W >> i) x (H >> i) bytes in
//                    rows from the top, each row left to right; a level with a
//                    side of 0 or less holds nothing.
#include "formats/bm_image.h"

#include "formats/buffered_writer.h"
#include "formats/file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t floatOne = 0x3F800000;
constexpr std::uint32_t recordConstant = 0xBFF78482;

// An arithmetic shift that stays defined for every level number: from 31 on
// a 32-bit value has shifted out to 0 (or -1 when negative).
std::int32_t HalveTimes(std::int32_t value, std::int32_t times) {
    if (times >= 31) return value < 0 ? -1 : 0;
    return value >> times;
}

void WriteHeader(BufferedWriter& writer, std::int32_t textureCount) {
    for (const char letter : {'M', 'A', 'T', ' '}) writer.WriteByte(static_cast<std::uint8_t>(letter));
    for (const std::int32_t value : {50, 2, textureCount, textureCount, 0, 8}) writer.WriteInt32(value);
    for (int i = 0; i < 12; ++i) writer.WriteInt32(0);
}

void WriteTextureRecord(BufferedWriter& writer, std::int32_t index) {
    writer.WriteInt32(8);
    writer.WriteInt32(0);
    for (int i = 0; i < 4; ++i) writer.WriteUInt32(floatOne);
    writer.WriteInt32(0);
    writer.WriteInt32(0);
    writer.WriteUInt32(recordConstant);
    writer.WriteInt32(index);
}

// Output rows are gathered a band at a time, and each band goes to the writer
// in one piece. Within a band, the source bytes of each column lie close
// together, so every cache line of the picture is fetched about once. Level 0
// goes in blocks of 8 x 8 bytes and takes bands of about 256 KiB (at least 8
// rows); the reduced levels, gathered byte by byte, bands of 32 rows.
constexpr std::size_t bandBytes = 256 * 1024;
constexpr std::int32_t reducedBandRows = 32;

std::int32_t BandRows(std::size_t rowLength, std::int32_t levelHeight, std::int32_t level) {
    if (level > 0) return std::min(reducedBandRows, levelHeight);
    const std::size_t fitting = (bandBytes / rowLength) & ~std::size_t{7};
    const std::int32_t rows = fitting < 8 ? 8 : static_cast<std::int32_t>(std::min<std::size_t>(fitting, 1 << 20));
    return std::min(rows, levelHeight);
}

// Room reused from level to level and cell to cell: the source offsets of a
// level's columns, the source rows of a band and the band being gathered.
struct LevelScratch {
    std::vector<std::int32_t> columnOffsets;
    std::vector<std::int32_t> sourceRows;
    std::vector<std::uint8_t> band;
};

// Level 0 is the picture itself turned from columns into rows: a plain
// transpose, done in blocks of 8 x 8 bytes held in eight 64-bit words. Eight
// bytes of a column (bottom row first) are one word; after the transpose word
// k holds byte k of every column, which is one row of the block from the left.
// Bytes are taken from a word in memory order, so this needs a little-endian
// machine; elsewhere level 0 goes the general way.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool blockTranspose = true;
#else
constexpr bool blockTranspose = false;
#endif

void TransposeBlock(std::uint64_t (&w)[8]) {
    // Swap the off-diagonal 4 x 4, then 2 x 2, then 1 x 1 sub-blocks.
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t t = ((w[i] >> 32) ^ w[i + 4]) & 0x00000000FFFFFFFFull;
        w[i] ^= t << 32;
        w[i + 4] ^= t;
    }
    for (const int i : {0, 1, 4, 5}) {
        const std::uint64_t t = ((w[i] >> 16) ^ w[i + 2]) & 0x0000FFFF0000FFFFull;
        w[i] ^= t << 16;
        w[i + 2] ^= t;
    }
    for (const int i : {0, 2, 4, 6}) {
        const std::uint64_t t = ((w[i] >> 8) ^ w[i + 1]) & 0x00FF00FF00FF00FFull;
        w[i] ^= t << 8;
        w[i + 1] ^= t;
    }
}

// Rows firstRow .. firstRow + rows - 1 of the picture, each from the left,
// into band (rows x width bytes). columnTops[x] is the offset of the top byte
// of column x.
void GatherPictureRows(const std::uint8_t* pixels, const std::int32_t* columnTops, std::int32_t width,
                       std::int32_t firstRow, std::int32_t rows, std::uint8_t* band) {
    const std::size_t rowLength = static_cast<std::size_t>(width);
    const std::int32_t blockRows = blockTranspose ? rows & ~7 : 0;
    const std::int32_t blockColumns = width & ~7;
    for (std::int32_t r = 0; r < blockRows; r += 8) {
        std::uint8_t* out = band + static_cast<std::size_t>(r) * rowLength;
        for (std::int32_t x = 0; x < blockColumns; x += 8) {
            // Rows firstRow + r .. + 7 of a column are 8 bytes ending at row firstRow + r.
            std::uint64_t w[8];
            for (int c = 0; c < 8; ++c) std::memcpy(&w[c], pixels + columnTops[x + c] - (firstRow + r + 7), 8);
            TransposeBlock(w);
            // Word k now holds source row firstRow + r + 7 - k.
            for (int k = 0; k < 8; ++k) std::memcpy(out + static_cast<std::size_t>(7 - k) * rowLength + x, &w[k], 8);
        }
        for (std::int32_t x = blockColumns; x < width; ++x)
            for (int k = 0; k < 8; ++k)
                out[static_cast<std::size_t>(k) * rowLength + static_cast<std::size_t>(x)] =
                    pixels[columnTops[x] - (firstRow + r + k)];
    }
    for (std::int32_t r = blockRows; r < rows; ++r) {
        std::uint8_t* out = band + static_cast<std::size_t>(r) * rowLength;
        for (std::int32_t x = 0; x < width; ++x) out[x] = pixels[columnTops[x] - (firstRow + r)];
    }
}

// Writes level `level` of a cell as a nearest-neighbour reduction. Returns
// false when the level is empty, and so is every level after it.
bool WriteMipmapLevel(BufferedWriter& writer, const CImageCell& cell, std::int32_t level,
                      LevelScratch& scratch) {
    const std::int32_t width = cell.m_nWidth;
    const std::int32_t height = cell.m_nHeight;
    const std::int32_t levelWidth = HalveTimes(width, level);
    const std::int32_t levelHeight = HalveTimes(height, level);
    if (levelWidth <= 0 || levelHeight <= 0) return false;

    // The scales and source positions are computed in double exactly as written
    // (no fused multiply-add): the chosen columns depend on the rounding. A
    // source column depends on x alone, so each is computed once per level, as
    // the offset of its top byte: height * (column + 1) - 1. Row r from the top
    // lies r bytes below it.
    const double xScale = static_cast<double>(width) / static_cast<double>(levelWidth);
    const double yScale = static_cast<double>(height) / static_cast<double>(levelHeight);
    const std::size_t rowLength = static_cast<std::size_t>(levelWidth);
    scratch.columnOffsets.resize(rowLength);
    std::int32_t* offsets = scratch.columnOffsets.data();
    for (std::int32_t x = 0; x < levelWidth; ++x) {
        const std::int32_t sourceColumn = static_cast<std::int32_t>(x * xScale + 0.5);
        offsets[x] = height * (sourceColumn + 1) - 1;
    }

    const std::uint8_t* pixels = cell.m_pPixels.get();
    const std::int32_t bandRows = BandRows(rowLength, levelHeight, level);
    scratch.band.resize(rowLength * static_cast<std::size_t>(bandRows));
    scratch.sourceRows.resize(static_cast<std::size_t>(bandRows));
    std::uint8_t* band = scratch.band.data();
    std::int32_t* sourceRows = scratch.sourceRows.data();
    for (std::int32_t firstRow = 0; firstRow < levelHeight; firstRow += bandRows) {
        const std::int32_t rows = std::min(bandRows, levelHeight - firstRow);
        if (level == 0) {
            // Both scales are exactly 1: every source position is the position itself.
            GatherPictureRows(pixels, offsets, levelWidth, firstRow, rows, band);
            writer.WriteBytes(band, rowLength * static_cast<std::size_t>(rows));
            continue;
        }
        for (std::int32_t b = 0; b < rows; ++b)
            sourceRows[b] = static_cast<std::int32_t>((firstRow + b) * yScale + 0.5);
        for (std::int32_t x = 0; x < levelWidth; ++x) {
            const std::uint8_t* columnTop = pixels + offsets[x];
            std::uint8_t* out = band + x;
            for (std::int32_t b = 0; b < rows; ++b) out[static_cast<std::size_t>(b) * rowLength] = columnTop[-sourceRows[b]];
        }
        writer.WriteBytes(band, rowLength * static_cast<std::size_t>(rows));
    }
    return true;
}

void WriteTextureBlock(BufferedWriter& writer, const CImageCell& cell, std::int32_t mipmapCount,
                       LevelScratch& scratch) {
    for (const std::int32_t value : {std::int32_t{cell.m_nWidth}, std::int32_t{cell.m_nHeight}, 0, 0, 0,
                                     mipmapCount})
        writer.WriteInt32(value);
    for (std::int32_t level = 0; level < mipmapCount; ++level) {
        if (!WriteMipmapLevel(writer, cell, level, scratch)) break;
    }
}

}  // namespace

void CBmImage::WriteMatContent(BufferedWriter& writer, std::int32_t mipmapCount) const {
    const std::int32_t textureCount = static_cast<std::int32_t>(m_cells.size());
    WriteHeader(writer, textureCount);
    for (std::int32_t k = 0; k < textureCount; ++k) WriteTextureRecord(writer, k);
    LevelScratch scratch;
    for (const auto& cell : m_cells) WriteTextureBlock(writer, *cell, mipmapCount, scratch);
}

void CBmImage::WriteMat(const std::string& path, std::int32_t mipmapCount) const {
    const std::unique_ptr<File> file = OpenForWriting(path);
    BufferedWriter writer(*file);
    WriteMatContent(writer, mipmapCount);
    writer.Close();
}
