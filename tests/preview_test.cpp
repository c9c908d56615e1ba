// The preview: display colours from a palette file, and the drawing of an
// image's cells pixel by pixel through the observer.
#include "core/preview.h"
#include "formats/bm_image.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// 6-bit to 8-bit in integers: (255 v + 31) / 63, wrapping at 256.
std::uint32_t Expand(std::uint32_t v) { return ((255 * v + 31) / 63) % 256; }

// A palette file whose entry i is the given components.
Bytes PaletteFile(const std::function<void(int, std::uint8_t&, std::uint8_t&, std::uint8_t&)>& entry) {
    ByteBuilder file;
    for (int i = 0; i < 256; ++i) {
        std::uint8_t red = 0, green = 0, blue = 0;
        entry(i, red, green, blue);
        file.U8(red).U8(green).U8(blue);
    }
    return file.Build();
}

TEST(CreateViewPaletteTest, PacksExpandedComponentsAsBlueGreenRed) {
    struct Entry {
        std::uint8_t red, green, blue;
        std::uint32_t expected;
    };
    const Entry entries[] = {
        {63, 63, 63, 0x00FFFFFF}, {0, 0, 0, 0x00000000}, {63, 0, 0, 0x000000FF},
        {0, 63, 0, 0x0000FF00},   {0, 0, 63, 0x00FF0000}, {1, 31, 32, 0x00827D04},
        {62, 0, 0, 0x000000FB},   // 251
        {64, 64, 64, 0x00030303},  // 64 wraps to 3 in every channel
        {0, 64, 0, 0x00000300},    // ...without carrying into its neighbour
        {255, 0, 255, 0x00080008}, // 1032 % 256
    };
    const int count = sizeof entries / sizeof entries[0];

    TempDirectory directory;
    // Bytes after the first 768 are not part of the palette.
    WriteFileBytes(directory / "game.pal",
                   ByteBuilder()
                       .Append(PaletteFile([&](int i, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
                           if (i < count) {
                               r = entries[i].red;
                               g = entries[i].green;
                               b = entries[i].blue;
                           } else {
                               r = g = b = 5;
                           }
                       }))
                       .Repeat(100, 63)
                       .Build());

    const ViewPalette palette = CreateViewPalette(directory / "game.pal");
    for (int i = 0; i < count; ++i) EXPECT_EQ(palette[i], entries[i].expected) << "entry " << i;
    for (int i = count; i < 256; ++i) EXPECT_EQ(palette[i], 0x00141414u) << "entry " << i;  // 5 gives 20
}

TEST(CreateViewPaletteTest, EveryComponentValueInEveryChannel) {
    TempDirectory directory;
    WriteFileBytes(directory / "all.pal",
                   PaletteFile([](int i, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
                       r = static_cast<std::uint8_t>(i);
                       g = static_cast<std::uint8_t>(i + 85);
                       b = static_cast<std::uint8_t>(i + 170);
                   }));
    const ViewPalette palette = CreateViewPalette(directory / "all.pal");
    for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t expected =
            Expand(i) + Expand((i + 85) % 256) * 256 + Expand((i + 170) % 256) * 65536;
        EXPECT_EQ(palette[i], expected) << "entry " << i;
    }
}

TEST(CreateViewPaletteTest, PassesOnTheFileErrorsOfThePaletteFile) {
    TempDirectory directory;
    try {
        CreateViewPalette(directory / "missing.pal");
        FAIL() << "a missing palette file was read";
    } catch (const FileError& error) {
        EXPECT_EQ(error.kind, FileError::fileNotFound);
        EXPECT_EQ(error.fileName, directory / "missing.pal");
    }

    WriteFileBytes(directory / "short.pal", ByteBuilder().Repeat(767, 10).Build());
    try {
        CreateViewPalette(directory / "short.pal");
        FAIL() << "a palette file of 767 bytes was accepted";
    } catch (const FileError& error) {
        EXPECT_EQ(error.kind, FileError::endOfFile);
        EXPECT_EQ(error.osError, -1);
        EXPECT_EQ(error.fileName, "");
    }
}

// --- Drawing -------------------------------------------------------------------

std::string Pixel(int x, int y, std::uint32_t colour) {
    char text[64];
    std::snprintf(text, sizeof text, "pixel %d %d 0x%08x", x, y, static_cast<unsigned>(colour));
    return text;
}

