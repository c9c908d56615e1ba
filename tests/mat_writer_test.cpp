// MAT files written from images built in the test: whole files compared
// byte for byte with files put together here from the format's rules, and
// the nearest-neighbour choice of source pixels for the worked sizes.
#include "formats/bm_image.h"
#include "formats/mat_texture_extras.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A picture as the test sees it: its size and the palette index at column
// x, row y counted from the top.
struct Picture {
    std::int16_t width;
    std::int16_t height;
    std::function<std::uint8_t(int x, int y)> pixel;
};

// The cell for a picture, its bytes stored as a BM file holds them: column by
// column from the left, each column from the bottom row up.
std::unique_ptr<CImageCell> MakeCell(const Picture& picture) {
    auto cell = std::make_unique<CImageCell>();
    cell->m_nWidth = picture.width;
    cell->m_nHeight = picture.height;
    const int area = picture.width * picture.height;
    const bool positive = picture.width > 0 && picture.height > 0;
    cell->AllocatePixels(positive ? static_cast<std::size_t>(area) : 0);
    std::size_t next = 0;
    if (positive) {
        for (int x = 0; x < picture.width; ++x)
            for (int y = picture.height - 1; y >= 0; --y) cell->m_pPixels[next++] = picture.pixel(x, y);
    }
    return cell;
}

std::unique_ptr<CBmImage> MakeImage(const std::vector<Picture>& pictures) {
    auto image = std::make_unique<CBmImage>();
    for (const Picture& picture : pictures) image->m_cells.push_back(MakeCell(picture));
    return image;
}

// W >> i as an arithmetic shift, for any i: from 31 on, 0 or -1.
int Halved(int value, int times) { return times >= 31 ? (value < 0 ? -1 : 0) : value >> times; }

// Every level of a picture, by the format's rules as this test reads them:
// level i is (W >> i) x (H >> i), rows from the top, pixel (x, y) taken from
// the picture at trunc(x * (W / w) + 0.5), trunc(y * (H / h) + 0.5).
Bytes ExpectedLevels(const Picture& picture, std::int32_t mipmapCount) {
    Bytes levels;
    const int width = picture.width, height = picture.height;
    for (int level = 0; level < mipmapCount; ++level) {
        const int w = Halved(width, level), h = Halved(height, level);
        if (w <= 0 || h <= 0) continue;
        const double xScale = double(width) / double(w);
        const double yScale = double(height) / double(h);
        for (int y = 0; y < h; ++y) {
            const double rowPosition = y * yScale;
            const int sourceRow = static_cast<int>(rowPosition + 0.5);
            for (int x = 0; x < w; ++x) {
                const double columnPosition = x * xScale;
                levels.push_back(picture.pixel(static_cast<int>(columnPosition + 0.5), sourceRow));
            }
        }
    }
    return levels;
}

// The whole MAT file for the pictures with mipmapCount levels each.
Bytes ExpectedMat(const std::vector<Picture>& pictures, std::int32_t mipmapCount) {
    std::vector<MatTextureBytes> textures;
    for (const Picture& picture : pictures)
        textures.push_back({picture.width, picture.height, mipmapCount, ExpectedLevels(picture, mipmapCount)});
    return MatFileBytes(textures);
}

std::uint8_t Mixed(int x, int y) { return static_cast<std::uint8_t>(x * 7 + y * 13 + 1); }
std::uint8_t ColumnIndex(int x, int) { return static_cast<std::uint8_t>(x); }
std::uint8_t RowIndex(int, int y) { return static_cast<std::uint8_t>(y); }

