// Dark Forces CMP files: 32 tables of 256 indices, then a 128-byte headlight
// ramp; which lengths are read, which are whole, what a short file gets, and
// how such a file, which has no signature, is told from the other kinds.
#include "formats/dark_forces_colormap.h"
#include "formats/file_kind.h"
#include "io/file.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

std::uint8_t TableByte(std::size_t table, std::size_t c) { return static_cast<std::uint8_t>(table * 7 + c); }
std::uint8_t RampByte(std::size_t i) { return static_cast<std::uint8_t>(200 - i); }

// The tables, then `rampBytes` bytes of ramp (more than 128: what follows).
Bytes DarkForcesCmpBytes(std::size_t rampBytes) {
    ByteBuilder bytes;
    for (std::size_t table = 0; table < 32; ++table)
        for (std::size_t c = 0; c < 256; ++c) bytes.U8(TableByte(table, c));
    for (std::size_t i = 0; i < rampBytes; ++i) bytes.U8(RampByte(i));
    return bytes.Build();
}

class DarkForcesColormapFile : public ::testing::Test {
protected:
    std::unique_ptr<CDarkForcesColormap> Load(const Bytes& bytes) {
        WriteFileBytes(m_path, bytes);
        auto colormap = std::make_unique<CDarkForcesColormap>();
        LoadDarkForcesColormap(m_path, *colormap);
        return colormap;
    }

    TempDirectory m_directory;
    const std::string m_path = m_directory / "secbase.cmp";
};

TEST_F(DarkForcesColormapFile, LengthsThatAreRead) {
    const struct {
        std::size_t rampBytes;
        bool whole;
    } cases[] = {{128, true}, {0, false}, {5, false}, {127, false}, {129, false}, {1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(8192 + c.rampBytes);
        const auto colormap = Load(DarkForcesCmpBytes(c.rampBytes));
        EXPECT_EQ(colormap->m_bWholeLength, c.whole);
        for (std::size_t table = 0; table < 32; ++table)
            for (std::size_t i = 0; i < 256; ++i) ASSERT_EQ(colormap->m_lightLevels[table][i], TableByte(table, i));
        for (std::size_t i = 0; i < 128; ++i)
            ASSERT_EQ(colormap->m_headlight[i], i < c.rampBytes ? RampByte(i) : 0) << i;
    }
}

// The reader names no file at the end of one, as every reader of an opened
// file: the caller holds the file in hand (the command's error names it).
TEST_F(DarkForcesColormapFile, ShortFilesAreRefused) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{8191}}) {
        SCOPED_TRACE(size);
        Bytes bytes = DarkForcesCmpBytes(0);
        bytes.resize(size);
        const FileError error = FileErrorOf([&] { Load(bytes); });
        EXPECT_EQ(error.kind, FileError::endOfFile);
        EXPECT_EQ(error.fileName, "");
    }
}

TEST_F(DarkForcesColormapFile, MissingFileNamesThePath) {
    const std::string path = m_directory / "missing.cmp";
    CDarkForcesColormap colormap;
    const FileError error = FileErrorOf([&] { LoadDarkForcesColormap(path, colormap); });
    EXPECT_EQ(error.kind, FileError::fileNotFound);
    EXPECT_EQ(error.fileName, path);
}

// Told by its size and the CMP extension, after the Jedi Knight signature.
TEST(DarkForcesColormapKind, SizeAndExtensionAfterTheJediKnightSignature) {
    const std::uint8_t jediKnight[] = {'C', 'M', 'P', ' '};
    const std::uint8_t none[] = {0, 1, 2, 3};
    const struct {
        const std::uint8_t* first;
        std::uint64_t size;
        const char* name;
        FileKind kind;
    } cases[] = {
        {none, 8192, "SECBASE.CMP", FileKind::darkForcesCmp},
        {none, 8320, "secbase.cmp", FileKind::darkForcesCmp},
        {none, 8191, "secbase.cmp", FileKind::cmp},  // by its extension only
        {none, 8321, "secbase.cmp", FileKind::cmp},
        {none, File::unknownSize, "secbase.cmp", FileKind::cmp},
        {none, 8320, "secbase.bin", FileKind::unknown},
        {none, 8320, "", FileKind::unknown},
        {jediKnight, 8320, "secbase.cmp", FileKind::cmp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size) + " bytes");
        EXPECT_EQ(SniffKind(c.first, 4, c.size, c.name).Kind(), c.kind);
    }
    EXPECT_STREQ(KindName(FileKind::darkForcesCmp), "Dark Forces CMP");
}

}  // namespace
