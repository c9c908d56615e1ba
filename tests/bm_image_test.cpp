// Loading BM files: the single/multiple decision, the pictures of both kinds,
// and where a short or strange file stops the load.
#include "formats/bm_image.h"
#include "io/file_error.h"
#include "io/out_of_memory.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The 32-byte main header with the fields that matter here; the others are
// filled with values that nothing may read.
ByteBuilder MainHeader(std::int16_t width, std::int16_t height, std::int16_t auxY = 0) {
    ByteBuilder bytes;
    bytes.Text("BM ").U8(0x1E);  // magic
    bytes.I16(width).I16(height).I16(0).I16(auxY);
    bytes.U8(0x36).U8(0x00).U16(0).U32(static_cast<std::uint32_t>(width * height));
    bytes.Repeat(12, 0);
    return bytes;
}

// The part of a multiple file before the pictures: main header (width 1),
// two ignored bytes and the offset table.
ByteBuilder MultipleHead(std::int16_t pictureCount, const std::vector<std::uint32_t>& offsets) {
    ByteBuilder bytes = MainHeader(1, 0, pictureCount);
    bytes.U8(0x41).U8(0x42);
    for (const std::uint32_t offset : offsets) bytes.U32(offset);
    return bytes;
}

// One picture of a multiple file: the 28-byte sub-header and its data bytes.
void AppendPicture(ByteBuilder& bytes, std::int16_t width, std::int16_t height, const Bytes& data,
                   std::uint32_t dataSize) {
    bytes.I16(width).I16(height).I16(7).I16(-7).U32(dataSize);
    bytes.U8(0x24).Repeat(3, 0xC1).Repeat(3, 0xC2).Repeat(5, 0xC3).U8(0x18).Repeat(3, 0xC4);
    bytes.Append(data);
}
void AppendPicture(ByteBuilder& bytes, std::int16_t width, std::int16_t height, const Bytes& data) {
    AppendPicture(bytes, width, height, data, static_cast<std::uint32_t>(data.size()));
}

Bytes ByteRun(std::size_t count, std::uint8_t first) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(first + i * 3);
    return bytes;
}

class BmLoad : public ::testing::Test {
protected:
    // Writes bytes as a BM file and loads it into image.
    void Load(const Bytes& bytes) {
        WriteFileBytes(m_path, bytes);
        image.Load(m_path);
    }

    // Loading these bytes must end with the reader's end-of-file error.
    void ExpectShortFile(const Bytes& bytes) {
        SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
        ExpectEndOfFile([&] { Load(bytes); });
    }

    TempDirectory m_directory;
    std::string m_path = m_directory / "texture.bm";
    CBmImage image;
};