std::int32_t Int32At(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

class MatWriter : public ::testing::Test {
protected:
    Bytes Write(const CBmImage& image, std::int32_t mipmapCount) {
        image.WriteMat(m_path, mipmapCount);
        return ReadFileBytes(m_path);
    }

    // The bytes of one level of the only picture of a file.
    static Bytes Level(const Bytes& file, int width, int height, int level) {
        std::size_t at = 76 + 40 + 24;
        for (int i = 0; i < level; ++i) at += static_cast<std::size_t>((width >> i) * (height >> i));
        const std::size_t size = static_cast<std::size_t>((width >> level) * (height >> level));
        EXPECT_LE(at + size, file.size());
        if (at + size > file.size()) return {};
        return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at),
                     file.begin() + static_cast<std::ptrdiff_t>(at + size));
    }

    TempDirectory m_directory;
    std::string m_path = m_directory / "texture.mat";
};

TEST_F(MatWriter, ImageWithoutCellsIsTheHeaderAlone) {
    ByteBuilder expected;
    expected.U8s({'M', 'A', 'T', ' '});
    expected.U8s({50, 0, 0, 0, 2, 0, 0, 0}).Repeat(12, 0).U8s({8, 0, 0, 0}).Repeat(48, 0);
    for (const std::int32_t mipmapCount : {4, 0, -1}) {
        SCOPED_TRACE(mipmapCount);
        const CBmImage image;
        const Bytes file = Write(image, mipmapCount);
        EXPECT_EQ(file.size(), 76u);
        EXPECT_EQ(file, expected.Build());
    }
}

