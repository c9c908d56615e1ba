// Reading MAT files back: a file spelled out byte by byte, every kind of MAT
// the writer makes read back to its pictures and levels (expected levels
// computed here from the nearest-neighbour rule), and truncated, foreign and
// oversized files refused with the right error.
#include "formats/bm_image.h"
#include "formats/mat_reader.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two textures: a 2 x 2 with two levels (rows from the top: 1 2 / 3 4, then
// the top-left 1) and a 3 x 1 with one level.
Bytes TwoTextureFile() { return MatFileBytes({{2, 2, 2, {1, 2, 3, 4, 1}}, {3, 1, 1, {7, 8, 9}}}); }

class MatReader : public ::testing::Test {
protected:
    CMatFile Load(const Bytes& bytes) {
        WriteFileBytes(m_path, bytes);
        CMatFile mat;
        LoadMat(m_path, mat);
        return mat;
    }

    TempDirectory m_directory;
    std::string m_path = m_directory / "texture.mat";
};

TEST_F(MatReader, FileSpelledOutGivesEveryField) {
    const CMatFile mat = Load(TwoTextureFile());
    EXPECT_EQ(std::string(mat.m_magic, mat.m_magic + 4), "MAT ");
    EXPECT_EQ(mat.m_nVersion, 50);
    EXPECT_EQ(mat.m_nRecordCount, 2);
    EXPECT_EQ(mat.m_nBitsPerPixel, 8);
    ASSERT_EQ(mat.m_records.size(), 2u);
    EXPECT_EQ(mat.m_records[1].m_nType, 8);
    EXPECT_EQ(mat.m_records[1].m_floats[3], 0x3F800000u);
    EXPECT_EQ(mat.m_records[1].m_nField32, 0xBFF78482u);
    EXPECT_EQ(mat.m_records[1].m_nIndex, 1);

    ASSERT_EQ(mat.m_textures.size(), 2u);
    const MatTexture& square = mat.m_textures[0];
    EXPECT_EQ(square.m_nMipmapCount, 2);
    ASSERT_EQ(square.m_levels.size(), 2u);
    EXPECT_EQ(square.m_levels[0].m_pixels, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(square.m_levels[1].m_nWidth, 1);
    EXPECT_EQ(square.m_levels[1].m_pixels, Bytes{1});
    const MatTexture& row = mat.m_textures[1];
    EXPECT_EQ(row.m_nWidth, 3);
    EXPECT_EQ(row.m_nHeight, 1);
    ASSERT_EQ(row.m_levels.size(), 1u);
    EXPECT_EQ(row.m_levels[0].m_pixels, (Bytes{7, 8, 9}));
}

// --- Round trips through the writer -------------------------------------------

struct Picture {
    std::int16_t width;
    std::int16_t height;
};

// The palette index of pixel (x, y), y from the top: every position differs
// from its neighbours, so a flipped or shifted picture cannot match.
std::uint8_t Pattern(int cell, int x, int y) { return static_cast<std::uint8_t>(x * 7 + y * 13 + cell * 51 + 1); }

// A cell holding Pattern in the BM's storage order: columns from the left,
// each from the bottom row up.
std::unique_ptr<CImageCell> PatternCell(int index, const Picture& picture) {
    const bool positive = picture.width > 0 && picture.height > 0;
    Bytes stored;
    if (positive) {
        for (int x = 0; x < picture.width; ++x)
            for (int y = picture.height - 1; y >= 0; --y) stored.push_back(Pattern(index, x, y));
    }
    return MakeCell(picture.width, picture.height, stored);
}

// Level `level` as the nearest-neighbour rule makes it: source column
// trunc(x * (W / w) + 0.5), source row likewise, in double arithmetic.
Bytes ExpectedLevel(int index, int width, int height, int w, int h) {
    Bytes level;
    const double xScale = double(width) / double(w), yScale = double(height) / double(h);
    for (int y = 0; y < h; ++y) {
        const double rowPosition = y * yScale;
        for (int x = 0; x < w; ++x) {
            const double columnPosition = x * xScale;
            level.push_back(Pattern(index, static_cast<int>(columnPosition + 0.5), static_cast<int>(rowPosition + 0.5)));
        }
    }
    return level;
}

TEST_F(MatReader, EveryFileTheWriterMakesReadsBackToItsPicturesAndLevels) {
    struct Case {
        const char* what;
        std::vector<Picture> pictures;
        std::int32_t mipmapCount;
        std::vector<int> levelsHoldingBytes;  // per picture
    };
    const Case cases[] = {
        {"no pictures", {}, 4, {}},
        {"one pixel", {{1, 1}}, 1, {1}},
        {"2 x 2, two levels", {{2, 2}}, 2, {2}},
        {"64 x 64, four levels", {{64, 64}}, 4, {4}},
        {"odd 65 x 33, every level and beyond", {{65, 33}}, 9, {6}},
        {"wide 64 x 16, six levels", {{64, 16}}, 6, {5}},
        {"tall 3 x 82", {{3, 82}}, 3, {2}},
        {"no levels", {{8, 8}}, 0, {0}},
        {"negative level count", {{8, 8}}, -1, {0}},
        {"huge level count", {{4, 4}}, 0x7FFFFFFF, {3}},
        {"frames of a multiple BM", {{4, 2}, {3, 3}, {1, 5}}, 2, {2, 2, 1}},
        {"empty and negative pictures between others", {{0, 4}, {2, 2}, {-3, 5}, {-2, -2}}, 3, {0, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBmImage image;
        for (std::size_t k = 0; k < c.pictures.size(); ++k)
            image.m_cells.push_back(PatternCell(static_cast<int>(k), c.pictures[k]));
        image.WriteMat(m_path, c.mipmapCount);

        CMatFile mat;
        LoadMat(m_path, mat);
        ASSERT_EQ(mat.m_nRecordCount, static_cast<std::int32_t>(c.pictures.size()));
        ASSERT_EQ(mat.m_records.size(), c.pictures.size());
        ASSERT_EQ(mat.m_textures.size(), c.pictures.size());
        for (std::size_t k = 0; k < c.pictures.size(); ++k) {
            SCOPED_TRACE("picture " + std::to_string(k));
            const MatTexture& texture = mat.m_textures[k];
            const int width = c.pictures[k].width, height = c.pictures[k].height;
            EXPECT_EQ(mat.m_records[k].m_nIndex, static_cast<std::int32_t>(k));
            EXPECT_EQ(texture.m_nWidth, width);
            EXPECT_EQ(texture.m_nHeight, height);
            EXPECT_EQ(texture.m_nMipmapCount, c.mipmapCount);
            ASSERT_EQ(texture.m_levels.size(), static_cast<std::size_t>(c.levelsHoldingBytes[k]));
            for (std::size_t i = 0; i < texture.m_levels.size(); ++i) {
                SCOPED_TRACE("level " + std::to_string(i));
                const MatLevel& level = texture.m_levels[i];
                EXPECT_EQ(level.m_nWidth, width >> i);
                EXPECT_EQ(level.m_nHeight, height >> i);
                EXPECT_EQ(level.m_pixels, ExpectedLevel(static_cast<int>(k), width, height, width >> i, height >> i));
            }
        }
    }
}

// --- Damaged and foreign files -------------------------------------------------

TEST_F(MatReader, EveryTruncationEndsWithTheReadersEndOfFile) {
    const Bytes whole = TwoTextureFile();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        WriteFileBytes(m_path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        CMatFile mat;
        ExpectEndOfFile([&] { LoadMat(m_path, mat); });
    }
    // Bytes after the last block are not read.
    Bytes longer = whole;
    longer.push_back(0xEE);
    EXPECT_EQ(Load(longer).m_textures.size(), 2u);
}

// Counts and sides near the 32-bit limits in a file of a few dozen bytes: the
// reader must run into the end of the file, not try to allocate what the
// header claims.
TEST_F(MatReader, ClaimedSizesBeyondTheFileEndAtItsEnd) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    ByteBuilder manyRecords;
    AppendMatHeader(manyRecords, 0x7FFFFFFF);
    AppendMatRecord(manyRecords, 0);
    const Bytes hugeTexture = MatFileBytes({{0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, Bytes(100, 5)}});
    const Case cases[] = {{"2^31 - 1 records", manyRecords.Build()}, {"a 2^31 - 1 square texture", hugeTexture}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(m_path, c.bytes);
        CMatFile mat;
        ExpectEndOfFile([&] { LoadMat(m_path, mat); });
    }
}

TEST_F(MatReader, ForeignFilesAreRefusedWithTheirPathAndReason) {
    struct Case {
        const char* what;
        std::size_t offset;  // where the valid file is changed
        Bytes replacement;
        const char* reason;
    };
    const Case cases[] = {
        {"another signature", 0, {'C', 'M', 'P', ' '}, "it does not begin with \"MAT \""},
        {"lower-case signature", 0, {'m', 'a', 't', ' '}, "it does not begin with \"MAT \""},
        {"version 51", 4, {51, 0, 0, 0}, "its version is 51, not 50"},
        {"colour material", 8, {0, 0, 0, 0}, "its material type is 0, not 2 (textures)"},
        {"16 bits per pixel", 24, {16, 0, 0, 0}, "it has 16 bits per pixel, not 8"},
        {"negative counts", 12, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "its record count is -1"},
        {"counts that differ", 16, {1, 0, 0, 0}, "its texture count 1 differs from its record count 2"},
        {"second record not a texture", 76 + 40, {0, 0, 0, 0}, "record 1 has type 0, not 8 (texture)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = TwoTextureFile();
        std::copy(c.replacement.begin(), c.replacement.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        WriteFileBytes(m_path, bytes);
        CMatFile mat;
        try {
            LoadMat(m_path, mat);
            ADD_FAILURE() << "the file was accepted";
        } catch (const MatFormatError& error) {
            EXPECT_EQ(error.kind, FileError::invalidFile);
            EXPECT_EQ(error.osError, -1);
            EXPECT_EQ(error.fileName, m_path);
            EXPECT_EQ(error.reason, c.reason);
            const std::string expected = m_path + " is not a MAT file of 8-bit textures: " + c.reason + ".";
            char message[messageCapacity];
            ASSERT_TRUE(error.GetErrorMessage(message, sizeof message));
            EXPECT_EQ(std::string(message), expected);
            // Caught as the FileError it also is, it still gives its own text.
            const FileError& asFileError = error;
            EXPECT_EQ(asFileError.MessageText(), expected);
        }
    }
}

TEST_F(MatReader, MissingFileIsTheOpenError) {
    CMatFile mat;
    const FileError error = FileErrorOf([&] { LoadMat(m_directory / "missing.mat", mat); });
    EXPECT_EQ(error.kind, FileError::fileNotFound);
    EXPECT_EQ(error.fileName, m_directory / "missing.mat");
}

}  // namespace