// A palette in which every entry is recognisable: 0x00A0B0 followed by the index.
ViewPalette TestPalette() {
    ViewPalette palette{};
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = 0x00A0B000u + i;
    return palette;
}

// A width x height picture in storage order (column by column from the left,
// each column from the bottom row up), the byte of column x, r rows above the
// bottom being value(x, r).
Bytes StoredPicture(int width, int height, const std::function<std::uint8_t(int, int)>& value) {
    Bytes pixels;
    for (int x = 0; x < width; ++x)
        for (int r = 0; r < height; ++r) pixels.push_back(value(x, r));
    return pixels;
}

// The pixel calls for one cell: columns 0..214 from the left, each from its
// lowest row within 0..180 upwards; row y from the top is r = height - 1 - y
// rows above the bottom, stored at x * height + r.
std::vector<std::string> ExpectedPixels(int width, int height, const Bytes& pixels, const ViewPalette& palette) {
    std::vector<std::string> calls;
    for (int x = 0; x < width && x <= 214; ++x) {
        for (int y = height - 1; y >= 0; --y) {
            if (y > 180) continue;
            calls.push_back(Pixel(x, y, palette[pixels[x * height + (height - 1 - y)]]));
        }
    }
    return calls;
}

TEST(DrawPreviewTest, ColumnStoredBottomUpIsDrawnUpright) {
    // Column 0 holds 10, 11, 12, 13 from the bottom; column 1 holds 20..23.
    CBmImage image;
    image.m_cells.push_back(MakeCell(2, 4, {10, 11, 12, 13, 20, 21, 22, 23}));
    const ViewPalette palette = TestPalette();
    RecordingObserver observer;
    DrawPreview(image, palette, observer);

    const std::vector<std::string> expected = {
        "begin",
        "pixel 0 3 0x00a0b00a", "pixel 0 2 0x00a0b00b", "pixel 0 1 0x00a0b00c", "pixel 0 0 0x00a0b00d",
        "pixel 1 3 0x00a0b014", "pixel 1 2 0x00a0b015", "pixel 1 1 0x00a0b016", "pixel 1 0 0x00a0b017",
        "end",
    };
    EXPECT_EQ(observer.calls, expected);
}

TEST(DrawPreviewTest, ClipsEachCellTo215ColumnsAnd181Rows) {
    struct Size {
        int width, height;
        std::size_t pixelCount;
    };
    // Sizes on both sides of the clip; a tall narrow cell shows that the
    // byte index uses the full height even where rows are clipped.
    const Size sizes[] = {
        {1, 1, 1},      {64, 64, 4096},    {215, 181, 38915}, {216, 182, 38915},
        {256, 256, 38915}, {3, 300, 543}, {300, 2, 430},   {1, 181, 181},
    };
    const ViewPalette palette = TestPalette();
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Bytes pixels = StoredPicture(size.width, size.height, [](int x, int r) {
            return static_cast<std::uint8_t>(x * 3 + r * 5);
        });
        CBmImage image;
        image.m_cells.push_back(MakeCell(static_cast<std::int16_t>(size.width),
                                         static_cast<std::int16_t>(size.height), pixels));
        RecordingObserver observer;
        DrawPreview(image, palette, observer);

        ASSERT_GE(observer.calls.size(), 2u);
        EXPECT_EQ(observer.calls.front(), "begin");
        EXPECT_EQ(observer.calls.back(), "end");
        const std::vector<std::string> drawn(observer.calls.begin() + 1, observer.calls.end() - 1);
        EXPECT_EQ(drawn.size(), size.pixelCount);
        EXPECT_EQ(drawn, ExpectedPixels(size.width, size.height, pixels, palette));
    }
}

TEST(DrawPreviewTest, ClippedPictureCoversExactlyTheTopLeftArea) {
    const Bytes pixels = StoredPicture(256, 256, [](int, int) { return std::uint8_t{1}; });
    CBmImage image;
    image.m_cells.push_back(MakeCell(256, 256, pixels));
    RecordingObserver observer;
    DrawPreview(image, TestPalette(), observer);

    int count = 0, maxX = -1, maxY = -1, minX = 1000, minY = 1000;
    for (const std::string& call : observer.calls) {
        int x = 0, y = 0;
        unsigned colour = 0;
        if (std::sscanf(call.c_str(), "pixel %d %d %x", &x, &y, &colour) != 3) continue;
        ++count;
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
    }
    EXPECT_EQ(count, 215 * 181);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxX, 214);
    EXPECT_EQ(maxY, 180);
    // The first pixel drawn is the lowest drawn row of the first column.
    ASSERT_GE(observer.calls.size(), 2u);
    EXPECT_EQ(observer.calls[1], Pixel(0, 180, 0x00A0B001));
}

