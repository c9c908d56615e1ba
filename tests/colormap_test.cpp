// Jedi Knight CMP files read whole: which lengths are complete for which
// transparency flag, and that every field is taken as stored.
#include "formats/colormap.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t withoutTable = 17216;
constexpr std::size_t withTable = 82752;

std::uint8_t LightByte(std::size_t i) { return static_cast<std::uint8_t>(i * 13 + i / 256); }
std::uint8_t TableByte(std::size_t i) { return static_cast<std::uint8_t>(i * 5 + i / 256 * 3 + 1); }
std::uint8_t PaletteByte(std::size_t i) {
    if (i == 0) return 255;  // colour 0 red
    if (i == 1) return 63;   // colour 0 green
    return static_cast<std::uint8_t>(i * 11 + 7);
}

// A colormap file: header, palette, light levels, and the transparency table
// when withTransparency is set (independently of the flag stored).
Bytes CmpBytes(std::int32_t flag, bool withTransparency) {
    ByteBuilder bytes;
    bytes.Text("CMP").U8(0x14);
    bytes.I32(30);
    bytes.I32(flag);
    for (std::size_t i = 0; i < 52; ++i) bytes.U8(static_cast<std::uint8_t>(0x80 + i));
    for (std::size_t i = 0; i < 768; ++i) bytes.U8(PaletteByte(i));
    for (std::size_t i = 0; i < 64 * 256; ++i) bytes.U8(LightByte(i));
    if (withTransparency)
        for (std::size_t i = 0; i < 256 * 256; ++i) bytes.U8(TableByte(i));
    return bytes.Build();
}

class ColormapFile : public ::testing::Test {
protected:
    ColormapFile() : colormap(new CColormap) {
        // A sentinel, so that a table that is not read can be told apart.
        std::memset(colormap->m_transparencyTable, 0xCD, sizeof colormap->m_transparencyTable);
    }

    void Load(const Bytes& bytes) {
        WriteFileBytes(m_path, bytes);
        LoadColormap(m_path, *colormap);
    }

    // Loading these bytes must end with the reader's end-of-file error.
    void ExpectShortFile(const Bytes& bytes) {
        SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
        ExpectEndOfFile([&] { Load(bytes); });
    }

    void ExpectHeaderPaletteAndLightLevels(std::int32_t flag) const {
        EXPECT_EQ(Bytes(colormap->m_magic, colormap->m_magic + 4), (Bytes{'C', 'M', 'P', 0x14}));
        EXPECT_EQ(colormap->m_nVersion, 30);
        EXPECT_EQ(colormap->m_nTransparency, flag);
        for (std::size_t i = 0; i < 52; ++i)
            ASSERT_EQ(colormap->m_reserved[i], static_cast<std::uint8_t>(0x80 + i)) << i;
        for (std::size_t i = 0; i < 768; ++i) ASSERT_EQ(colormap->m_palette[i], PaletteByte(i)) << i;
        for (std::size_t i = 0; i < 64 * 256; ++i)
            ASSERT_EQ(colormap->m_lightLevels[i / 256][i % 256], LightByte(i)) << i;
    }

    bool TableUntouched() const {
        for (std::size_t i = 0; i < 256 * 256; ++i)
            if (colormap->m_transparencyTable[i / 256][i % 256] != 0xCD) return false;
        return true;
    }

    TempDirectory m_directory;
    std::string m_path = m_directory / "dflt.cmp";
    std::unique_ptr<CColormap> colormap;
};

TEST_F(ColormapFile, WithoutTransparencyTable) {
    const Bytes file = CmpBytes(0, false);
    ASSERT_EQ(file.size(), withoutTable);
    Load(file);
    ExpectHeaderPaletteAndLightLevels(0);
    EXPECT_TRUE(TableUntouched());
}

// With the flag 0 the table's bytes, even when present, are not read.
TEST_F(ColormapFile, FlagZeroIgnoresAFollowingTable) {
    Load(CmpBytes(0, true));
    ExpectHeaderPaletteAndLightLevels(0);
    EXPECT_TRUE(TableUntouched());
}

// Any non-zero flag means the table follows.
TEST_F(ColormapFile, WithTransparencyTable) {
    for (const std::int32_t flag : {1, 2, -1, INT32_MIN}) {
        SCOPED_TRACE(flag);
        const Bytes file = CmpBytes(flag, true);
        ASSERT_EQ(file.size(), withTable);
        Load(file);
        ExpectHeaderPaletteAndLightLevels(flag);
        for (std::size_t i = 0; i < 256 * 256; ++i)
            ASSERT_EQ(colormap->m_transparencyTable[i / 256][i % 256], TableByte(i)) << i;
    }
}

TEST_F(ColormapFile, BytesAfterTheLastFieldAreIgnored) {
    Load(ByteBuilder().Append(CmpBytes(1, true)).Repeat(1000, 0xEE).Build());
    ExpectHeaderPaletteAndLightLevels(1);
    EXPECT_EQ(colormap->m_transparencyTable[255][255], TableByte(256 * 256 - 1));
}

// The palette comes as stored, 8 bits each, with no scaling.
TEST_F(ColormapFile, PaletteAsStored) {
    Load(CmpBytes(0, false));
    EXPECT_EQ(colormap->m_palette[0], 255);
    EXPECT_EQ(colormap->m_palette[1], 63);
    EXPECT_EQ(colormap->m_palette[767], PaletteByte(767));
}

// The palette a run matches to: each entry three stored bytes, unscaled.
TEST_F(ColormapFile, LoadColormapPaletteTakesTheTriplesAsStored) {
    WriteFileBytes(m_path, CmpBytes(1, true));
    const RgbPalette palette = LoadColormapPalette(m_path);
    for (std::size_t i = 0; i < 256; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(palette[i].red, PaletteByte(3 * i));
        EXPECT_EQ(palette[i].green, PaletteByte(3 * i + 1));
        EXPECT_EQ(palette[i].blue, PaletteByte(3 * i + 2));
    }
    // A file that ends inside the palette gives no palette.
    const Bytes whole = CmpBytes(0, false);
    WriteFileBytes(m_path, Bytes(whole.begin(), whole.begin() + 800));
    ExpectEndOfFile([&] { LoadColormapPalette(m_path); });
}

TEST_F(ColormapFile, ShortFiles) {
    struct Case {
        const char* what;
        std::int32_t flag;
        std::size_t size;
    };
    const Case cases[] = {
        {"empty", 0, 0},
        {"in the signature", 0, 3},
        {"in the flag", 0, 10},
        {"in the palette", 0, 500},
        {"one byte short of the light levels", 0, withoutTable - 1},
        {"flag 1 without the table", 1, withoutTable},
        {"flag -1 without the table", -1, withoutTable},
        {"one byte short of the table", 2, withTable - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes full = CmpBytes(c.flag, true);
        ExpectShortFile(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.size)));
    }
}

// The fields read before the file ran out stay in the record.
TEST_F(ColormapFile, FieldsBeforeTheEndStay) {
    ExpectShortFile(CmpBytes(1, false));
    ExpectHeaderPaletteAndLightLevels(1);
}

TEST_F(ColormapFile, MissingFileNamesThePath) {
    const std::string path = m_directory / "missing.cmp";
    const FileError error = FileErrorOf([&] { LoadColormap(path, *colormap); });
    EXPECT_EQ(error.kind, FileError::fileNotFound);
    EXPECT_EQ(error.fileName, path);
    EXPECT_EQ(error.MessageText(), path + " was not found.");
}

}  // namespace
