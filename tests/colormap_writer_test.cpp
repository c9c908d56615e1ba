// Jedi Knight CMP files written: the header every written file has, the
// record's palette and tables in their places, the transparency table only
// with the flag, and a round trip through the reader.
#include "formats/colormap.h"
#include "formats/colormap_writer.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A record whose every byte says where it is, and whose header fields hold
// what a written file must not copy.
std::unique_ptr<CColormap> PatternedColormap(std::int32_t flag) {
    auto colormap = std::make_unique<CColormap>();
    std::memcpy(colormap->m_magic, "XYZW", 4);
    colormap->m_nVersion = 99;
    colormap->m_nTransparency = flag;
    std::memset(colormap->m_reserved, 0xEE, sizeof colormap->m_reserved);
    for (std::size_t i = 0; i < 768; ++i) colormap->m_palette[i] = static_cast<std::uint8_t>(i * 11 + 7);
    for (std::size_t i = 0; i < 64 * 256; ++i) (&colormap->m_lightLevels[0][0])[i] = static_cast<std::uint8_t>(i * 13 + i / 256);
    for (std::size_t i = 0; i < 256 * 256; ++i)
        (&colormap->m_transparencyTable[0][0])[i] = static_cast<std::uint8_t>(i * 5 + i / 256 * 3 + 1);
    return colormap;
}

// The bytes the file must hold for that record.
Bytes ExpectedBytes(const CColormap& colormap, bool withTable) {
    ByteBuilder bytes;
    bytes.Text("CMP ").I32(30).I32(withTable ? 1 : 0).Repeat(52, 0);
    for (const std::uint8_t b : colormap.m_palette) bytes.U8(b);
    for (const auto& table : colormap.m_lightLevels)
        for (const std::uint8_t b : table) bytes.U8(b);
    if (withTable)
        for (const auto& row : colormap.m_transparencyTable)
            for (const std::uint8_t b : row) bytes.U8(b);
    return bytes.Build();
}

class ColormapWriting : public ::testing::Test {
protected:
    TempDirectory m_directory;
    const std::string m_path = m_directory / "out.cmp";
};

TEST_F(ColormapWriting, BytesForEitherFlag) {
    // Any non-zero flag writes the table and stores 1.
    const struct {
        std::int32_t flag;
        bool withTable;
        std::size_t size;
    } cases[] = {{0, false, 17216}, {1, true, 82752}, {-7, true, 82752}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        const auto colormap = PatternedColormap(c.flag);
        SaveColormap(m_path, *colormap);
        const Bytes written = ReadFileBytes(m_path);
        ASSERT_EQ(written.size(), c.size);
        EXPECT_EQ(written, ExpectedBytes(*colormap, c.withTable));
    }
}

TEST_F(ColormapWriting, RoundTripThroughTheReader) {
    const auto written = PatternedColormap(1);
    SaveColormap(m_path, *written);
    auto read = std::make_unique<CColormap>();
    LoadColormap(m_path, *read);
    EXPECT_EQ(std::memcmp(read->m_magic, "CMP ", 4), 0);
    EXPECT_EQ(read->m_nVersion, 30);
    EXPECT_EQ(read->m_nTransparency, 1);
    for (const std::uint8_t b : read->m_reserved) ASSERT_EQ(b, 0);
    EXPECT_EQ(std::memcmp(read->m_palette, written->m_palette, sizeof read->m_palette), 0);
    EXPECT_EQ(std::memcmp(read->m_lightLevels, written->m_lightLevels, sizeof read->m_lightLevels), 0);
    EXPECT_EQ(std::memcmp(read->m_transparencyTable, written->m_transparencyTable, sizeof read->m_transparencyTable), 0);
}

TEST_F(ColormapWriting, ReplacesAnEarlierFileAndLeavesNothingElse) {
    WriteFileBytes(m_path, {1, 2, 3});
    SaveColormap(m_path, *PatternedColormap(0));
    EXPECT_EQ(ReadFileBytes(m_path).size(), 17216u);
    EXPECT_EQ(DirectoryEntries(m_directory.Path()), std::vector<std::string>{"out.cmp"});
}

TEST_F(ColormapWriting, UnwritablePlaceNamesTheFile) {
    const std::string path = m_directory / ("missing" + std::string(1, pathSeparator) + "out.cmp");
    const FileError error = FileErrorOf([&] { SaveColormap(path, *PatternedColormap(0)); });
    EXPECT_NE(error.kind, FileError::none);
    EXPECT_NE(error.MessageText().find("out.cmp"), std::string::npos) << error.MessageText();
    EXPECT_TRUE(DirectoryEntries(m_directory.Path()).empty());
}

}  // namespace