TEST(DrawPreviewTest, CellsAreDrawnInListOrderBetweenOneBeginAndEnd) {
    CBmImage image;
    image.m_cells.push_back(MakeCell(2, 2, {1, 2, 3, 4}));
    image.m_cells.push_back(MakeCell(1, 3, {5, 6, 7}));
    image.m_cells.push_back(MakeCell(2, 1, {8, 9}));
    RecordingObserver observer;
    DrawPreview(image, TestPalette(), observer);

    const std::vector<std::string> expected = {
        "begin",
        // 2 x 2: column 0 holds 1 (bottom), 2 (top); column 1 holds 3, 4.
        "pixel 0 1 0x00a0b001", "pixel 0 0 0x00a0b002", "pixel 1 1 0x00a0b003", "pixel 1 0 0x00a0b004",
        // 1 x 3 over it from the same corner.
        "pixel 0 2 0x00a0b005", "pixel 0 1 0x00a0b006", "pixel 0 0 0x00a0b007",
        // 2 x 1 last, on top.
        "pixel 0 0 0x00a0b008", "pixel 1 0 0x00a0b009",
        "end",
    };
    EXPECT_EQ(observer.calls, expected);
}

TEST(DrawPreviewTest, CellsWithoutPositiveSidesDrawNothing) {
    CBmImage image;
    image.m_cells.push_back(MakeCell(0, 5, {1, 1, 1, 1, 1}));
    image.m_cells.push_back(MakeCell(5, 0, {2, 2, 2, 2, 2}));
    image.m_cells.push_back(MakeCell(-3, 4, Bytes(12, 3)));
    image.m_cells.push_back(MakeCell(4, -3, Bytes(12, 4)));
    // Both negative: their product is positive, but there is no column to draw.
    image.m_cells.push_back(MakeCell(-2, -2, Bytes(4, 5)));
    RecordingObserver observer;
    DrawPreview(image, TestPalette(), observer);
    EXPECT_EQ(observer.calls, (std::vector<std::string>{"begin", "end"}));

    // Between such cells, an ordinary one is drawn as usual.
    image.m_cells.insert(image.m_cells.begin() + 2, MakeCell(1, 2, {6, 7}));
    RecordingObserver second;
    DrawPreview(image, TestPalette(), second);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"begin", "pixel 0 1 0x00a0b006",
                                                      "pixel 0 0 0x00a0b007", "end"}));
}

TEST(DrawPreviewTest, ImageWithoutCellsCallsNothing) {
    CBmImage image;
    RecordingObserver observer;
    DrawPreview(image, TestPalette(), observer);
    EXPECT_TRUE(observer.calls.empty());
}

TEST(DrawPreviewTest, DrawsFromTheLoadedFileInItsViewColours) {
    // A 2 x 3 single BM file end to end: palette file, loading, drawing.
    TempDirectory directory;
    WriteFileBytes(directory / "game.pal",
                   PaletteFile([](int i, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
                       r = static_cast<std::uint8_t>(i % 64);
                       g = static_cast<std::uint8_t>(i / 64);
                       b = 63;
                   }));
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(2).I16(3).I16(0).I16(0).U8(0).U8(0).U16(0).U32(6).Repeat(12, 0);
    bm.U8s({1, 2, 3, 62, 63, 64});  // column 0 bottom-up: 1, 2, 3; column 1: 62, 63, 64
    WriteFileBytes(directory / "tile.bm", bm.Build());

    const ViewPalette palette = CreateViewPalette(directory / "game.pal");
    CBmImage image;
    image.Load(directory / "tile.bm");
    RecordingObserver observer;
    DrawPreview(image, palette, observer);

    const auto colour = [](std::uint32_t i) { return Expand(i % 64) + Expand(i / 64) * 256 + 0x00FF0000u; };
    const std::vector<std::string> expected = {
        "begin",
        Pixel(0, 2, colour(1)),  Pixel(0, 1, colour(2)),  Pixel(0, 0, colour(3)),
        Pixel(1, 2, colour(62)), Pixel(1, 1, colour(63)), Pixel(1, 0, colour(64)),
        "end",
    };
    EXPECT_EQ(observer.calls, expected);
}

}  // namespace
