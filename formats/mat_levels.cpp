// WriteMatLevels: the mipmap levels of one picture, copied from the BM
// picture's columns into the MAT file's rows, fast.
#include "formats/mat_levels.h"

#include "formats/bm_image.h"
#include "formats/mat_layout.h"
#include "io/buffered_writer.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How the levels are made. The picture is stored in columns, the MAT levels
// in rows, so every level is a gather across columns, and across columns the
// cache works badly: neighbours in a row lie a column's height apart, often a
// power of two, so they all compete for a few cache sets.
//
// - A picture of at most rowCopyLimit bytes is first turned into rows as a
//   whole (a transpose, in blocks of 8 x 8 bytes), which is level 0; each
//   reduced level then takes its bytes from those rows, where neighbours are
//   close together. The levels lie one after the other in the scratch room
//   and go to the writer in one piece.
// - A larger picture goes in bands of about bandBytes, so that the scratch
//   room stays small whatever the picture: level 0 transposed a band at a
//   time, the reduced levels gathered from the columns 32 rows at a time,
//   for which a column's source bytes lie close together.
//
// Every source position is computed in double exactly as written (no fused
// multiply-add): the chosen columns and rows depend on the rounding.
constexpr std::size_t rowCopyLimit = 2 * 1024 * 1024;
constexpr std::size_t bandBytes = 256 * 1024;
constexpr std::int32_t reducedBandRows = 32;

// Uninitialised room that grows as needed and is kept from level to level
// and cell to cell.
template <typename T>
class Scratch {
public:
    T* Get(std::size_t count) {
        if (count > m_capacity) {
            m_data.reset(new T[count]);
            m_capacity = count;
        }
        return m_data.get();
    }

private:
    std::unique_ptr<T[]> m_data;
    std::size_t m_capacity = 0;
};

struct LevelScratch {
    Scratch<std::int32_t> columns;     // per output column: a source offset or column
    Scratch<std::int32_t> sourceRows;  // per output row of a band
    Scratch<std::uint8_t> rows;        // the levels of a picture, or a band of one level
};

// Level 0 is a plain transpose, done in blocks of 8 x 8 bytes. in[c] points
// at 8 bytes of column c, out[k] at where byte k of every column goes.
#if defined(__SSE2__)
// SSE2, which every x86-64 processor has: the bytes of column pairs, then
// quads, then all eight are interleaved, so that register k holds bytes 2k
// and 2k + 1 of every column.
void TransposeBlock(const std::uint8_t* const (&in)[8], std::uint8_t* const (&out)[8]) {
    __m128i c[8];
    for (int i = 0; i < 8; ++i) c[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in[i]));
    const __m128i t0 = _mm_unpacklo_epi8(c[0], c[1]), t1 = _mm_unpacklo_epi8(c[2], c[3]);
    const __m128i t2 = _mm_unpacklo_epi8(c[4], c[5]), t3 = _mm_unpacklo_epi8(c[6], c[7]);
    const __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
    const __m128i u2 = _mm_unpacklo_epi16(t2, t3), u3 = _mm_unpackhi_epi16(t2, t3);
    const __m128i v[4] = {_mm_unpacklo_epi32(u0, u2), _mm_unpackhi_epi32(u0, u2), _mm_unpacklo_epi32(u1, u3),
                          _mm_unpackhi_epi32(u1, u3)};
    for (int k = 0; k < 4; ++k) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out[2 * k]), v[k]);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out[2 * k + 1]), _mm_unpackhi_epi64(v[k], v[k]));
    }
}
#else
void TransposeBlock(const std::uint8_t* const (&in)[8], std::uint8_t* const (&out)[8]) {
    for (int c = 0; c < 8; ++c)
        for (int k = 0; k < 8; ++k) out[k][c] = in[c][k];
}
#endif

