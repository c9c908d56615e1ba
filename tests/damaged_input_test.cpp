// Deterministic damage: every byte of small valid BM, PAL and CMP files set
// to 0x00 and 0xFF and flipped bit by bit, and every truncation. Each damaged
// file must either load, preview, re-map and write, or end with a FileError or
// OutOfMemory; nothing may crash or read out of bounds (run it under a
// sanitizer to see the latter).
#include "core/colour_matching.h"
#include "core/palette_types.h"
#include "core/preview.h"
#include "core/run_observer.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "io/file_error.h"
#include "io/out_of_memory.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class CountingObserver : public RunObserver {
public:
    void BeginPreview() override { ++begins; }
    void PlotPreviewPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) override {
        EXPECT_TRUE(x >= 0 && x < 215 && y >= 0 && y < 181) << x << "," << y;
        checksum += colour;
    }
    void EndPreview() override { ++ends; }
    int begins = 0, ends = 0;
    std::uint64_t checksum = 0;
};

// A multiple BM: three 3 x 2 pictures, the middle one claiming fewer bytes.
Bytes ValidMultipleBm() {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(1).I16(40).I16(-2).I16(3).U8(0x36).U8(0).U16(0).U32(40).Repeat(12, 0);
    bm.U8(5).U8(2).U32(12).U32(46).U32(76);
    const std::uint32_t sizes[] = {6, 2, 6};
    for (std::uint32_t size : sizes) {
        bm.I16(3).I16(2).I16(3).I16(2).U32(size).Repeat(16, 0);
        for (std::uint32_t i = 0; i < size; ++i) bm.U8(static_cast<std::uint8_t>(i * 40 + 1));
    }
    return bm.Build();
}

// A single BM of 4 x 3 pixels.
Bytes ValidSingleBm() {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(4).I16(3).I16(4).I16(3).U8(0x36).U8(2).U16(0).U32(12).Repeat(12, 0);
    for (int i = 0; i < 12; ++i) bm.U8(static_cast<std::uint8_t>(250 - i));
    return bm.Build();
}

// Every damaged variant of `valid`: each byte 0x00, 0xFF and each bit flipped,
// then every prefix.
void ForEachDamagedVariant(const Bytes& valid, const std::function<void(const Bytes&)>& check) {
    for (std::size_t i = 0; i < valid.size(); ++i) {
        Bytes damaged = valid;
        for (const std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}}) {
            damaged[i] = value;
            check(damaged);
        }
        for (int bit = 0; bit < 8; ++bit) {
            damaged[i] = static_cast<std::uint8_t>(valid[i] ^ (1u << bit));
            check(damaged);
        }
    }
    for (std::size_t length = 0; length < valid.size(); ++length)
        check(Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length)));
}

// Loads, draws, re-maps and writes one BM; returns whether it loaded.
bool ConvertOrFail(const TempDirectory& folder, const Bytes& bytes) {
    WriteFileBytes(folder / "in.bm", bytes);
    auto image = std::make_unique<CBmImage>();
    try {
        image->Load(folder / "in.bm");
    } catch (const FileError& error) {
        EXPECT_EQ(error.kind, FileError::endOfFile);
        return false;
    } catch (const OutOfMemory&) {
        return false;
    }
    ViewPalette view{};
    for (int i = 0; i < 256; ++i) view[i] = static_cast<std::uint32_t>(i);
    CountingObserver observer;
    DrawPreview(*image, view, observer);
    EXPECT_EQ(observer.begins, image->m_cells.empty() ? 0 : 1);
    EXPECT_EQ(observer.ends, observer.begins);
    ConversionTable table{};
    for (int i = 0; i < 256; ++i) table[i] = 255 - i;
    RemapColours(*image, table);
    image->WriteMat(folder / "out.mat", 3);
    EXPECT_GE(ReadFileBytes(folder / "out.mat").size(), 76u);
    return true;
}

TEST(DamagedInputTest, EveryDamagedBmLoadsOrEndsWithItsError) {
    TempDirectory folder;
    for (const Bytes& valid : {ValidMultipleBm(), ValidSingleBm()}) {
        ASSERT_TRUE(ConvertOrFail(folder, valid)) << "the undamaged file must convert";
        int loaded = 0, failed = 0;
        ForEachDamagedVariant(valid, [&](const Bytes& damaged) {
            (ConvertOrFail(folder, damaged) ? loaded : failed)++;
        });
        // Both outcomes occur: the damage reaches sizes and counts, not only pixels.
        EXPECT_GT(loaded, 0);
        EXPECT_GT(failed, 0);
    }
}

TEST(DamagedInputTest, ShortPalettesAndColormapsEndWithEndOfFile) {
    TempDirectory folder;
    const std::string path = folder / "file";
    for (std::size_t length : {0u, 1u, 383u, 767u}) {
        WriteFileBytes(path, Bytes(length, 0x3F));
        ExpectEndOfFile([&] {
            RgbPalette palette{};
            LoadDarkForcesPalette(path, palette);
        });
        ExpectEndOfFile([&] { CBmImage().LoadPalette(path); });
    }
    // Any flag value is honoured: a non-zero one needs the 65536-byte table.
    for (const std::int32_t flag : {0, 1, -1}) {
        for (std::size_t length : {0u, 8u, 63u, 831u, 17215u}) {
            Bytes cmp(length, 0);
            for (std::size_t i = 8; i < 12 && i < length; ++i)
                cmp[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(flag) >> (8 * (i - 8)));
            WriteFileBytes(path, cmp);
            ExpectEndOfFile([&] {
                auto colormap = std::make_unique<CColormap>();
                LoadColormap(path, *colormap);
            });
        }
    }
}

}  // namespace
