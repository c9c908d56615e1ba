// Dark Forces PAL files: the unchanged read into an image's palette buffer,
// the read scaled to 8 bits, and the 6-to-8-bit scaling itself.
#include "formats/bm_image.h"
#include "formats/dark_forces_palette.h"
#include "formats/rgb_palette.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

// v * 255 / 63 rounded to the nearest integer (no input falls halfway),
// wrapped to 8 bits.
std::uint8_t Scaled(unsigned v) { return static_cast<std::uint8_t>((255 * v + 31) / 63 % 256); }

// Covers all 256 byte values rather than only the 64 that six bits can hold, since a palette file
// stores whole bytes and nothing stops it from holding 64 or more.
TEST(ExpandSixBit, EveryByteValue) {
    // The counter is wider than a byte on purpose: a std::uint8_t would wrap from 255 to 0 and the
    // loop would never end.
    for (unsigned v = 0; v < 256; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(ExpandSixBit(static_cast<std::uint8_t>(v)), Scaled(v));
    }
}

TEST(ExpandSixBit, KnownValues) {
    // Written-out results check the scaling without relying on the formula in Scaled. For 64, (255
    // * 64 + 31) / 63 is 259, which wraps to 3; for 255 it is 1032, which wraps to 8.
    const unsigned cases[][2] = {{0, 0},     {1, 4},   {2, 8},   {11, 45}, {32, 130}, {62, 251},
                                 {63, 255}, {64, 3},  {65, 7},  {255, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(ExpandSixBit(static_cast<std::uint8_t>(c[0])), c[1]);
    }
}

// 768 bytes where colour i is (i % 64, (i + 21) % 64, (i * 5) % 64), with a
// few chosen entries: colour 5 is 0, 32, 63 and colour 200 is 64, 255, 11.
Bytes PaletteBytes() {
    ByteBuilder bytes;
    for (unsigned i = 0; i < 256; ++i) {
        // The components 64 and 255 of colour 200 lie beyond six bits, so they show the two reads
        // apart: the unchanged read keeps them, the scaled read turns them into 3 and 8.
        if (i == 5)
            bytes.U8s({0, 32, 63});
        else if (i == 200)
            bytes.U8s({64, 255, 11});
        else
            bytes.U8(static_cast<std::uint8_t>(i % 64))
                .U8(static_cast<std::uint8_t>((i + 21) % 64))
                .U8(static_cast<std::uint8_t>(i * 5 % 64));
    }
    return bytes.Build();
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// directory and no palette file in it.
class PaletteFile : public ::testing::Test {
protected:
    // Returns the path so that writing and loading fit in one expression.
    std::string Put(const Bytes& bytes) {
        WriteFileBytes(m_path, bytes);
        return m_path;
    }

    // Both reads of the file must give the stored bytes and their scaled values.
    void ExpectBothReads(const Bytes& file, const Bytes& stored) {
        // The file and the expected bytes are separate arguments because the file may be longer
        // than a palette; stored must hold at least 768 bytes, as the loop below reads up to index
        // 3 * 255 + 2 = 767.
        Put(file);
        CBmImage image;
        image.LoadPalette(m_path);
        EXPECT_EQ(Bytes(image.m_palette, image.m_palette + 768), stored);

        RgbPalette palette;
        LoadDarkForcesPalette(m_path, palette);
        for (unsigned i = 0; i < 256; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(palette[i].red, Scaled(stored[3 * i]));
            EXPECT_EQ(palette[i].green, Scaled(stored[3 * i + 1]));
            EXPECT_EQ(palette[i].blue, Scaled(stored[3 * i + 2]));
        }
    }

    // Must stay declared before m_path, whose initializer uses it: members are initialized in
    // order of declaration.
    TempDirectory m_directory;
    std::string m_path = m_directory / "secbase.pal";
};

TEST_F(PaletteFile, ExactlyOnePalette) { ExpectBothReads(PaletteBytes(), PaletteBytes()); }

TEST_F(PaletteFile, BytesAfterThePaletteAreIgnored) {
    // The fillers make files of 1000 and 9768 bytes, and the expected result stays the first 768.
    ExpectBothReads(ByteBuilder().Append(PaletteBytes()).Repeat(232, 0xFF).Build(), PaletteBytes());
    ExpectBothReads(ByteBuilder().Append(PaletteBytes()).Repeat(9000, 0x3F).Build(), PaletteBytes());
}

TEST_F(PaletteFile, ChosenComponents) {
    Put(PaletteBytes());
    CBmImage image;
    image.LoadPalette(m_path);
    // Colour i starts at byte 3 * i, so colour 5 is bytes 15 to 17 and colour 200 is bytes 600 to
    // 602.
    EXPECT_EQ(Bytes(image.m_palette + 15, image.m_palette + 18), (Bytes{0, 32, 63}));
    EXPECT_EQ(Bytes(image.m_palette + 600, image.m_palette + 603), (Bytes{64, 255, 11}));

    RgbPalette palette;
    LoadDarkForcesPalette(m_path, palette);
    EXPECT_EQ(palette[5].red, 0);
    EXPECT_EQ(palette[5].green, 130);
    EXPECT_EQ(palette[5].blue, 255);
    EXPECT_EQ(palette[200].red, 3);
    EXPECT_EQ(palette[200].green, 8);
    EXPECT_EQ(palette[200].blue, 45);
}

// The palette read touches nothing of the image but its palette buffer.
TEST_F(PaletteFile, LoadPaletteLeavesTheRestOfTheImage) {
    CBmImage image;
    image.m_nWidth = 3;
    image.m_nHeight = -4;
    image.m_nAuxY = 9;
    image.m_nDataSize = 77;
    image.m_magic[0] = 'B';
    image.m_reserved[11] = 0x5C;
    auto cell = std::make_unique<CImageCell>();
    cell->m_nWidth = 2;
    cell->m_nHeight = 1;
    cell->AllocatePixels(2);
    cell->m_pPixels[0] = 0xD1;
    cell->m_pPixels[1] = 0xD2;
    // The image owns the cell from here on and the local pointer is null, so the checks below go
    // through m_cells.
    image.m_cells.push_back(std::move(cell));

    image.LoadPalette(Put(PaletteBytes()));

    EXPECT_EQ(image.m_nWidth, 3);
    EXPECT_EQ(image.m_nHeight, -4);
    EXPECT_EQ(image.m_nAuxY, 9);
    EXPECT_EQ(image.m_nDataSize, 77u);
    EXPECT_EQ(image.m_magic[0], 'B');
    EXPECT_EQ(image.m_reserved[11], 0x5C);
    // Stops the test on a wrong size, since the lines below index the first cell.
    ASSERT_EQ(image.m_cells.size(), 1u);
    EXPECT_EQ(image.m_cells[0]->m_nWidth, 2);
    EXPECT_EQ(image.m_cells[0]->m_pPixels[0], 0xD1);
    EXPECT_EQ(image.m_cells[0]->m_pPixels[1], 0xD2);
    EXPECT_EQ(Bytes(image.m_palette, image.m_palette + 768), PaletteBytes());
}

TEST_F(PaletteFile, ShortFileEndsBothReads) {
    const Bytes full = PaletteBytes();
    // An empty file, part of a colour, one whole colour, and a palette lacking only its last byte.
    for (const std::size_t size : {0u, 1u, 3u, 767u}) {
        SCOPED_TRACE(size);
        Put(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size)));
        // Each read builds its own target, so nothing carries over from one read or size to the
        // next.
        const std::function<void()> reads[] = {
            [&] {
                CBmImage image;
                image.LoadPalette(m_path);
            },
            [&] {
                RgbPalette palette;
                LoadDarkForcesPalette(m_path, palette);
            },
        };
        for (const auto& read : reads) {
            ExpectEndOfFile(read);
        }
    }
}

TEST_F(PaletteFile, MissingFileNamesThePath) {
    const std::string path = m_directory / "missing.pal";
    const FileError imageError = FileErrorOf([&] { CBmImage().LoadPalette(path); });
    EXPECT_EQ(imageError.kind, FileError::fileNotFound);
    EXPECT_EQ(imageError.fileName, path);
    const FileError paletteError = FileErrorOf([&] {
        RgbPalette palette;
        LoadDarkForcesPalette(path, palette);
    });
    EXPECT_EQ(paletteError.kind, FileError::fileNotFound);
    EXPECT_EQ(paletteError.fileName, path);
}

}  // namespace