// Rows firstRow .. firstRow + rows - 1 of the picture, each from the left,
// into out (rows x width bytes). columnTops[x] is the offset of the top byte
// of column x; row r from the top lies r bytes below it.
void GatherPictureRows(const std::uint8_t* pixels, const std::int32_t* columnTops, std::int32_t width,
                       std::int32_t firstRow, std::int32_t rows, std::uint8_t* out) {
    const std::size_t rowLength = static_cast<std::size_t>(width);
    const std::int32_t blockRows = rows & ~7;
    const std::int32_t blockColumns = width & ~7;
    for (std::int32_t r = 0; r < blockRows; r += 8) {
        std::uint8_t* block = out + static_cast<std::size_t>(r) * rowLength;
        for (std::int32_t x = 0; x < blockColumns; x += 8) {
            // Rows firstRow + r .. + 7 of a column are 8 bytes ending at row
            // firstRow + r: byte k of each is row firstRow + r + 7 - k.
            const std::int32_t below = firstRow + r + 7;
            std::uint8_t* const at = block + static_cast<std::size_t>(x);
            const std::uint8_t* const in[8] = {
                pixels + columnTops[x] - below,     pixels + columnTops[x + 1] - below,
                pixels + columnTops[x + 2] - below, pixels + columnTops[x + 3] - below,
                pixels + columnTops[x + 4] - below, pixels + columnTops[x + 5] - below,
                pixels + columnTops[x + 6] - below, pixels + columnTops[x + 7] - below};
            std::uint8_t* const targets[8] = {at + 7 * rowLength, at + 6 * rowLength, at + 5 * rowLength,
                                              at + 4 * rowLength, at + 3 * rowLength, at + 2 * rowLength,
                                              at + rowLength,     at};
            TransposeBlock(in, targets);
        }
        for (std::int32_t x = blockColumns; x < width; ++x)
            for (int k = 0; k < 8; ++k)
                block[static_cast<std::size_t>(k) * rowLength + static_cast<std::size_t>(x)] =
                    pixels[columnTops[x] - (firstRow + r + k)];
    }
    for (std::int32_t r = blockRows; r < rows; ++r) {
        std::uint8_t* row = out + static_cast<std::size_t>(r) * rowLength;
        for (std::int32_t x = 0; x < width; ++x) row[x] = pixels[columnTops[x] - (firstRow + r)];
    }
}

// The source column of every output column of a level: trunc(x * W / w + 0.5).
void SourceColumns(std::int32_t width, std::int32_t levelWidth, std::int32_t* columns) {
    const double xScale = static_cast<double>(width) / static_cast<double>(levelWidth);
    for (std::int32_t x = 0; x < levelWidth; ++x) columns[x] = static_cast<std::int32_t>(x * xScale + 0.5);
}

std::int32_t SourceRow(std::int32_t y, double yScale) { return static_cast<std::int32_t>(y * yScale + 0.5); }

MatLevelSize SizeOfLevel(const CImageCell& cell, std::int32_t level) {
    return SizeOfMatLevel(cell.m_nWidth, cell.m_nHeight, level);
}

// Every step-th byte of a row, from the first. When the width is a multiple
// of 2^level, level `level` takes exactly these columns (the scale is the
// power of two itself), and a fixed stride lets the compiler use vector code.
template <int step>
void TakeEvery(const std::uint8_t* __restrict source, std::uint8_t* __restrict out, std::int32_t count) {
    for (std::int32_t x = 0; x < count; ++x) out[x] = source[x * step];
}

void TakeColumns(const std::uint8_t* source, const std::int32_t* columns, std::uint8_t* out, std::int32_t count,
                 std::int32_t step) {
    switch (step) {
    case 2: TakeEvery<2>(source, out, count); return;
    case 4: TakeEvery<4>(source, out, count); return;
    case 8: TakeEvery<8>(source, out, count); return;
    default:
        for (std::int32_t x = 0; x < count; ++x) out[x] = source[columns[x]];
    }
}

// All levels of a picture of at most rowCopyLimit bytes (level 0 not empty).
void WriteLevelsThroughRows(BufferedWriter& writer, const CImageCell& cell, std::int32_t mipmapCount,
                            LevelScratch& scratch) {
    const std::int32_t width = cell.m_nWidth;
    const std::int32_t height = cell.m_nHeight;
    const std::size_t rowLength = static_cast<std::size_t>(width);

    // Every level is at most a quarter of the one before, so all of them
    // together take less than 4/3 of the picture.
    std::size_t total = 0;
    for (std::int32_t level = 0; level < mipmapCount; ++level) {
        const MatLevelSize size = SizeOfLevel(cell, level);
        if (size.Empty()) break;
        total += static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    }
    std::uint8_t* const rows = scratch.rows.Get(total);

    std::int32_t* columnTops = scratch.columns.Get(rowLength);
    for (std::int32_t x = 0; x < width; ++x) columnTops[x] = height * (x + 1) - 1;
    GatherPictureRows(cell.m_pPixels.get(), columnTops, width, 0, height, rows);
    std::uint8_t* next = rows + rowLength * static_cast<std::size_t>(height);

    for (std::int32_t level = 1; level < mipmapCount; ++level) {
        const MatLevelSize size = SizeOfLevel(cell, level);
        if (size.Empty()) break;
        std::int32_t* columns = scratch.columns.Get(static_cast<std::size_t>(size.width));
        SourceColumns(width, size.width, columns);
        // A width that 2^level divides gives the columns 0, 2^level, 2 x 2^level, ...
        const std::int32_t step = level < 4 && width % (1 << level) == 0 ? 1 << level : 0;
        const double yScale = static_cast<double>(height) / static_cast<double>(size.height);
        for (std::int32_t y = 0; y < size.height; ++y, next += size.width) {
            const std::uint8_t* source = rows + static_cast<std::size_t>(SourceRow(y, yScale)) * rowLength;
            TakeColumns(source, columns, next, size.width, step);
        }
    }
    writer.WriteBytes(rows, total);
}

