// Compressed BM files: RLE and RLE0 columns decoded, and every file that is
// not consistent read exactly as an uncompressed one (width x height bytes
// from offset 32), whatever its compression field says.
#include "formats/bm_compression.h"
#include "formats/bm_image.h"
#include "io/file_error.h"
#include "io/out_of_memory.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A single BM header with a compression field and a data size, then the
// column data and the table of column offsets (relative to offset 32).
Bytes CompressedBm(std::int16_t width, std::int16_t height, std::uint16_t compression, const Bytes& data,
                   const std::vector<std::uint32_t>& offsets, std::optional<std::uint32_t> dataSize = std::nullopt) {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(width).I16(height).I16(0).I16(0);
    bm.U8(0x36).U8(0).U16(compression).U32(dataSize.value_or(static_cast<std::uint32_t>(data.size())));
    bm.Repeat(12, 0).Append(data);
    for (const std::uint32_t offset : offsets) bm.U32(offset);
    return bm.Build();
}

// A 3 x 4 picture, each column bottom row first:
//   column 0: 5 5 5 5   column 1: 1 2 3 4   column 2: 0 0 9 9
const Bytes picture = {5, 5, 5, 5, 1, 2, 3, 4, 0, 0, 9, 9};

// RLE: a run of four 5s; four literals; a run of two 0s and one of two 9s.
const Bytes rleData = {0x84, 5, /**/ 0x04, 1, 2, 3, 4, /**/ 0x82, 0, 0x82, 9};
const std::vector<std::uint32_t> rleOffsets = {0, 2, 7};
// RLE0: four literal 5s; four literals; two pixels of colour 0, two literal 9s.
const Bytes rle0Data = {0x04, 5, 5, 5, 5, /**/ 0x04, 1, 2, 3, 4, /**/ 0x82, 0x02, 9, 9};
const std::vector<std::uint32_t> rle0Offsets = {0, 5, 10};

class BmCompressionTest : public ::testing::Test {
protected:
    CBmImage& Load(const Bytes& bytes) {
        WriteFileBytes(m_path, bytes);
        m_image = std::make_unique<CBmImage>();
        m_image->Load(m_path);
        return *m_image;
    }

    TempDirectory m_directory;
    std::string m_path = m_directory / "texture.bm";
    std::unique_ptr<CBmImage> m_image;
};

TEST_F(BmCompressionTest, RleAndRle0ColumnsDecodeBottomRowFirst) {
    struct Case {
        const char* label;
        Bytes file;
    };
    const Case cases[] = {
        {"RLE", CompressedBm(3, 4, 1, rleData, rleOffsets)},
        {"RLE0", CompressedBm(3, 4, 2, rle0Data, rle0Offsets)},
        // Columns need not lie in order, and may share their bytes.
        {"RLE, columns out of order", CompressedBm(3, 4, 1, {0x82, 0, 0x82, 9, 0x04, 1, 2, 3, 4, 0x84, 5}, {9, 4, 0})},
        {"RLE0, a run of zeros then literals", CompressedBm(2, 3, 2, {0x81, 0x02, 7, 8}, {0, 0}, 4)},
        // Zero-length runs and literals take bytes and give no pixel.
        {"RLE, empty runs", CompressedBm(1, 1, 1, {0x80, 0x33, 0x00, 0x81, 0x44}, {0})},
    };
    const std::vector<Bytes> expected = {
        picture, picture, picture, {0, 7, 8, 0, 7, 8}, {0x44},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].label);
        const CBmImage& image = Load(cases[i].file);
        ASSERT_EQ(image.m_cells.size(), 1u);
        EXPECT_EQ(PixelsOf(*image.m_cells[0]), expected[i]);
    }
}

// What today's reading gives for a file: width x height bytes from offset 32,
// or the end-of-file error when the file holds fewer.
std::optional<Bytes> StoredReading(const Bytes& file, std::size_t count) {
    if (file.size() < 32 + count) return std::nullopt;
    return Bytes(file.begin() + 32, file.begin() + 32 + static_cast<std::ptrdiff_t>(count));
}