// Multiple exactly when the width is 1 and the height is not. The file is
// built so that both readings succeed and tell themselves apart: as a multiple
// file it holds no pictures (count 0); as a single file its pixels are the
// bytes after the header.
TEST_F(BmLoad, SingleOrMultiple) {
    struct Case {
        std::int16_t width, height;
        bool multiple;
    };
    const Case cases[] = {
        {1, 1, false},  {1, 0, true},  {1, 2, true},   {1, -1, true},  {1, 32767, true},
        {1, -32768, true}, {0, 1, false}, {0, 0, false}, {0, -5, false}, {0, 300, false},
        {2, 1, false},  {5, 0, false}, {-1, -2, false}, {-1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CBmImage fresh;
        const Bytes file = MainHeader(c.width, c.height, 0).U8s({0xAA, 0xBB, 0xCC}).Build();
        WriteFileBytes(m_path, file);
        fresh.Load(m_path);
        if (c.multiple) {
            EXPECT_TRUE(fresh.m_cells.empty());
        } else {
            ASSERT_EQ(fresh.m_cells.size(), 1u);
            const CImageCell& cell = *fresh.m_cells[0];
            EXPECT_EQ(cell.m_nWidth, c.width);
            EXPECT_EQ(cell.m_nHeight, c.height);
            const std::size_t count = static_cast<std::size_t>(c.width * c.height);
            const auto pixels = file.begin() + 32;
            EXPECT_EQ(PixelsOf(cell), Bytes(pixels, pixels + static_cast<std::ptrdiff_t>(count)));
        }
    }
}

// A bare header is a whole single file of no pixels, but a multiple file
// needs its two bytes after the header.
TEST_F(BmLoad, BareHeader) {
    struct Case {
        std::int16_t width, height;
    };
    for (const Case c : {Case{0, 0}, Case{0, 9}, Case{4, 0}, Case{-3, 0}, Case{0, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CBmImage fresh;
        WriteFileBytes(m_path, MainHeader(c.width, c.height).Build());
        fresh.Load(m_path);
        ASSERT_EQ(fresh.m_cells.size(), 1u);
        EXPECT_EQ(fresh.m_cells[0]->PixelCount(), 0u);
    }
    ExpectShortFile(MainHeader(1, 0).Build());
    EXPECT_TRUE(image.m_cells.empty());
}

TEST_F(BmLoad, ShorterThanTheHeader) {
    const Bytes header = MainHeader(0, 0).Build();
    for (const std::size_t size : {0u, 1u, 4u, 5u, 16u, 19u, 31u}) {
        SCOPED_TRACE(size);
        ExpectShortFile(Bytes(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_TRUE(image.m_cells.empty());
    }
}

// Every main-header field lands in its member, and a single file's cell takes
// its fields from them, with the two single bytes crossed over: header byte 12
// is the cell's byteA (sub-header offset 24), byte 13 its byteB (offset 12).
TEST_F(BmLoad, SingleFileHeaderFieldsAndPixels) {
    const Bytes file = ByteBuilder()
                           .U8s({0x01, 0x02, 0x03, 0x04})  // magic: anything
                           .I16(2)                         // width
                           .I16(3)                         // height
                           .I16(-1234)                     // auxX
                           .I16(4321)                      // auxY
                           .U8(0x5A)                       // byteA
                           .U8(0xA5)                       // byteB
                           .U16(0xBEEF)                    // wordC: no effect on the pixels
                           .U32(0x89ABCDEF)                // dataSize
                           .U8s({20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31})
                           .U8s({0x10, 0x11, 0x12, 0x13, 0x14, 0x15})  // column 0 then 1, bottom up
                           .U8s({0xEE, 0xEE, 0xEE})                    // after the picture: ignored
                           .Build();
    Load(file);

    EXPECT_EQ(Bytes(image.m_magic, image.m_magic + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(image.m_nWidth, 2);
    EXPECT_EQ(image.m_nHeight, 3);
    EXPECT_EQ(image.m_nAuxX, -1234);
    EXPECT_EQ(image.m_nAuxY, 4321);
    EXPECT_EQ(image.m_nByteA, 0x5A);
    EXPECT_EQ(image.m_nByteB, 0xA5);
    EXPECT_EQ(image.m_nWordC, 0xBEEF);
    EXPECT_EQ(image.m_nDataSize, 0x89ABCDEFu);
    EXPECT_EQ(Bytes(image.m_reserved, image.m_reserved + 12),
              (Bytes{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}));

    ASSERT_EQ(image.m_cells.size(), 1u);
    const CImageCell& cell = *image.m_cells[0];
    EXPECT_EQ(cell.m_nWidth, 2);
    EXPECT_EQ(cell.m_nHeight, 3);
    EXPECT_EQ(cell.m_nAuxX, -1234);
    EXPECT_EQ(cell.m_nAuxY, 4321);
    EXPECT_EQ(cell.m_nDataSize, 0x89ABCDEFu);
    EXPECT_EQ(cell.m_nByteA, 0x5A);
    EXPECT_EQ(cell.m_nByteB, 0xA5);
    EXPECT_EQ(PixelsOf(cell), (Bytes{0x10, 0x11, 0x12, 0x13, 0x14, 0x15}));
    // Pixel (x, y) from the top is byte h * (x + 1) - y - 1: top-left byte 2,
    // bottom-left byte 0, top-right byte 5.
    EXPECT_EQ(cell.m_pPixels[3 * 1 - 0 - 1], 0x12);
    EXPECT_EQ(cell.m_pPixels[3 * 1 - 2 - 1], 0x10);
    EXPECT_EQ(cell.m_pPixels[3 * 2 - 0 - 1], 0x15);
}

TEST_F(BmLoad, SinglePictureLargerThanTheReadBuffer) {
    const Bytes pixels = ByteRun(100 * 90, 5);
    Load(MainHeader(100, 90).Append(pixels).Build());
    ASSERT_EQ(image.m_cells.size(), 1u);
    EXPECT_EQ(PixelsOf(*image.m_cells[0]), pixels);
}

TEST_F(BmLoad, SinglePictureCutShort) {
    const Bytes pixels = ByteRun(100 * 90, 5);
    ExpectShortFile(MainHeader(100, 90).Append(Bytes(pixels.begin(), pixels.end() - 1)).Build());
    EXPECT_TRUE(image.m_cells.empty());
}

// Both sides negative: the product is positive and that many bytes are read.
TEST_F(BmLoad, BothSidesNegativeReadsTheProduct) {
    const Bytes pixels = ByteRun(6, 0x40);
    Load(MainHeader(-2, -3).Append(pixels).U8s({0xEE, 0xEE}).Build());
    ASSERT_EQ(image.m_cells.size(), 1u);
    EXPECT_EQ(image.m_cells[0]->m_nWidth, -2);
    EXPECT_EQ(image.m_cells[0]->m_nHeight, -3);
    EXPECT_EQ(PixelsOf(*image.m_cells[0]), pixels);

    CBmImage cutShort;
    WriteFileBytes(m_path, MainHeader(-2, -3).Append(ByteRun(5, 0x40)).Build());
    EXPECT_THROW(cutShort.Load(m_path), FileError);
}

// Exactly one side negative: a negative pixel count, which no buffer can hold.
TEST_F(BmLoad, OneSideNegativeIsOutOfMemory) {
    struct Case {
        std::int16_t width, height;
    };
    for (const Case c : {Case{-2, 3}, Case{3, -2}, Case{-1, 1}, Case{2, -1}, Case{-32768, 32767}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CBmImage fresh;
        WriteFileBytes(m_path, MainHeader(c.width, c.height).Append(ByteRun(64, 0)).Build());
        EXPECT_THROW(fresh.Load(m_path), OutOfMemory);
        EXPECT_TRUE(fresh.m_cells.empty());
    }
}

// With no pictures (count 0 or negative) a multiple file is its 32-byte
// header and two more bytes; the offset table is not read.
TEST_F(BmLoad, MultipleFileWithoutPictures) {
    for (const std::int16_t count : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{-32768}}) {
        SCOPED_TRACE(count);
        const Bytes file = MultipleHead(count, {}).Build();
        ASSERT_EQ(file.size(), 34u);
        {
            CBmImage fresh;
            WriteFileBytes(m_path, file);
            fresh.Load(m_path);
            EXPECT_TRUE(fresh.m_cells.empty());
        }
        {
            CBmImage fresh;
            WriteFileBytes(m_path, ByteBuilder().Append(file).Repeat(100, 0x01).Build());
            fresh.Load(m_path);
            EXPECT_TRUE(fresh.m_cells.empty());
        }
        ExpectShortFile(Bytes(file.begin(), file.end() - 1));
    }
}

// Every sub-header field lands in its member of the cell.
TEST_F(BmLoad, MultipleFileSubHeaderFields) {
    const Bytes file = MultipleHead(1, {0})
                           .I16(2)          // width
                           .I16(2)          // height
                           .I16(-300)       // auxX
                           .I16(301)        // auxY
                           .U32(4)          // dataSize
                           .U8(0xB1)        // byteB
                           .U8s({1, 2, 3})  // opaque1
                           .U8s({4, 5, 6})  // opaque2
                           .U8s({7, 8, 9, 10, 11})
                           .U8(0xA1)           // byteA
                           .U8s({12, 13, 14})  // opaque4
                           .U8s({0x61, 0x62, 0x63, 0x64})
                           .Build();
    Load(file);
    ASSERT_EQ(image.m_cells.size(), 1u);
    const CImageCell& cell = *image.m_cells[0];
    EXPECT_EQ(cell.m_nWidth, 2);
    EXPECT_EQ(cell.m_nHeight, 2);
    EXPECT_EQ(cell.m_nAuxX, -300);
    EXPECT_EQ(cell.m_nAuxY, 301);
    EXPECT_EQ(cell.m_nDataSize, 4u);
    EXPECT_EQ(cell.m_nByteB, 0xB1);
    EXPECT_EQ(Bytes(cell.m_opaque1, cell.m_opaque1 + 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(Bytes(cell.m_opaque2, cell.m_opaque2 + 3), (Bytes{4, 5, 6}));
    EXPECT_EQ(Bytes(cell.m_opaque3, cell.m_opaque3 + 5), (Bytes{7, 8, 9, 10, 11}));
    EXPECT_EQ(cell.m_nByteA, 0xA1);
    EXPECT_EQ(Bytes(cell.m_opaque4, cell.m_opaque4 + 3), (Bytes{12, 13, 14}));
    EXPECT_EQ(PixelsOf(cell), (Bytes{0x61, 0x62, 0x63, 0x64}));
    EXPECT_EQ(image.m_nAuxY, 1);
}

// Pictures follow each other directly, whatever the offset table says, and
// each holds exactly its data size, large or small against width x height.
TEST_F(BmLoad, MultipleFilePicturesFollowEachOther) {
    const std::vector<std::vector<std::uint32_t>> tables = {
        {0, 0, 0, 0}, {0xFFFFFFFF, 12345, 0x80000000, 1}, {0, 36, 72, 108}};
    for (const auto& table : tables) {
        SCOPED_TRACE(table[1]);
        ByteBuilder file = MultipleHead(4, table);
        AppendPicture(file, 3, 2, ByteRun(6, 0x10));      // exactly width x height
        AppendPicture(file, 2, 2, ByteRun(7, 0x40));      // more than width x height
        AppendPicture(file, 64, 50, ByteRun(3200, 0x80)); // across the read buffer's end
        AppendPicture(file, 4, 1, ByteRun(4, 0xF0));
        file.Repeat(50, 0xEE);  // after the last picture: ignored
        CBmImage fresh;
        WriteFileBytes(m_path, file.Build());
        fresh.Load(m_path);

        ASSERT_EQ(fresh.m_cells.size(), 4u);
        EXPECT_EQ(fresh.m_cells[0]->m_nWidth, 3);
        EXPECT_EQ(fresh.m_cells[0]->m_nHeight, 2);
        EXPECT_EQ(PixelsOf(*fresh.m_cells[0]), ByteRun(6, 0x10));
        EXPECT_EQ(fresh.m_cells[1]->m_nDataSize, 7u);
        EXPECT_EQ(PixelsOf(*fresh.m_cells[1]), ByteRun(7, 0x40));
        EXPECT_EQ(fresh.m_cells[2]->m_nWidth, 64);
        EXPECT_EQ(fresh.m_cells[2]->m_nHeight, 50);
        EXPECT_EQ(PixelsOf(*fresh.m_cells[2]), ByteRun(3200, 0x80));
        EXPECT_EQ(fresh.m_cells[3]->m_nWidth, 4);
        EXPECT_EQ(PixelsOf(*fresh.m_cells[3]), ByteRun(4, 0xF0));
    }
}

// A picture that holds fewer bytes than width x height gets a buffer of
// width x height bytes (when that product is positive), the missing ones 0;
// the next picture still begins right after the bytes it does hold.
TEST_F(BmLoad, MultipleFilePictureShorterThanItsArea) {
    struct Case {
        const char* what;
        std::int16_t width, height;
        std::uint32_t dataSize;
        std::size_t bufferSize;
    };
    const Case cases[] = {
        {"3 x 2 holding 4", 3, 2, 4, 6},
        {"4 x 4 holding nothing", 4, 4, 0, 16},
        {"both sides negative", -3, -2, 2, 6},
        {"one side negative", -3, 2, 2, 2},
        {"width 0", 0, 5, 3, 3},
        {"exact", 2, 2, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteBuilder file = MultipleHead(2, {0, 0});
        AppendPicture(file, c.width, c.height, ByteRun(c.dataSize, 0x21));
        AppendPicture(file, 1, 3, ByteRun(3, 0x90));
        CBmImage fresh;
        WriteFileBytes(m_path, file.Build());
        fresh.Load(m_path);

        ASSERT_EQ(fresh.m_cells.size(), 2u);
        const CImageCell& cell = *fresh.m_cells[0];
        EXPECT_EQ(cell.m_nDataSize, c.dataSize);
        ASSERT_EQ(cell.PixelCount(), c.bufferSize);
        Bytes expected = ByteRun(c.dataSize, 0x21);
        expected.resize(c.bufferSize, 0);
        EXPECT_EQ(PixelsOf(cell), expected);
        EXPECT_EQ(PixelsOf(*fresh.m_cells[1]), ByteRun(3, 0x90));
    }
}

// A cut-off file ends the load with endOfFile, which tells the length it
// ended at and the part being read; the pictures read completely before the
// cut stay, the one being read is not added.
TEST_F(BmLoad, MultipleFileCutShort) {
    ByteBuilder file = MultipleHead(3, {1, 2, 3});
    const std::size_t headSize = file.Size();  // 34 + 12
    AppendPicture(file, 2, 3, ByteRun(6, 0x10));
    const std::size_t afterFirst = file.Size();
    AppendPicture(file, 3, 3, ByteRun(9, 0x30));
    const std::size_t afterSecond = file.Size();
    AppendPicture(file, 4, 2, ByteRun(8, 0x50));
    const Bytes whole = file.Build();

    struct Case {
        const char* what;
        std::size_t size;
        std::size_t cells;
        const char* part;
    };
    const Case cases[] = {
        {"in the main header", 20, 0, "the BM header"},
        {"in the offset table", headSize - 1, 0, "the picture offsets"},
        {"after the offset table", headSize, 0, "the header of picture 0"},
        {"in the first sub-header", headSize + 10, 0, "the header of picture 0"},
        {"in the first picture's data", afterFirst - 1, 0, "the pixels of picture 0"},
        {"in the second sub-header", afterFirst + 27, 1, "the header of picture 1"},
        {"in the third picture's data", whole.size() - 1, 2, "the pixels of picture 2"},
        {"right after the third sub-header", afterSecond + 28, 2, "the pixels of picture 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBmImage fresh;
        WriteFileBytes(m_path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.size)));
        const FileError error = FileErrorOf([&] { fresh.Load(m_path); });
        EXPECT_EQ(error.kind, FileError::endOfFile);
        EXPECT_EQ(error.fileName, "");
        EXPECT_EQ(WhereItEnded(error), "at byte " + std::to_string(c.size) + ", in " + c.part);
        ASSERT_EQ(fresh.m_cells.size(), c.cells);
        if (c.cells >= 1) {
            EXPECT_EQ(PixelsOf(*fresh.m_cells[0]), ByteRun(6, 0x10));
        }
        if (c.cells >= 2) {
            EXPECT_EQ(PixelsOf(*fresh.m_cells[1]), ByteRun(9, 0x30));
        }
    }
    Load(whole);
    ASSERT_EQ(image.m_cells.size(), 3u);
    EXPECT_EQ(PixelsOf(*image.m_cells[2]), ByteRun(8, 0x50));
}

// Load appends to the cells already there.
TEST_F(BmLoad, LoadAppends) {
    Load(MainHeader(1, 1).U8(0x07).Build());
    Load(MainHeader(2, 1).U8s({0x08, 0x09}).Build());
    ASSERT_EQ(image.m_cells.size(), 2u);
    EXPECT_EQ(PixelsOf(*image.m_cells[0]), Bytes{0x07});
    EXPECT_EQ(PixelsOf(*image.m_cells[1]), (Bytes{0x08, 0x09}));
}

TEST_F(BmLoad, MissingFileOrDirectory) {
    struct Case {
        std::string path;
        FileError::Kind kind;
    };
    const Case cases[] = {
        {m_directory / "missing.bm", FileError::fileNotFound},
        {m_directory / ("no-such-folder" + std::string(1, pathSeparator) + "texture.bm"), FileError::badPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CBmImage fresh;
        const FileError error = FileErrorOf([&] { fresh.Load(c.path); });
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.fileName, c.path);
        EXPECT_NE(error.osError, -1);
        EXPECT_TRUE(fresh.m_cells.empty());
    }
}

}  // namespace