// One 1 x 1 picture, written out in full: header, the 40-byte record with
// four floats 1.0 and the word 0xBFF78482, the block head, one pixel.
TEST_F(MatWriter, SmallestFileSpelledOut) {
    ByteBuilder expected;
    expected.Text("MAT ").U8s({0x32, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0});
    expected.Repeat(48, 0);
    expected.U8s({8, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 0; i < 4; ++i) expected.U8s({0x00, 0x00, 0x80, 0x3F});
    expected.Repeat(8, 0).U8s({0x82, 0x84, 0xF7, 0xBF}).U8s({0, 0, 0, 0});
    expected.U8s({1, 0, 0, 0, 1, 0, 0, 0}).Repeat(12, 0).U8s({1, 0, 0, 0});
    expected.U8(0x9C);

    const auto image = MakeImage({{1, 1, [](int, int) -> std::uint8_t { return 0x9C; }}});
    const Bytes file = Write(*image, 1);
    EXPECT_EQ(file.size(), 76u + 40 + 24 + 1);
    EXPECT_EQ(file, expected.Build());
}

TEST_F(MatWriter, Picture64x64WithFourLevels) {
    const std::vector<Picture> pictures = {{64, 64, Mixed}};
    const Bytes file = Write(*MakeImage(pictures), 4);
    EXPECT_EQ(file.size(), 5580u);  // 76 + 40 + 24 + 4096 + 1024 + 256 + 64
    EXPECT_EQ(file, ExpectedMat(pictures, 4));
    EXPECT_EQ(Int32At(file, 116), 64);
    EXPECT_EQ(Int32At(file, 120), 64);
    EXPECT_EQ(Int32At(file, 136), 4);
}

// Level 0 goes in blocks of 8 x 8 bytes, reduced levels from a copy in rows,
// and pictures above 2 MiB in bands of about 256 KiB: sizes that are and are
// not multiples of 8, narrower and shorter than a block, just below and above
// 2 MiB, and large ones with several bands and a short last one.
TEST_F(MatWriter, EverySizeOfBlockAndBandGivesTheSameRows) {
    const auto scrambled = [](int x, int y) -> std::uint8_t {
        return static_cast<std::uint8_t>(x * 31 + y * 17 + ((x * y) >> 3));
    };
    const struct {
        std::int16_t width;
        std::int16_t height;
    } sizes[] = {{8, 8},      {9, 17},      {23, 7},     {7, 23},    {64, 64},     {2000, 300},
                 {4100, 9},   {3, 5000},    {2048, 1024}, {2048, 1025}, {2100, 1001}, {70, 32000}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::vector<Picture> pictures = {{size.width, size.height, scrambled}};
        EXPECT_EQ(Write(*MakeImage(pictures), 4), ExpectedMat(pictures, 4));
    }
}

// Stored bytes a, b, c, d: column 0 bottom a, top b; column 1 bottom c, top d.
// Level 0 is in rows from the top: b d, then a c. Level 1 is the top-left b.
TEST_F(MatWriter, TwoByTwoIsReorderedIntoRowsFromTheTop) {
    CBmImage image;
    auto cell = std::make_unique<CImageCell>();
    cell->m_nWidth = 2;
    cell->m_nHeight = 2;
    cell->AllocatePixels(4);
    const std::uint8_t a = 0xA1, b = 0xB2, c = 0xC3, d = 0xD4;
    cell->m_pPixels[0] = a;
    cell->m_pPixels[1] = b;
    cell->m_pPixels[2] = c;
    cell->m_pPixels[3] = d;
    image.m_cells.push_back(std::move(cell));

    const Bytes file = Write(image, 2);
    ASSERT_EQ(file.size(), 76u + 40 + 24 + 4 + 1);
    EXPECT_EQ(Level(file, 2, 2, 0), (Bytes{b, d, a, c}));
    EXPECT_EQ(Level(file, 2, 2, 1), Bytes{b});
}

// Which source columns and rows a reduced level takes: x * W / w rounded half
// up, in double arithmetic. For W = 82 at level 2 (w = 20, scale 4.1),
// x = 15 gives 15 * 4.1 = 61.49999999999999, so column 61 where exact
// arithmetic would round 61.5 up to 62.
TEST_F(MatWriter, SourceColumnsAndRowsOfReducedLevels) {
    struct Case {
        int width, height, level;
        std::vector<int> columns;  // of every row
        std::vector<int> rows;     // of every column
    };
    std::vector<int> columns65;
    for (int c = 0; c <= 30; c += 2) columns65.push_back(c);
    for (int c = 33; c <= 63; c += 2) columns65.push_back(c);
    const Case cases[] = {
        {5, 3, 1, {0, 3}, {0}},
        {7, 2, 1, {0, 2, 5}, {0}},
        {65, 2, 1, columns65, {0}},
        {82, 4, 2, {0, 4, 8, 12, 16, 21, 25, 29, 33, 37, 41, 45, 49, 53, 57, 61, 66, 70, 74, 78}, {0}},
        {64, 8, 3, {0, 8, 16, 24, 32, 40, 48, 56}, {0}},
        {2, 7, 1, {0}, {0, 2, 5}},
        {3, 5, 1, {0}, {0, 3}},
        {4, 82, 2, {0}, {0, 4, 8, 12, 16, 21, 25, 29, 33, 37, 41, 45, 49, 53, 57, 61, 66, 70, 74, 78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " level " +
                     std::to_string(c.level));
        const int w = c.width >> c.level, h = c.height >> c.level;
        ASSERT_EQ(static_cast<std::size_t>(w), c.columns.size());
        ASSERT_EQ(static_cast<std::size_t>(h), c.rows.size());

        const Picture byColumn{static_cast<std::int16_t>(c.width), static_cast<std::int16_t>(c.height),
                               ColumnIndex};
        const Bytes columnFile = Write(*MakeImage({byColumn}), c.level + 1);
        EXPECT_EQ(columnFile, ExpectedMat({byColumn}, c.level + 1));
        const Bytes columnLevel = Level(columnFile, c.width, c.height, c.level);
        ASSERT_EQ(columnLevel.size(), static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(columnLevel[static_cast<std::size_t>(y * w + x)],
                          c.columns[static_cast<std::size_t>(x)])
                    << "x " << x << " y " << y;

        const Picture byRow{static_cast<std::int16_t>(c.width), static_cast<std::int16_t>(c.height),
                            RowIndex};
        const Bytes rowLevel = Level(Write(*MakeImage({byRow}), c.level + 1), c.width, c.height, c.level);
        ASSERT_EQ(rowLevel.size(), static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(rowLevel[static_cast<std::size_t>(y * w + x)], c.rows[static_cast<std::size_t>(y)])
                    << "x " << x << " y " << y;
    }
}

// A count of 0 or less writes the block head with the count as passed and no level.
TEST_F(MatWriter, NoLevelsForACountOfZeroOrLess) {
    const std::vector<Picture> pictures = {{3, 3, Mixed}, {1, 1, Mixed}};
    for (const std::int32_t mipmapCount : {0, -1, -100, INT32_MIN}) {
        SCOPED_TRACE(mipmapCount);
        const Bytes file = Write(*MakeImage(pictures), mipmapCount);
        EXPECT_EQ(file.size(), 76u + 2 * 40 + 2 * 24);
        EXPECT_EQ(file, ExpectedMat(pictures, mipmapCount));
        EXPECT_EQ(Int32At(file, 76 + 80 + 20), mipmapCount);
        EXPECT_EQ(Int32At(file, 76 + 80 + 24 + 20), mipmapCount);
    }
}

// More levels than halvings: the count is written as passed and the levels
// whose width or height has reached 0 hold nothing.
TEST_F(MatWriter, MoreLevelsThanHalvings) {
    struct Case {
        std::int16_t width, height;
        std::int32_t mipmapCount;
        std::size_t levelBytes;
    };
    const Case cases[] = {
        {64, 64, 7, 4096 + 1024 + 256 + 64 + 16 + 4 + 1},
        {64, 64, 8, 4096 + 1024 + 256 + 64 + 16 + 4 + 1},
        {64, 64, 100, 4096 + 1024 + 256 + 64 + 16 + 4 + 1},
        {64, 16, 5, 1024 + 256 + 64 + 16 + 4},
        {64, 16, 6, 1024 + 256 + 64 + 16 + 4},
        {1, 1, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                     std::to_string(c.mipmapCount) + " levels");
        const std::vector<Picture> pictures = {{c.width, c.height, Mixed}};
        const Bytes file = Write(*MakeImage(pictures), c.mipmapCount);
        EXPECT_EQ(file.size(), 76 + 40 + 24 + c.levelBytes);
        EXPECT_EQ(file, ExpectedMat(pictures, c.mipmapCount));
        EXPECT_EQ(Int32At(file, 136), c.mipmapCount);
    }

    // 100 levels of a 64 x 64 picture: the same bytes as 7, except the count.
    const auto image = MakeImage({{64, 64, Mixed}});
    Bytes seven = Write(*image, 7);
    const Bytes hundred = Write(*image, 100);
    ASSERT_EQ(seven.size(), hundred.size());
    seven[136] = 100;
    EXPECT_EQ(seven, hundred);
}

// A cell whose width or height is 0 or negative writes only its head.
TEST_F(MatWriter, EmptyOrNegativeCellsWriteOnlyTheirHead) {
    const std::vector<Picture> pictures = {
        {0, 5, Mixed}, {5, 0, Mixed}, {-4, 4, Mixed}, {4, -4, Mixed}, {-4, -4, Mixed}, {0, 0, Mixed},
        {-32768, -32768, Mixed}, {1, 1, Mixed},
    };
    for (const std::int32_t mipmapCount : {1, 3, 100}) {
        SCOPED_TRACE(mipmapCount);
        const Bytes file = Write(*MakeImage(pictures), mipmapCount);
        EXPECT_EQ(file.size(), 76u + 8 * 40 + 8 * 24 + 1);
        EXPECT_EQ(file, ExpectedMat(pictures, mipmapCount));
        const std::size_t blocks = 76 + 8 * 40;
        EXPECT_EQ(Int32At(file, blocks + 2 * 24), -4);      // width of the third cell
        EXPECT_EQ(Int32At(file, blocks + 3 * 24 + 4), -4);  // height of the fourth
        EXPECT_EQ(Int32At(file, blocks + 6 * 24), -32768);
    }
}

// Records are numbered from 0 and all come before the blocks, which follow
// the order of the cells.
TEST_F(MatWriter, SeveralCellsInOrder) {
    const std::vector<Picture> pictures = {
        {2, 2, [](int x, int y) -> std::uint8_t { return static_cast<std::uint8_t>(0x10 + 2 * y + x); }},
        {3, 1, [](int x, int) -> std::uint8_t { return static_cast<std::uint8_t>(0x20 + x); }},
        {1, 4, [](int, int y) -> std::uint8_t { return static_cast<std::uint8_t>(0x30 + y); }},
    };
    const Bytes file = Write(*MakeImage(pictures), 2);
    EXPECT_EQ(file, ExpectedMat(pictures, 2));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Int32At(file, 76 + 40 * k + 36), k) << k;
    EXPECT_EQ(Int32At(file, 12), 3);
    EXPECT_EQ(Int32At(file, 16), 3);

    // Block 0 at 196: level 0 in rows from the top, then the 1 x 1 level.
    const std::size_t block0 = 76 + 3 * 40;
    EXPECT_EQ(Bytes(file.begin() + block0 + 24, file.begin() + block0 + 29),
              (Bytes{0x10, 0x11, 0x12, 0x13, 0x10}));
    // Block 1: 3 x 1 has no level 1 (height 0).
    const std::size_t block1 = block0 + 29;
    EXPECT_EQ(Int32At(file, block1), 3);
    EXPECT_EQ(Bytes(file.begin() + block1 + 24, file.begin() + block1 + 27), (Bytes{0x20, 0x21, 0x22}));
    // Block 2: 1 x 4 has no level 1 (width 0).
    const std::size_t block2 = block1 + 27;
    EXPECT_EQ(Int32At(file, block2 + 4), 4);
    EXPECT_EQ(Bytes(file.begin() + block2 + 24, file.end()), (Bytes{0x30, 0x31, 0x32, 0x33}));
}

// A loaded BM picture that holds fewer bytes than its area is written with
// the missing pixels as index 0.
TEST_F(MatWriter, ShortPictureOfALoadedFile) {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(1).I16(0).I16(0).I16(1).U8(0).U8(0).U16(0).U32(0).Repeat(12, 0);
    bm.U8(0).U8(0).U32(0);                                // two ignored bytes, one offset
    bm.I16(2).I16(2).I16(0).I16(0).U32(2).Repeat(16, 0);  // 2 x 2 holding 2 bytes
    bm.U8s({0x51, 0x52});
    const std::string bmPath = m_directory / "short.bm";
    WriteFileBytes(bmPath, bm.Build());
    CBmImage image;
    image.Load(bmPath);

    const Bytes file = Write(image, 1);
    // Column 0 holds 0x51 (bottom) and 0x52 (top); column 1 is missing.
    EXPECT_EQ(Level(file, 2, 2, 0), (Bytes{0x52, 0x00, 0x51, 0x00}));
}

TEST_F(MatWriter, ExistingFileIsReplaced) {
    WriteFileBytes(m_path, Bytes(10000, 0xEE));
    const CBmImage image;
    const Bytes file = Write(image, 4);
    EXPECT_EQ(file.size(), 76u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{'M', 'A', 'T', ' '}));
}

TEST_F(MatWriter, MissingDirectoryIsABadPath) {
    const std::string path = m_directory / ("no-such-folder" + std::string(1, pathSeparator) + "texture.mat");
    const auto image = MakeImage({{2, 2, Mixed}});
    const FileError error = FileErrorOf([&] { image->WriteMat(path, 1); });
    EXPECT_EQ(error.kind, FileError::badPath);
    EXPECT_EQ(error.fileName, path);
    EXPECT_NE(error.osError, -1);
    EXPECT_EQ(error.MessageText(), path + " contains an invalid path.");
    EXPECT_FALSE(FileExists(path));
}

}  // namespace

namespace {

// Extras: the solid colour lands at offset 4 of each record; given levels
// take the place of the point-sampled ones, level 0 stays the picture, and
// levels beyond those given are point-sampled as without extras.
TEST_F(MatWriter, ExtrasGiveSolidColoursAndReducedLevels) {
    const auto image = MakeImage({{4, 4, Mixed}, {2, 2, ColumnIndex}, {8, 2, RowIndex}});
    MatTextureExtras first;
    first.solidColour = 77;
    first.reducedLevels = {{1, 2, 3, 4}};  // level 1 only: level 2 is point-sampled
    MatTextureExtras second;
    second.solidColour = 255;
    image->WriteMat(m_path, 3, {first, second});  // the third texture gets no entry
    const Bytes file = ReadFileBytes(m_path);

    std::vector<MatTextureBytes> textures;
    Bytes levels = ExpectedLevels({4, 4, Mixed}, 1);
    for (const std::uint8_t b : {1, 2, 3, 4}) levels.push_back(b);
    const Bytes pointLevels = ExpectedLevels({4, 4, Mixed}, 3);
    levels.push_back(pointLevels.back());  // level 2, 1 x 1
    textures.push_back({4, 4, 3, levels});
    textures.push_back({2, 2, 3, ExpectedLevels({2, 2, ColumnIndex}, 3)});
    textures.push_back({8, 2, 3, ExpectedLevels({8, 2, RowIndex}, 3)});
    Bytes expected = MatFileBytes(textures);
    for (const auto& [record, colour] : {std::pair<int, std::int32_t>{0, 77}, {1, 255}, {2, 0}}) {
        const std::size_t at = 76 + 40 * static_cast<std::size_t>(record) + 4;
        for (int i = 0; i < 4; ++i) expected[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(colour >> (8 * i));
    }
    EXPECT_EQ(file, expected);
    EXPECT_EQ(Int32At(file, 76 + 4), 77);

    // One level only: given levels have no place, and the file is the plain one.
    image->WriteMat(m_path, 1, {MatTextureExtras{0, {{9, 9, 9, 9}}}});
    EXPECT_EQ(ReadFileBytes(m_path), ExpectedMat({{4, 4, Mixed}, {2, 2, ColumnIndex}, {8, 2, RowIndex}}, 1));
}

// A texture's own level count takes the material's place in its head and in
// its levels; the other textures keep the material's count, and a given
// count of 1 leaves out the reduced levels offered.
TEST_F(MatWriter, ATextureCarriesItsOwnLevelCount) {
    const std::vector<Picture> pictures = {{8, 8, Mixed}, {4, 4, ColumnIndex}, {16, 2, RowIndex}};
    const auto image = MakeImage(pictures);
    MatTextureExtras first;
    first.mipmapCount = 2;
    MatTextureExtras second;
    second.mipmapCount = 1;
    second.reducedLevels = {{9, 9, 9, 9}};
    image->WriteMat(m_path, 3, {first, second});
    EXPECT_EQ(ReadFileBytes(m_path), MatFileBytes({{8, 8, 2, ExpectedLevels(pictures[0], 2)},
                                                   {4, 4, 1, ExpectedLevels(pictures[1], 1)},
                                                   {16, 2, 3, ExpectedLevels(pictures[2], 3)}}));
}

// A see-through picture's block head says that its colour key is used (1 at
// offset 8; the key's index at 16 is 0 either way); the other heads say 0.
TEST_F(MatWriter, ExtrasMarkSeeThroughPicturesInTheirBlockHead) {
    const std::vector<Picture> pictures = {{2, 2, Mixed}, {2, 2, ColumnIndex}, {2, 2, RowIndex}};
    MatTextureExtras keyed;
    keyed.colourKeyed = true;
    for (const std::int32_t mipmapCount : {1, 2}) {
        SCOPED_TRACE(mipmapCount);
        MakeImage(pictures)->WriteMat(m_path, mipmapCount, {MatTextureExtras{}, keyed});  // the third gets no entry
        Bytes expected = ExpectedMat(pictures, mipmapCount);
        const std::size_t firstBlockSize = 24 + (mipmapCount == 1 ? 4 : 5);
        expected[76 + 3 * 40 + firstBlockSize + 8] = 1;
        EXPECT_EQ(ReadFileBytes(m_path), expected);
    }
}

}  // namespace