TEST_F(BmCompressionTest, FilesThatAreNotConsistentAreReadAsStored) {
    Bytes tableCut = CompressedBm(3, 4, 1, rleData, rleOffsets);
    tableCut.pop_back();
    struct Case {
        const char* label;
        Bytes file;
        std::size_t pixels;
    };
    const Case cases[] = {
        {"an offset at the end of the data", CompressedBm(3, 4, 1, rleData, {0, 2, 11}), 12},
        {"an offset far outside", CompressedBm(3, 4, 1, rleData, {0, 0xFFFFFFFF, 7}), 12},
        {"a column that ends short", CompressedBm(3, 4, 1, {0x84, 5, 0x04, 1, 2, 3, 4, 0x82, 0, 0x81, 9}, {0, 2, 7}), 12},
        {"a run past the column's height", CompressedBm(3, 4, 1, {0x85, 5, 0x04, 1, 2, 3, 4, 0x82, 0, 0x82, 9}, {0, 2, 7}), 12},
        {"literals past the column's height", CompressedBm(3, 4, 2, {0x05, 5, 5, 5, 5, 5, 0x04, 1, 2, 3, 4, 0x84}, {0, 6, 11}), 12},
        {"literals past the data", CompressedBm(3, 4, 1, {0x84, 5, 0x04, 1, 2, 3, 4, 0x82, 0, 0x04, 9}, {0, 2, 7}), 12},
        // Two literals fit the column's last two pixels, but the data ends after one.
        {"a literal that fits its column but runs past the data",
         CompressedBm(3, 4, 1, {0x84, 5, 0x04, 1, 2, 3, 4, 0x82, 0, 0x02, 9}, {0, 2, 7}), 12},
        {"a run without its byte", CompressedBm(3, 4, 1, {0x84, 5, 0x04, 1, 2, 3, 4, 0x82, 0, 0x82}, {0, 2, 7}), 12},
        {"a table cut short", tableCut, 12},
        {"no table at all", CompressedBm(3, 4, 1, rleData, {}), 12},
        {"a data size past the file", CompressedBm(3, 4, 1, rleData, rleOffsets, 40), 12},
        {"a data size of 0", CompressedBm(3, 4, 1, rleData, rleOffsets, 0), 12},
        {"compression 3", CompressedBm(3, 4, 3, rleData, rleOffsets), 12},
        {"compression 0x0101", CompressedBm(3, 4, 0x0101, rleData, rleOffsets), 12},
        {"width 0", CompressedBm(0, 4, 1, rleData, rleOffsets), 0},
        {"height 0", CompressedBm(3, 0, 1, rleData, rleOffsets), 0},
        // Both columns decode from one byte, 127 pixels each: more pixels than
        // the data could give without sharing them.
        {"columns sharing one byte", CompressedBm(2, 127, 2, {0xFF}, {0, 0}), 254},
        // Stored, these bytes are too few for the picture: the reading ends as ever.
        {"a short file", CompressedBm(8, 8, 1, {0x88, 1}, {0, 0, 0, 0, 0, 0, 0, 9}), 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Bytes> stored = StoredReading(c.file, c.pixels);
        if (!stored) {
            ExpectEndOfFile([&] { Load(c.file); });
            continue;
        }
        const CBmImage& image = Load(c.file);
        ASSERT_EQ(image.m_cells.size(), 1u);
        EXPECT_EQ(PixelsOf(*image.m_cells[0]), *stored);
    }
}

TEST_F(BmCompressionTest, OtherLayoutsKeepTheirReading) {
    // Width 1 and height 4 is a multiple file, which is never decoded: with
    // the compression field set it loads exactly as with the field clear.
    ByteBuilder multiple;
    multiple.Text("BM ").U8(0x1E).I16(1).I16(4).I16(0).I16(1).U8(0).U8(0);
    const Bytes rest = ByteBuilder()
                           .U32(11).Repeat(12, 0).U8(0).U8(0).U32(0)
                           .I16(2).I16(2).I16(0).I16(0).U32(4).Repeat(16, 0).U8s({6, 7, 8, 9})
                           .Build();
    const Bytes compressed = ByteBuilder().Append(multiple.Build()).U16(1).Append(rest).Build();
    const Bytes plain = ByteBuilder().Append(multiple.Build()).U16(0).Append(rest).Build();
    const Bytes expected = PixelsOf(*Load(plain).m_cells.at(0));
    EXPECT_EQ(PixelsOf(*Load(compressed).m_cells.at(0)), expected);
    EXPECT_EQ(expected, (Bytes{6, 7, 8, 9}));

    // A negative side still cannot be had, as for any single file.
    EXPECT_THROW(Load(CompressedBm(-3, 4, 1, rleData, rleOffsets)), OutOfMemory);
}

// The decoder on its own: it reads nothing outside the data it is given,
// which is cut after each of its bytes in turn.
TEST(DecodeColumnsTest, StopsAtTheEndOfItsData) {
    struct Case {
        const char* label;
        std::uint32_t offset;
        std::size_t needed;  // the data a column of 4 from offset needs
    };
    const Case cases[] = {
        {"the run of four 5s", 0, 2},
        // Cuts inside the literal leave the control byte saying four, and fewer follow.
        {"the four literals", 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::uint8_t pixels[4] = {};
        for (std::size_t size = 0; size < rleData.size(); ++size) {
            SCOPED_TRACE(size);
            const Bytes data(rleData.begin(), rleData.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_EQ(DecodeColumns(BmCompression::rle, data.data(), data.size(), &c.offset, 1, 4, pixels),
                      size >= c.needed);
        }
    }
    EXPECT_EQ(CompressionOf(0), BmCompression::none);
    EXPECT_EQ(CompressionOf(1), BmCompression::rle);
    EXPECT_EQ(CompressionOf(2), BmCompression::rle0);
    EXPECT_EQ(CompressionOf(3), BmCompression::none);
}

}  // namespace