// Rows per band: about bandBytes, at least 8, at most the level's height.
std::int32_t BandRows(std::size_t rowLength, std::int32_t levelHeight) {
    const std::size_t fitting = (bandBytes / rowLength) & ~std::size_t{7};
    const std::size_t rows = std::max<std::size_t>(8, fitting);
    return static_cast<std::int32_t>(std::min(rows, static_cast<std::size_t>(levelHeight)));
}

// One level of a large picture, a band at a time (level not empty).
void WriteLevelInBands(BufferedWriter& writer, const CImageCell& cell, std::int32_t level, MatLevelSize size,
                       LevelScratch& scratch) {
    const std::int32_t height = cell.m_nHeight;
    const std::size_t rowLength = static_cast<std::size_t>(size.width);
    std::int32_t* columnTops = scratch.columns.Get(rowLength);
    SourceColumns(cell.m_nWidth, size.width, columnTops);
    for (std::int32_t x = 0; x < size.width; ++x) columnTops[x] = height * (columnTops[x] + 1) - 1;
    const double yScale = static_cast<double>(height) / static_cast<double>(size.height);

    const std::uint8_t* pixels = cell.m_pPixels.get();
    const std::int32_t bandRows = BandRows(rowLength, size.height);
    std::uint8_t* band = scratch.rows.Get(rowLength * static_cast<std::size_t>(bandRows));
    std::int32_t* sourceRows = scratch.sourceRows.Get(static_cast<std::size_t>(bandRows));
    for (std::int32_t firstRow = 0; firstRow < size.height; firstRow += bandRows) {
        const std::int32_t rows = std::min(bandRows, size.height - firstRow);
        if (level == 0) {
            // Both scales are exactly 1: every source position is the position itself.
            GatherPictureRows(pixels, columnTops, size.width, firstRow, rows, band);
        } else {
            for (std::int32_t b = 0; b < rows; ++b) sourceRows[b] = SourceRow(firstRow + b, yScale);
            for (std::int32_t part = 0; part < rows; part += reducedBandRows) {
                const std::int32_t partRows = std::min(reducedBandRows, rows - part);
                for (std::int32_t x = 0; x < size.width; ++x) {
                    const std::uint8_t* columnTop = pixels + columnTops[x];
                    std::uint8_t* out = band + static_cast<std::size_t>(part) * rowLength + static_cast<std::size_t>(x);
                    for (std::int32_t b = part; b < part + partRows; ++b, out += rowLength) *out = columnTop[-sourceRows[b]];
                }
            }
        }
        writer.WriteBytes(band, rowLength * static_cast<std::size_t>(rows));
    }
}

}  // namespace

void WriteMatLevels(BufferedWriter& writer, const CImageCell& cell, std::int32_t mipmapCount) {
    if (mipmapCount <= 0 || SizeOfLevel(cell, 0).Empty()) return;
    // Kept from picture to picture (at most about 3 MiB), so that a run of
    // many files does not ask the system for fresh pages for every one.
    static thread_local LevelScratch scratch;

    const std::size_t area = static_cast<std::size_t>(cell.m_nWidth) * static_cast<std::size_t>(cell.m_nHeight);
    if (area <= rowCopyLimit) {
        WriteLevelsThroughRows(writer, cell, mipmapCount, scratch);
        return;
    }
    for (std::int32_t level = 0; level < mipmapCount; ++level) {
        const MatLevelSize size = SizeOfLevel(cell, level);
        if (size.Empty()) break;
        WriteLevelInBands(writer, cell, level, size, scratch);
    }
}

void WriteMatLevel(BufferedWriter& writer, const CImageCell& cell, std::int32_t level) {
    const MatLevelSize size = SizeOfLevel(cell, level);
    if (size.Empty()) return;
    static thread_local LevelScratch scratch;
    WriteLevelInBands(writer, cell, level, size, scratch);
}
