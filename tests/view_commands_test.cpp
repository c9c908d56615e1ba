// vorlix-cli png, sheet and info from the outside, on files built here byte
// by byte. The PNG files it writes are decoded with stb_image and their
// pixels compared with colours worked out here from the palettes and the
// pixel order of the formats.
#include "tests/cli_program.h"
#include "tests/process_runner.h"
#include "tests/test_support.h"
#include "tests/view_fixtures.h"
#include "core/oklab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace {

// A decoded PNG: size and pixels, rows from the top.
struct Png {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Png DecodePng(const std::string& path) {
    const Bytes bytes = ReadFileBytes(path);
    Png png;
    int channels = 0;
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &png.width,
                                                &png.height, &channels, 3);
    EXPECT_NE(data, nullptr) << path << " is no PNG";
    if (data == nullptr) return png;
    EXPECT_EQ(channels, 3) << path;
    for (int i = 0; i < png.width * png.height; ++i) png.pixels.push_back({data[3 * i], data[3 * i + 1], data[3 * i + 2]});
    stbi_image_free(data);
    return png;
}

// 3 x 2, stored columns (bottom, top): (1, 2), (3, 4), (5, 6). Upright, the
// top row is 2 4 6 and the bottom row 1 3 5: turned or mirrored, it differs.
const Bytes asymmetricColumns = {1, 2, 3, 4, 5, 6};
const int asymmetricRows[2][3] = {{2, 4, 6}, {1, 3, 5}};

class ViewCommands : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(palette, Pal());
        WriteFileBytes(colormap, Cmp());
    }

    ProcessResult Run(const std::vector<std::string>& arguments, const std::string& in = std::string()) {
        return RunProcess(CliPath(), arguments, in);
    }
    std::vector<std::string> Command(const std::string& name, std::vector<std::string> rest) const {
        std::vector<std::string> arguments = {name, "--palette", palette, "--colormap", colormap};
        arguments.insert(arguments.end(), rest.begin(), rest.end());
        return arguments;
    }

    TempDirectory inputs;
    TempDirectory work;
    const std::string palette = inputs / "df.pal";
    const std::string colormap = inputs / "jk.cmp";
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// --- png ----------------------------------------------------------------------

TEST_F(ViewCommands, PngOfABmIsUprightInTheColoursOfThePalette) {
    WriteFileBytes(work / "wall.bm", SingleBm(3, 2, asymmetricColumns));

    const ProcessResult result = Run(Command("png", {work / "wall.bm"}));

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, "Wrote " + work / "wall.bm.png" + " (3 x 2)" + newline);
    const Png png = DecodePng(work / "wall.bm.png");
    ASSERT_EQ(png.width, 3);
    ASSERT_EQ(png.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(png.At(x, y), PalColour(asymmetricRows[y][x])) << x << ", " << y;
}

// An entry's picture has no folder of its own to lie in: it goes beside the
// archive, named after the entry, whatever folder the entry lies in there.
TEST_F(ViewCommands, PngOfAnArchiveEntryGoesBesideTheArchive) {
    const std::string archive = work / "TEXTURES.GOB";
    WriteFileBytes(archive, DarkForcesGob({{"bm\\WALL.BM", SingleBm(3, 2, asymmetricColumns)},
                                           {"SWITCH.BM", MultipleBm({{1, 1, {1}}, {1, 1, {2}}})}}));
    const ProcessResult result = Run(Command("png", {archive + "/bm/wall.bm", archive + "/SWITCH.BM"}));
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, Lines({"Wrote " + work / "wall.bm.png" + " (3 x 2)",
                                            "Wrote " + work / "SWITCH.BM.0.png" + " (1 x 1)",
                                            "Wrote " + work / "SWITCH.BM.1.png" + " (1 x 1)"}));
    EXPECT_EQ(DecodePng(work / "wall.bm.png").At(0, 1), PalColour(asymmetricRows[1][0]));
}

TEST_F(ViewCommands, PngOfAMultipleBmHasEveryFrame) {
    WriteFileBytes(work / "switch.bm", MultipleBm({{3, 2, asymmetricColumns}, {1, 2, {40, 41}}, {0, 2, {}}}));
    const std::string outputs = work / "out";
    MakeDirectory(outputs);

    const ProcessResult result = Run(Command("png", {"--output", outputs, work / "switch.bm"}));

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const std::string base = outputs + pathSeparator + "switch.bm.";
    const Png first = DecodePng(base + "0.png");
    ASSERT_EQ(first.width, 3);
    EXPECT_EQ(first.At(0, 0), PalColour(2));
    EXPECT_EQ(first.At(2, 1), PalColour(5));
    const Png second = DecodePng(base + "1.png");
    ASSERT_EQ(second.width, 1);
    ASSERT_EQ(second.height, 2);
    EXPECT_EQ(second.At(0, 0), PalColour(41));  // the top row is stored last
    EXPECT_EQ(second.At(0, 1), PalColour(40));
    // The third frame is 0 x 2: nothing to draw, said so, and no file.
    EXPECT_FALSE(FileExists(base + "2.png"));
    EXPECT_TRUE(Contains(result.standardOutput, "Skipped picture 2 of " + work / "switch.bm" + ": 0 x 2 pixels"));
}

TEST_F(ViewCommands, PngOfAMatUsesTheColormapAndCanShowEveryLevel) {
    // 3 x 2 in rows from the top, then level 1 (1 x 1), then an empty level 2.
    WriteFileBytes(work / "wall.mat", MatFileBytes({{3, 2, 3, {2, 4, 6, 1, 3, 255, 254}}}));

    const ProcessResult plain = Run(Command("png", {work / "wall.mat"}));
    ASSERT_EQ(plain.exitCode, 0) << plain.standardError;
    const Png level0 = DecodePng(work / "wall.mat.png");
    ASSERT_EQ(level0.width, 3);
    ASSERT_EQ(level0.height, 2);
    const int rows[2][3] = {{2, 4, 6}, {1, 3, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(level0.At(x, y), CmpColour(rows[y][x])) << x << ", " << y;

    const ProcessResult levels = Run(Command("png", {"--levels", work / "wall.mat"}));
    ASSERT_EQ(levels.exitCode, 0) << levels.standardError;
    // Level 0, two background columns, level 1; as high as level 0.
    const Png strip = DecodePng(work / "wall.mat.png");
    ASSERT_EQ(strip.width, 3 + 2 + 1);
    ASSERT_EQ(strip.height, 2);
    EXPECT_EQ(strip.At(2, 1), CmpColour(255));
    EXPECT_EQ(strip.At(3, 0), (Rgb{32, 32, 32}));
    EXPECT_EQ(strip.At(5, 0), CmpColour(254));
    EXPECT_EQ(strip.At(5, 1), (Rgb{32, 32, 32}));
}

TEST_F(ViewCommands, PngGoesOnAfterAFileThatFailsAndExitsOne) {
    WriteFileBytes(work / "short.bm", SingleBm(3, 2, {1, 2}));  // four pixel bytes missing
    WriteFileBytes(work / "notes.txt", ByteBuilder().Text("hello").Build());
    WriteFileBytes(work / "good.bm", SingleBm(3, 2, asymmetricColumns));

    const ProcessResult result =
        Run(Command("png", {work / "short.bm", work / "notes.txt", work / "missing.mat", work / "good.bm"}));

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              "vorlix-cli: An attempt was made to access " + work / "short.bm" + " past its end. It ended at byte 34, in the pixels." + newline +
                  "vorlix-cli: " + work / "notes.txt" + " is neither a BM nor a MAT file." + newline +
                  "vorlix-cli: " + work / "missing.mat" + " was not found." + newline);
    EXPECT_FALSE(FileExists(work / "short.bm.png"));
    EXPECT_EQ(DecodePng(work / "good.bm.png").width, 3);
}

// --- sheet ----------------------------------------------------------------------

// The sheet's layout rules, as the user documentation gives them.
int SheetWidth(int columns, int boxWidth) { return 16 + columns * std::max(2 * boxWidth + 4, 89) + (columns - 1) * 8; }
int SheetHeight(int rows, int boxHeight) { return 16 + rows * (boxHeight + 19) + (rows - 1) * 8; }

class SheetTest : public ViewCommands {
protected:
    void SetUp() override {
        ViewCommands::SetUp();
        // SAME: its MAT holds the same indices, and colormap entries below 254
        // are the palette's colours, so nothing changed.
        WriteFileBytes(work / "SAME.BM", SingleBm(4, 2, {0, 5, 10, 20, 30, 40, 50, 60}));
        WriteFileBytes(work / "SAME.mat", MatFileBytes({{4, 2, 1, {5, 20, 40, 60, 0, 10, 30, 50}}}));
        // DIFF: (0, 0) is index 0 and (1, 0) index 21 before, 255 and 254 after.
        WriteFileBytes(work / "DIFF.BM", SingleBm(2, 1, {0, 21}));
        WriteFileBytes(work / "DIFF.mat", MatFileBytes({{2, 1, 1, {255, 254}}}));
        // LONE has no MAT.
        WriteFileBytes(work / "LONE.BM", SingleBm(1, 1, {7}));
    }

    std::string Directory() const { return work.Path().substr(0, work.Path().size() - 1); }
};

// The OKLab difference of two colours, x 100, as the sheet measures it.
double DeltaE(Rgb a, Rgb b) {
    const auto lab = [](Rgb c) {
        return OkLabOf(RgbColour{static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                 static_cast<std::uint8_t>(c.b)});
    };
    return 100 * std::sqrt(SquaredDistance(lab(a), lab(b)));
}

const std::string listingHeading = "dE-mean  dE-max  scale  name" + newline;

TEST_F(SheetTest, ListsEveryPictureWorstFirstWithItsColourError) {
    // DIFF: pixel (0, 0) goes from colour 0, (0, 0, 255), to (30, 40, 0);
    // pixel (1, 0) from colour 21, (85, 255, 170), to white.
    const double first = DeltaE(PalColour(0), {30, 40, 0}), second = DeltaE(PalColour(21), {255, 255, 255});
    char diff[32];
    std::snprintf(diff, sizeof diff, "%7.1f  %6.0f", (first + second) / 2, std::max(first, second));

    const ProcessResult result = Run(Command("sheet", {Directory()}));

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    const std::string sheet = work / "sheet.png";
    EXPECT_EQ(result.standardOutput,
              listingHeading + "      -       -  x2     LONE.BM: no MAT" + newline + diff + "  x2     DIFF.BM" +
                  newline + "    0.0       0  x1     SAME.BM" + newline +
                  "Wrote " + sheet + " (299 x 37, 3 pictures, worst colour match first)" + newline);
    const Png png = DecodePng(sheet);
    EXPECT_EQ(png.width, SheetWidth(3, 4));
    EXPECT_EQ(png.height, SheetHeight(1, 2));
}

TEST_F(SheetTest, TilesFollowTheLayout) {
    const std::string sheet = inputs / "two columns.png";
    const ProcessResult result = Run(Command("sheet", {"--columns", "2", "--output", sheet, Directory()}));
    ASSERT_EQ(result.exitCode, 0) << result.standardError;

    const Png png = DecodePng(sheet);
    ASSERT_EQ(png.width, SheetWidth(2, 4));
    ASSERT_EQ(png.height, SheetHeight(2, 2));
    // Boxes are 4 x 2 (SAME's size); a tile is 89 wide and 21 high, 8 apart,
    // 8 from the edge. Smaller pictures are enlarged by the largest whole
    // factor that keeps them in the box, each pixel a square.
    // Tile 0 (LONE, 1 x 1, shown 2 x 2): then an empty box where the MAT would be.
    for (const auto& [x, y] : {std::pair{8, 8}, std::pair{9, 8}, std::pair{8, 9}, std::pair{9, 9}})
        EXPECT_EQ(png.At(x, y), PalColour(7)) << x << ", " << y;
    EXPECT_EQ(png.At(10, 8), (Rgb{64, 64, 64}));
    EXPECT_EQ(png.At(16, 8), (Rgb{64, 64, 64}));
    // Tile 1 (DIFF, 2 x 1, shown 4 x 2) at x = 105: before, then after from x = 105 + 4 + 4.
    for (int y = 8; y < 10; ++y) {
        EXPECT_EQ(png.At(105, y), PalColour(0));
        EXPECT_EQ(png.At(106, y), PalColour(0));
        EXPECT_EQ(png.At(107, y), PalColour(21));
        EXPECT_EQ(png.At(108, y), PalColour(21));
        EXPECT_EQ(png.At(113, y), (Rgb{30, 40, 0}));
        EXPECT_EQ(png.At(114, y), (Rgb{30, 40, 0}));
        EXPECT_EQ(png.At(115, y), (Rgb{255, 255, 255}));
        EXPECT_EQ(png.At(116, y), (Rgb{255, 255, 255}));
    }
    // Tile 2 (SAME) in the second row, at y = 8 + 21 + 8: upright on both sides.
    for (int x = 0; x < 4; ++x) {
        const int top[4] = {5, 20, 40, 60}, bottom[4] = {0, 10, 30, 50};
        EXPECT_EQ(png.At(8 + x, 37), PalColour(top[x]));
        EXPECT_EQ(png.At(8 + x, 38), PalColour(bottom[x]));
        EXPECT_EQ(png.At(16 + x, 37), PalColour(top[x]));
        EXPECT_EQ(png.At(16 + x, 38), PalColour(bottom[x]));
    }
    // The sheet's own background between the tiles and around them.
    EXPECT_EQ(png.At(0, 0), (Rgb{32, 32, 32}));
    EXPECT_EQ(png.At(100, 8), (Rgb{32, 32, 32}));
}

TEST_F(SheetTest, FindingsAndFailures) {
    struct Case {
        const char* what;
        std::string name;
        Bytes bm;
        Bytes mat;  // not written when empty
        std::string line;
    };
    const Case cases[] = {
        {"size differs", "BIG.BM", SingleBm(2, 2, {1, 2, 3, 4}), MatFileBytes({{2, 1, 1, {1, 2}}}), "x1     BIG.BM: size differs"},
        {"no level 0", "FLAT.BM", SingleBm(1, 1, {1}), MatFileBytes({{1, 1, 0, {}}}), "x1     FLAT.BM: no level 0"},
        {"too few textures", "TWO.BM", MultipleBm({{1, 1, {1}}, {1, 1, {2}}}), MatFileBytes({{1, 1, 1, {1}}}),
         "x1     TWO.BM:1: no texture 1"},
        {"damaged MAT", "BAD.BM", SingleBm(1, 1, {1}), Bytes{'M', 'A', 'T', ' ', 51}, "x1     BAD.BM: MAT unreadable"},
        {"damaged BM", "CUT.BM", SingleBm(2, 2, {1}), {}, "-      CUT.BM: BM unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDirectory directory;
        WriteFileBytes(directory / c.name, c.bm);
        const std::string mat = directory / (c.name.substr(0, c.name.size() - 2) + "mat");
        if (!c.mat.empty()) WriteFileBytes(mat, c.mat);

        const ProcessResult result = Run(Command("sheet", {directory.Path()}));

        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_TRUE(Contains(result.standardOutput, "      -       -  " + c.line + newline)) << result.standardOutput;
        EXPECT_TRUE(FileExists(directory / "sheet.png"));
    }

    // An empty picture has nothing to compare and is no fault: it comes last,
    // after a perfect match, while a missing MAT comes first.
    const TempDirectory mixed;
    WriteFileBytes(mixed / "A.BM", SingleBm(0, 4, {}));
    WriteFileBytes(mixed / "B.BM", SingleBm(1, 1, {3}));
    WriteFileBytes(mixed / "B.mat", MatFileBytes({{1, 1, 1, {3}}}));
    WriteFileBytes(mixed / "C.BM", SingleBm(1, 1, {3}));
    const ProcessResult ordered = Run(Command("sheet", {mixed.Path()}));
    EXPECT_EQ(ordered.exitCode, 0) << ordered.standardError;
    EXPECT_EQ(ordered.standardOutput.rfind(listingHeading + "      -       -  x1     C.BM: no MAT" + newline +
                                               "    0.0       0  x1     B.BM" + newline +
                                               "      -       -  -      A.BM: empty picture" + newline, 0),
              0u)
        << ordered.standardOutput;

    const TempDirectory empty;
    const ProcessResult none = Run(Command("sheet", {empty.Path()}));
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.standardError, "vorlix-cli: no BM files in " + empty.Path() + newline);

    const ProcessResult notDirectory = Run(Command("sheet", {work / "SAME.BM"}));
    EXPECT_EQ(notDirectory.exitCode, 2);
    EXPECT_EQ(notDirectory.standardError, "vorlix-cli: not a directory: " + work / "SAME.BM" + newline);

    const ProcessResult noPalette =
        Run({"sheet", "--palette", inputs / "missing.pal", "--colormap", colormap, Directory()});
    EXPECT_EQ(noPalette.exitCode, 1);
    EXPECT_TRUE(Contains(noPalette.standardError, "missing.pal was not found.")) << noPalette.standardError;
    EXPECT_FALSE(FileExists(work / "sheet.png"));
}

// A compressed BM shows the pixels a conversion writes of it: its columns
// decoded when the file is consistent, its bytes as stored when it is not.
// The plain twin holds columns (bottom, top) (0, 0), (3, 4), (5, 5).
const Bytes twinColumns = {0, 0, 3, 4, 5, 5};
// RLE: a run of two 0s; two literals; a run of two 5s.
const Bytes twinRle = {0x82, 0, /**/ 0x02, 3, 4, /**/ 0x82, 5};
// RLE0: two pixels of colour 0; two literals; two literals.
const Bytes twinRle0 = {0x82, /**/ 0x02, 3, 4, /**/ 0x02, 5, 5};

TEST_F(ViewCommands, CompressedBmsShowThePixelsTheConversionReads) {
    struct Case {
        const char* name;
        Bytes file;
        Bytes shownColumns;  // what png must draw, as stored columns
        std::string pixelsLine;
    };
    const Case cases[] = {
        {"plain.bm", SingleBm(3, 2, twinColumns), twinColumns, "pixels: 6 (bytes from offset 32)"},
        {"rle.bm", CompressedBm(3, 2, 1, twinRle, {0, 2, 5}), twinColumns,
         "pixels: 6 (decoded from the RLE columns at offset 32)"},
        {"rle0.bm", CompressedBm(3, 2, 2, twinRle0, {0, 1, 4}), twinColumns,
         "pixels: 6 (decoded from the RLE0 columns at offset 32)"},
        // The last column starts past the data: read as stored, the first six
        // bytes from offset 32 are the picture.
        {"outside.bm", CompressedBm(3, 2, 1, twinRle, {0, 2, 7}), {0x82, 0, 0x02, 3, 4, 0x82},
         "pixels: 6 (bytes from offset 32, read as stored: the compressed columns are not consistent)"},
        // The first column yields three pixels of a picture two high.
        {"overrun.bm", CompressedBm(3, 2, 2, {0x83, 0x02, 3, 4, 0x02, 5, 5}, {0, 1, 4}),
         {0x83, 0x02, 3, 4, 0x02, 5},
         "pixels: 6 (bytes from offset 32, read as stored: the compressed columns are not consistent)"},
    };
    const std::string outputs = work / "out";
    MakeDirectory(outputs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(work / c.name, c.file);
        const ProcessResult png = Run(Command("png", {"--output", outputs, work / c.name}));
        ASSERT_EQ(png.exitCode, 0) << png.standardError;
        const Png picture = DecodePng(outputs + pathSeparator + c.name + ".png");
        ASSERT_EQ(picture.width, 3);
        ASSERT_EQ(picture.height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(picture.At(x, y), PalColour(c.shownColumns[static_cast<std::size_t>(2 * x + 1 - y)]))
                    << x << ", " << y;

        const ProcessResult info = Run({"info", work / c.name});
        ASSERT_EQ(info.exitCode, 0) << info.standardError;
        EXPECT_TRUE(Contains(info.standardOutput, newline + c.pixelsLine + newline)) << info.standardOutput;
    }

    // The sheet compares the decoded pixels with the MAT beside them; read
    // as stored they would not match.
    const std::string folder = work / "sheet";
    MakeDirectory(folder);
    WriteFileBytes(folder + pathSeparator + "PACK.BM", CompressedBm(3, 2, 2, twinRle0, {0, 1, 4}));
    WriteFileBytes(folder + pathSeparator + "PACK.mat", MatFileBytes({{3, 2, 1, {0, 4, 5, 0, 3, 5}}}));
    const ProcessResult sheet = Run(Command("sheet", {"--output", work / "sheet.png", folder}));
    ASSERT_EQ(sheet.exitCode, 0) << sheet.standardError;
    EXPECT_TRUE(Contains(sheet.standardOutput, "    0.0       0  x") && Contains(sheet.standardOutput, " PACK.BM" + newline))
        << sheet.standardOutput;

}

// A GOB as the sheet's source: its BM entries (a compressed one among them)
// beside what a conversion writes of them. The same sheet as that of a
// directory holding the same pictures uncompressed and the MAT files the
// converter wrote of them.
TEST_F(ViewCommands, SheetOfAnArchiveShowsItsConversion) {
    const Bytes zed = SingleBm(2, 1, {0, 21});
    const std::string archive = work / "TEXTURES.GOB";
    WriteFileBytes(archive, DarkForcesGob({{"ZED.BM", zed},
                                           {"NOTES.TXT", {1, 2, 3}},
                                           {"ALPHA.BM", CompressedBm(3, 2, 2, twinRle0, {0, 1, 4})}}));
    const std::string folder = work / "plain";
    MakeDirectory(folder);
    WriteFileBytes(folder + pathSeparator + "ZED.BM", zed);
    WriteFileBytes(folder + pathSeparator + "ALPHA.BM", SingleBm(3, 2, twinColumns));
    const ProcessResult converted = Run({"--palette", palette, "--colormap", colormap, folder});
    ASSERT_EQ(converted.exitCode, 0) << converted.standardError;

    const ProcessResult ofArchive = Run(Command("sheet", {archive}));
    ASSERT_EQ(ofArchive.exitCode, 0) << ofArchive.standardError;
    const ProcessResult ofFolder = Run(Command("sheet", {"--output", work / "plain.png", folder}));
    ASSERT_EQ(ofFolder.exitCode, 0) << ofFolder.standardError;
    // In the listing's order, as a conversion takes them; NOTES.TXT is no BM.
    const std::string listing =
        listingHeading + "    0.0       0  x1     ALPHA.BM" + newline + "    0.0       0  x1     ZED.BM" + newline;
    EXPECT_EQ(ofArchive.standardOutput, listing + "Wrote " + archive + ".sheet.png (" +
                                            std::to_string(SheetWidth(2, 3)) + " x " +
                                            std::to_string(SheetHeight(1, 2)) +
                                            ", 2 pictures, worst colour match first)" + newline);
    EXPECT_TRUE(Contains(ofFolder.standardOutput, listing)) << ofFolder.standardOutput;
    const Png fromArchive = DecodePng(archive + ".sheet.png"), fromFolder = DecodePng(work / "plain.png");
    EXPECT_EQ(fromArchive.width, fromFolder.width);
    EXPECT_EQ(fromArchive.height, fromFolder.height);
    EXPECT_TRUE(fromArchive.pixels == fromFolder.pixels);

    WriteFileBytes(work / "EMPTY.GOB", DarkForcesGob({{"NOTES.TXT", {1}}}));
    const ProcessResult empty = Run(Command("sheet", {work / "EMPTY.GOB"}));
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(Contains(empty.standardError, "no BM entries in " + work / "EMPTY.GOB")) << empty.standardError;
}

// An 8 x 8 picture, all colour 0 but its top right pixel, colour 21;
// flagged see-through (byte 12 of the header, 0x3E as the game's own) or not.
Bytes KeyBm(bool flagged) {
    Bytes columns(64, 0);
    columns[63] = 21;  // column 7, its top row
    Bytes bm = SingleBm(8, 8, columns);
    if (flagged) bm[12] = 0x3E;
    return bm;
}

// The grey squares of see-through pixels: 4 pixels a side, light at the box's corner.
const Rgb checkerLight{170, 170, 170}, checkerDark{110, 110, 110};

// Whether the box at (left, top) shows the checkerboard over its first 8 x 8 pixels.
void ExpectCheckerboard(const Png& png, int left, int top) {
    EXPECT_EQ(png.At(left, top), checkerLight);
    EXPECT_EQ(png.At(left + 3, top + 3), checkerLight);
    EXPECT_EQ(png.At(left + 4, top), checkerDark);
    EXPECT_EQ(png.At(left, top + 4), checkerDark);
    EXPECT_EQ(png.At(left + 4, top + 4), checkerLight);
}

// KEY's MAT beside has (30, 40, 0) where the key is, far from colour 0, and
// colour 21 kept; NEAR is slightly off. Counted, the key's places make KEY
// the worst match; see-through, they count in nothing, and KEY is perfect.
TEST_F(ViewCommands, SheetShowsSeeThroughPixelsAsACheckerboardThatCountsInNoError) {
    Bytes keyMat(64, 255);
    keyMat[7] = 21;  // row 0, x 7
    struct Case {
        const char* what;
        bool flagged;
        bool option;
        bool seeThrough;
    };
    const Case cases[] = {
        {"flagged, with --transparency", true, true, true},
        {"flagged, without --transparency", true, false, false},
        {"not flagged, with --transparency", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDirectory folder;
        WriteFileBytes(folder / "KEY.BM", KeyBm(c.flagged));
        WriteFileBytes(folder / "KEY.mat", MatFileBytes({{8, 8, 1, keyMat}}));
        WriteFileBytes(folder / "NEAR.BM", SingleBm(1, 1, {21}));
        WriteFileBytes(folder / "NEAR.mat", MatFileBytes({{1, 1, 1, {20}}}));  // dE 3.6
        std::vector<std::string> arguments = {"--columns", "1", "--output", work / "keyed.png"};
        if (c.option) arguments.push_back("--transparency");
        arguments.push_back(folder.Path());

        const ProcessResult result = Run(Command("sheet", arguments));

        ASSERT_EQ(result.exitCode, 0) << result.standardError;
        const std::size_t key = result.standardOutput.find(" KEY.BM"), near = result.standardOutput.find(" NEAR.BM");
        ASSERT_NE(key, std::string::npos);
        ASSERT_NE(near, std::string::npos);
        EXPECT_EQ(near < key, c.seeThrough) << result.standardOutput;
        EXPECT_EQ(Contains(result.standardOutput, "    0.0       0  x1     KEY.BM" + newline), c.seeThrough)
            << result.standardOutput;
        // Boxes of 8 x 8 (KEY's size), one tile a row: KEY's tile second when it ranks below NEAR.
        const Png png = DecodePng(work / "keyed.png");
        const int top = c.seeThrough ? 8 + 27 + 8 : 8, before = 8, after = 8 + 8 + 4;
        if (c.seeThrough) {
            ExpectCheckerboard(png, before, top);
            ExpectCheckerboard(png, after, top);
        } else {
            EXPECT_EQ(png.At(before, top), PalColour(0));
            EXPECT_EQ(png.At(after, top), CmpColour(255));
        }
        EXPECT_EQ(png.At(before + 7, top), PalColour(21));
        EXPECT_EQ(png.At(after + 7, top), CmpColour(21));
    }

    // Of an archive, the conversion shown keys the picture as a run with
    // --transparency does, and both halves show the key.
    const std::string archive = work / "KEYED.GOB";
    WriteFileBytes(archive, DarkForcesGob({{"KEY.BM", KeyBm(true)}}));
    const ProcessResult ofArchive = Run(Command("sheet", {"--transparency", archive}));
    ASSERT_EQ(ofArchive.exitCode, 0) << ofArchive.standardError;
    EXPECT_TRUE(Contains(ofArchive.standardOutput, "    0.0       0  x1     KEY.BM" + newline))
        << ofArchive.standardOutput;
    const Png png = DecodePng(archive + ".sheet.png");
    ExpectCheckerboard(png, 8, 8);
    ExpectCheckerboard(png, 8 + 8 + 4, 8);
    EXPECT_EQ(png.At(8 + 8 + 4 + 7, 8), CmpColour(21));
}

// png --output and sheet --output make a folder that is missing, with the
// folders above it, as a conversion's --output does.
TEST_F(ViewCommands, PngAndSheetMakeAMissingOutputFolder) {
    const std::string wall = work / "WALL.BM";
    WriteFileBytes(wall, SingleBm(3, 2, asymmetricColumns));
    const std::string folder = work.Path().substr(0, work.Path().size() - 1);
    const std::string sep(1, pathSeparator);

    const std::string pictures = work / ("new" + sep + "pictures");
    const ProcessResult png = Run(Command("png", {"-o", pictures, wall}));
    EXPECT_EQ(png.exitCode, 0) << png.standardError;
    EXPECT_EQ(DecodePng(pictures + sep + "WALL.BM.png").At(0, 1), PalColour(asymmetricRows[1][0]));

    const std::string sheet = work / ("made" + sep + "deeper" + sep + "s.png");
    const ProcessResult made = Run(Command("sheet", {"-o", sheet, folder}));
    EXPECT_EQ(made.exitCode, 0) << made.standardError;
    EXPECT_TRUE(FileExists(sheet));

    // Where a file stands in the way, nothing is made.
    const ProcessResult blocked = Run(Command("sheet", {"-o", wall + sep + "sub" + sep + "s.png", folder}));
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_TRUE(Contains(blocked.standardError, wall + sep + "sub")) << blocked.standardError;
    EXPECT_EQ(ReadFileBytes(wall), SingleBm(3, 2, asymmetricColumns));
}

// --- info ----------------------------------------------------------------------

// A Dark Forces colormap of size bytes: table d maps colour c to c * d / 31,
// but colour 200 to itself in every table (full-bright, as is 0); then the
// ramp 0, 1, ..., 127.
Bytes DarkForcesCmp(std::size_t size) {
    ByteBuilder cmp;
    for (int d = 0; d < 32; ++d)
        for (int c = 0; c < 256; ++c) cmp.U8(static_cast<std::uint8_t>(c == 200 ? c : c * d / 31));
    for (int i = 0; i < 128; ++i) cmp.U8(static_cast<std::uint8_t>(i));
    Bytes bytes = cmp.Build();
    bytes.resize(size);
    return bytes;
}

// One 2 x 2 texture of two levels, colour 0 see-through, drawn in colour 163
// where no texture is: the header, a record whose offset 4 is the solid
// colour, and a texture head whose offsets 8 and 16 are the key.
Bytes KeyedMat() {
    ByteBuilder mat;
    AppendMatHeader(mat, 1);
    mat.I32(8).I32(163);
    for (int i = 0; i < 4; ++i) mat.U32(0x3F800000);
    mat.I32(0).I32(0).U32(0xBFF78482).I32(0);
    mat.I32(2).I32(2).I32(1).I32(0).I32(0).I32(2).U8s({0, 1, 2, 3, 0});
    return mat.Build();
}

TEST_F(ViewCommands, InfoDecodesEachKindOfFile) {
    struct Case {
        const char* what;
        std::string name;
        Bytes bytes;
        std::vector<std::string> lines;  // each must stand as a whole line
    };
    Bytes unsigned_ = SingleBm(1, 1, {9});
    std::copy_n("XXXX", 4, unsigned_.begin());
    Bytes wrappingPal = Pal();
    wrappingPal[5] = 64;
    const Case cases[] = {
        {"single BM", "wall.bm", SingleBm(3, 2, asymmetricColumns),
         {"size: 38 bytes", "kind: BM (by its signature)", "layout: single", "width: 3", "height: 2",
          "transparency: 0 (0x00, not a value the game uses)", "log2 height: 0 (2^0 = 1, not the height)",
          "compressed: 0 (not compressed)", "data size: 6 (unused when not compressed)",
          "pixels: 6 (bytes from offset 32)", "pictures: 1", "bytes after the last picture: 0"}},
        {"multiple BM", "switch.bm", MultipleBm({{3, 2, asymmetricColumns}, {1, 2, {40, 41}}}),
         {"layout: multiple (width 1, height not 1)", "picture count: 2", "pictures: 2", "picture 0 width: 3",
          "picture offsets: 0 0", "picture 1 height: 2", "picture 1 log2 height: 0 (2^0 = 1, not the height)",
          "picture 1 data size: 2 (bytes of pixels)"}},
        {"BM known by its extension", "plain.BM", unsigned_,
         {"kind: BM (by its extension)"}},
        {"MAT", "wall.mat", MatFileBytes({{3, 2, 3, {2, 4, 6, 1, 3, 255, 254}}}),
         {"magic: 4D 41 54 20 \"MAT \"", "version: 50", "material type: 2 (textures)", "record count: 1",
          "bits per pixel: 8", "record 0 type: 8 (texture)", "record 0 floats: 1 1 1 1",
          "record 0 constant: 0xBFF78482 (as in every texture record)", "record 0 texture index: 0",
          "texture 0 width: 3", "texture 0 mipmap levels: 3", "texture 0 levels: 3 x 2, 1 x 1, 1 empty"}},
        // A texture keyed and with a solid colour, as --transparency and
        // --solid-colour write it: every field by what it does.
        {"MAT with a colour key and a solid colour", "keyed.mat", KeyedMat(),
         {"texture count: 1", "colour mode: 0 (indexed)", "channel bits, shifts and losses: 0 0 0 0 0 0 0 0 0 0 0 0",
          "record 0 solid colour: 163 (the index drawn where no texture is)",
          "texture 0 colour key: 1 (used: pixels of the key index are see-through)", "texture 0 unknown at 12: 0",
          "texture 0 colour key index: 0", "texture 0 levels: 2 x 2, 1 x 1"}},
        {"MAT named as a BM", "odd.bm", MatFileBytes({}), {"kind: MAT (by its signature; its extension says BM)", "record count: 0"}},
        {"PAL", "game.pal", wrappingPal,
         {"size: 768 bytes", "kind: PAL (by its extension)", "largest component: 64",
          "components above 63 (they wrap when scaled): 1", "bytes after the palette: 0"}},
        {"CMP", "ui.cmp", Cmp(),
         {"magic: 43 4D 50 20 \"CMP \"", "version: 30", "transparency: 0 (no transparency table)",
          "transparency table: absent",
          "bytes after the colormap: 0"}},
        {"Dark Forces CMP", "secbase.cmp", DarkForcesCmp(8320),
         {"size: 8320 bytes", "kind: Dark Forces CMP (by its size and its extension)",
          "table 0 unchanged colours: 2", "table 30 unchanged colours: 2", "table 31 unchanged colours: 256",
          "full-bright colours: 2 (0 200)", "headlight ramp: 128 levels", "headlight ramp first: 0",
          "headlight ramp last: 127", "bytes after the colormap: 0"}},
        {"Dark Forces CMP without all its ramp", "short.CMP", DarkForcesCmp(8200),
         {"kind: Dark Forces CMP (by its size and its extension)", "full-bright colours: 2 (0 200)",
          "headlight ramp: 128 levels, the missing ones read as 0", "headlight ramp first: 0",
          "headlight ramp last: 0"}},
        {"CMP with a transparency table", "glass.cmp",
         ByteBuilder().Text("CMP ").I32(30).I32(-1).Repeat(52 + 768 + 16384 + 65536 + 3, 0).Build(),
         {"transparency: -1 (a transparency table follows the light levels)",
          "transparency table: present, 256 x 256", "bytes after the colormap: 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = work / c.name;
        WriteFileBytes(path, c.bytes);
        const ProcessResult result = Run({"info", path});
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(result.standardError, "");
        EXPECT_EQ(result.standardOutput.rfind("file: " + path + newline, 0), 0u) << result.standardOutput;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Contains(newline + result.standardOutput, newline + line + newline))
                << line << " in:" << newline << result.standardOutput;
        // No field a conversion writes goes by that name.
        if (Contains(result.standardOutput, "kind: MAT")) {
            EXPECT_FALSE(Contains(result.standardOutput, "reserved")) << result.standardOutput;
        }
    }
}

TEST_F(ViewCommands, InfoListsPaletteColoursOnRequest) {
    const ProcessResult result = Run({"info", "--colours", palette, colormap});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    // PAL colour 1 is stored (1, 3, 62) and shown as (4, 12, 251); the CMP's
    // last entry is (30, 40, 0) as stored.
    EXPECT_TRUE(Contains(result.standardOutput, newline + "colour 1: 1 3 62 #040CFB" + newline));
    EXPECT_TRUE(Contains(result.standardOutput, newline + "colour 255: 30 40 0 #1E2800" + newline));
}

TEST_F(ViewCommands, InfoReportsDamagedFilesAndGoesOn) {
    struct Case {
        const char* what;
        std::string name;
        Bytes bytes;  // not written when empty
        std::string message;  // after "vorlix-cli: ", with {} for the path
    };
    const Case cases[] = {
        {"truncated BM", "cut.bm", SingleBm(3, 2, {1, 2, 3}),
         "An attempt was made to access {} past its end. It ended at byte 35, in the pixels."},
        {"short PAL", "short.pal", Bytes(767, 1),
         "An attempt was made to access {} past its end. It ended at byte 767, in the palette."},
        {"short CMP", "short.cmp", ByteBuilder().Text("CMP ").I32(30).I32(1).Repeat(17216, 0).Build(),
         "An attempt was made to access {} past its end. It ended at byte 17228, in the transparency table."},
        {"truncated MAT", "cut.mat", MatFileBytes({{2, 2, 1, {1, 2, 3}}}),
         "An attempt was made to access {} past its end. It ended at byte 143, in texture 0."},
        {"foreign MAT", "new.mat", ByteBuilder().Text("MAT ").I32(50).I32(2).I32(1).I32(1).I32(0).I32(16).Repeat(48, 0).Build(),
         "{} is not a MAT file of 8-bit textures: it has 16 bits per pixel, not 8."},
        {"unknown kind", "notes.txt", ByteBuilder().Text("hello").Build(),
         "{} is not a BM, MAT, PAL or CMP file: no signature and an unknown extension."},
        {"missing file", "gone.bm", {}, "{} was not found."},
    };
    std::vector<std::string> arguments = {"info"};
    std::string expectedErrors;
    for (const Case& c : cases) {
        const std::string path = work / c.name;
        if (!c.bytes.empty()) WriteFileBytes(path, c.bytes);
        arguments.push_back(path);
        std::string message = c.message;
        message.replace(message.find("{}"), 2, path);
        expectedErrors += "vorlix-cli: " + message + newline;
    }
    WriteFileBytes(work / "good.bm", SingleBm(3, 2, asymmetricColumns));
    arguments.push_back(work / "good.bm");

    const ProcessResult result = Run(arguments);

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, expectedErrors);
    EXPECT_TRUE(Contains(result.standardOutput, "file: " + work / "good.bm" + newline + "size: 38 bytes" + newline +
                                                    "kind: BM (by its signature)" + newline))
        << result.standardOutput;
}

// --- Names, numbers and the file at fault ---------------------------------------

// Nothing is written when two outputs would share a name or one would
// replace an input or a directory; everything before stays as it was.
TEST_F(ViewCommands, OutputsThatCollideWriteNothing) {
    const std::string a = work / "a", b = work / "b", out = work / "out";
    for (const std::string& directory : {a, b, out}) MakeDirectory(directory);
    const std::string first = a + pathSeparator + "WALL.BM", second = b + pathSeparator + "WALL.BM";
    WriteFileBytes(first, SingleBm(3, 2, asymmetricColumns));
    WriteFileBytes(second, SingleBm(1, 1, {9}));
    const std::string collided = out + pathSeparator + "WALL.BM.png";

    const ProcessResult twice = Run(Command("png", {"--output", out, first, second}));
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_EQ(twice.standardError, "vorlix-cli: " + first + " and " + second + " would both be written to " +
                                       collided + "; nothing was written" + newline);
    EXPECT_FALSE(FileExists(collided));

    // A multiple BM S writes S.0.png, the name a single BM called S.0 writes too.
    WriteFileBytes(work / "S", MultipleBm({{1, 1, {1}}, {1, 1, {2}}}));
    WriteFileBytes(work / "S.0", SingleBm(1, 1, {3}));
    const ProcessResult shared = Run(Command("png", {work / "S", work / "S.0"}));
    EXPECT_EQ(shared.exitCode, 1);
    EXPECT_TRUE(Contains(shared.standardError, "picture 0 of " + work / "S" + " and " + work / "S.0" +
                                                   " would both be written to " + work / "S.0.png"))
        << shared.standardError;
    EXPECT_FALSE(FileExists(work / "S.0.png"));
    EXPECT_FALSE(FileExists(work / "S.1.png"));

    // An output that is a directory.
    MakeDirectory(work / "D.BM.png");
    WriteFileBytes(work / "D.BM", SingleBm(1, 1, {3}));
    const ProcessResult directory = Run(Command("png", {work / "D.BM"}));
    EXPECT_EQ(directory.exitCode, 1);
    EXPECT_EQ(directory.standardError, "vorlix-cli: " + work / "D.BM" + " would be written to " + work / "D.BM.png" +
                                           ", which is a directory; nothing was written" + newline);

    // The sheet over one of its inputs, and over a directory.
    WriteFileBytes(work / "Door.BM", SingleBm(1, 1, {4}));
    const Bytes door = ReadFileBytes(work / "Door.BM");
    const std::string folder = work.Path().substr(0, work.Path().size() - 1);
    const ProcessResult overInput = Run(Command("sheet", {"--output", work / "Door.BM", folder}));
    EXPECT_EQ(overInput.exitCode, 2);
    EXPECT_TRUE(Contains(overInput.standardError,
                         work / "Door.BM" + ", which is the input " + work / "Door.BM" + "; nothing was written"))
        << overInput.standardError;
    EXPECT_EQ(ReadFileBytes(work / "Door.BM"), door);
    const ProcessResult overDirectory = Run(Command("sheet", {"--output", out, folder}));
    EXPECT_EQ(overDirectory.exitCode, 2);
    EXPECT_EQ(overDirectory.standardError,
              "vorlix-cli: " + out + " is a directory; --output names the PNG file to write" + newline);
    // No working file or temporary picture is left behind by any of them.
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(work.Path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(ViewCommands, EveryMessageNamesTheFileAtFault) {
    WriteFileBytes(work / "WALL.BM", SingleBm(3, 2, asymmetricColumns));
    WriteFileBytes(work / "short.pal", Bytes(700, 1));
    WriteFileBytes(work / "short.cmp", ByteBuilder().Text("CMP ").I32(30).I32(0).Repeat(100, 0).Build());
    WriteFileBytes(work / "WALL.mat", MatFileBytes({{2, 1, 1, {1, 2}}}));
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"a short palette", {"png", "-p", work / "short.pal", work / "WALL.BM"}, 1,
         "vorlix-cli: An attempt was made to access " + work / "short.pal" + " past its end. It ended at byte 700, in the palette." + newline},
        {"a short colormap", {"png", "-c", work / "short.cmp", work / "WALL.mat"}, 1,
         "vorlix-cli: warning: " + work / "short.cmp" + " holds 112 bytes, fewer than the 17216 a colormap needs; it looks like a colormap cut short" + newline +
         "vorlix-cli: An attempt was made to access " + work / "short.cmp" + " past its end. It ended at byte 112, in the colormap's palette." + newline},
        {"an empty colormap name", {"png", "-c", "", work / "WALL.mat"}, 2,
         "vorlix-cli: empty file name for --colormap" + newline +
             "Try 'vorlix-cli png --help' for more information." + newline},
        {"an empty palette name for the sheet", {"sheet", "-p", "", work.Path()}, 2,
         "vorlix-cli: empty file name for --palette" + newline +
             "Try 'vorlix-cli sheet --help' for more information." + newline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.standardError, c.message);
        EXPECT_FALSE(FileExists(work / "WALL.BM.png"));
    }
}

// A palette or colormap of another kind is read as the conversion reads it,
// with the same warning naming both kinds, once for each file read: the
// one named, or the default one found for the input.
TEST_F(ViewCommands, PngAndSheetWarnOfAPaletteOrColormapOfAnotherKind) {
    const std::string cmpAsPalette = inputs / "colormap-as.pal";
    WriteFileBytes(cmpAsPalette, Cmp());
    const std::string bmAsPalette = inputs / "TEXTURE.BM";
    WriteFileBytes(bmAsPalette, SingleBm(32, 32, Bytes(1024, 1)));
    const std::string palAsColormap = inputs / "palette-as.cmp";
    WriteFileBytes(palAsColormap, Pal());
    const std::string matAsColormap = inputs / "MATERIAL.MAT";
    WriteFileBytes(matAsColormap, MatFileBytes({{3, 2, 1, asymmetricColumns}}));
    const std::string warning = "vorlix-cli: warning: ";
    struct Case {
        const char* what;
        const char* command;
        std::vector<std::string> options;  // after --palette and --colormap of the right kinds
        std::vector<std::string> files;    // in the folder; none for the folder itself
        std::vector<std::string> warnings;  // the first lines on standard error, and all its warnings
        bool named = true;                  // false: the defaults are looked up
    };
    const Case cases[] = {
        {"png, a texture as the palette", "png", {"-p", bmAsPalette}, {"WALL.BM"},
         {warning + bmAsPalette + ": not a PAL file (it looks like a BM file); read as a palette all the same"}},
        {"png, a palette as the colormap", "png", {"-c", palAsColormap}, {"WALL.mat"},
         {warning + palAsColormap + " holds 768 bytes, fewer than the 82752 a colormap with a transparency table "
                              "needs; it looks like a Dark Forces palette"}},
        {"png, once for two pictures", "png", {"-p", cmpAsPalette}, {"WALL.BM", "OTHER.BM"},
         {warning + cmpAsPalette + ": not a PAL file (it looks like a CMP file); read as a palette all the same"}},
        {"png, the right kinds", "png", {}, {"WALL.BM", "WALL.mat"}, {}},
        {"png, a colormap found as the default palette", "png", {}, {"WALL.BM"},
         {warning + "FOLDER/Standard.pal: not a PAL file (it looks like a CMP file); read as a palette all the same"}, false},
        {"sheet, a texture as the palette", "sheet", {"-p", bmAsPalette}, {},
         {warning + bmAsPalette + ": not a PAL file (it looks like a BM file); read as a palette all the same"}},
        {"sheet, a material as the colormap", "sheet", {"-c", matAsColormap}, {},
         {warning + matAsColormap + ": no CMP signature (it looks like a MAT file); read as a colormap all the same"}},
        {"sheet, the right kinds", "sheet", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDirectory folder;
        WriteFileBytes(folder / "WALL.BM", SingleBm(3, 2, asymmetricColumns));
        WriteFileBytes(folder / "OTHER.BM", SingleBm(3, 2, asymmetricColumns));
        WriteFileBytes(folder / "WALL.mat", MatFileBytes({{3, 2, 1, asymmetricColumns}}));
        if (!c.named) WriteFileBytes(folder / "Standard.pal", Cmp());
        std::vector<std::string> arguments = c.named ? Command(c.command, c.options) : std::vector<std::string>{c.command};
        for (const std::string& file : c.files) arguments.push_back(folder / file);
        if (c.files.empty()) arguments.push_back(folder.Path());
        std::vector<std::string> expected;
        for (std::string line : c.warnings) {
            const std::size_t at = line.find("FOLDER/");
            if (at != std::string::npos) line.replace(at, 7, folder.Path());
            expected.push_back(line);
        }

        const ProcessResult result = Run(arguments);

        EXPECT_EQ(result.standardError.substr(0, Lines(expected).size()), Lines(expected));
        std::size_t count = 0;
        for (std::size_t at = result.standardError.find("warning:"); at != std::string::npos;
             at = result.standardError.find("warning:", at + 1))
            ++count;
        EXPECT_EQ(count, expected.size()) << result.standardError;
    }
}

TEST_F(ViewCommands, NumbersAreDecimalOnly) {
    WriteFileBytes(work / "A.BM", SingleBm(1, 1, {1}));
    const std::string folder = work.Path().substr(0, work.Path().size() - 1);
    for (const char* accepted : {"09", "010", "+4", "1000"}) {
        SCOPED_TRACE(accepted);
        const ProcessResult result = Run(Command("sheet", {"--columns", accepted, folder}));
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
    }
    struct Refused {
        const char* text;
        std::string message;
    };
    const Refused refused[] = {
        {"0x10", "invalid number for --columns: '0x10'"}, {" 4", "invalid number for --columns: ' 4'"},
        {"4.0", "invalid number for --columns: '4.0'"},
        {"", "invalid number for --columns: ''"},         {"0", "--columns must be from 1 to 1000, not '0'"},
        {"-4", "--columns must be from 1 to 1000, not '-4'"}, {"1001", "--columns must be from 1 to 1000, not '1001'"},
        {"99999999999999999999", "invalid number for --columns: '99999999999999999999'"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.text);
        const ProcessResult result = Run(Command("sheet", {"--columns", r.text, folder}));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.standardError,
                  "vorlix-cli: " + r.message + newline + "Try 'vorlix-cli sheet --help' for more information." + newline);
    }
    const ProcessResult box = Run(Command("sheet", {"--box", "012", folder}));
    EXPECT_EQ(box.exitCode, 0) << box.standardError;
}

// The viewing commands read their command lines as the converter does: an
// unknown option is named even when an operand is missing too, and every
// mistake is one line, a pointer to the command's own help, exit 2, with
// nothing read or written.
TEST_F(ViewCommands, UsageMistakesAreReportedAsTheConvertersAre) {
    const std::string wall = work / "WALL.BM";
    WriteFileBytes(wall, SingleBm(3, 2, asymmetricColumns));
    const std::string folder = work.Path().substr(0, work.Path().size() - 1);
    struct Case {
        const char* command;
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {"sheet", {"--bogus"}, "unrecognized option '--bogus'"},
        {"sheet", {"--bogus", folder}, "unrecognized option '--bogus'"},
        {"png", {"-x"}, "invalid option -- 'x'"},
        {"png", {"-lx", wall}, "invalid option -- 'x'"},
        {"info", {wall, "--bogus=1"}, "unrecognized option '--bogus=1'"},
        {"info", {}, "missing file operand"},
        {"info", {"--colours"}, "missing file operand"},
        {"png", {}, "missing file operand"},
        {"png", {"--levels", "-p", palette}, "missing file operand"},
        {"sheet", {}, "missing directory operand"},
        {"sheet", {"--columns", "3"}, "missing directory operand"},
        {"sheet", {folder, wall}, "extra operand '" + wall + "'"},
        {"png", {wall, "--output"}, "option '--output' requires an argument"},
        {"sheet", {folder, "--box"}, "option '--box' requires an argument"},
        {"png", {wall, "-p"}, "option requires an argument -- 'p'"},
        {"info", {"--colours=yes", wall}, "option '--colours' doesn't allow an argument"},
        {"png", {"--levels=no", wall}, "option '--levels' doesn't allow an argument"},
        {"sheet", {"--co", "3", folder}, "option '--co' is ambiguous; possibilities: '--colormap' '--columns'"},
        {"sheet", {"--match", "cielab", folder}, "invalid argument 'cielab' for --match"},
        {"sheet", {"--match=OKLAB", folder}, "invalid argument 'OKLAB' for --match"},
        {"sheet", {"--columns", "abc", folder}, "invalid number for --columns: 'abc'"},
        {"sheet", {"--columns=3", "--columns=0", folder}, "--columns must be from 1 to 1000, not '0'"},
        {"sheet", {"-o", "", folder}, "empty file name for --output"},
        {"png", {"-o", "", wall}, "empty file name for --output"},
        {"png", {"-o", wall, wall}, wall + ": not a directory"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {c.command};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::string trace;
        for (const std::string& argument : arguments) trace += " '" + argument + "'";
        SCOPED_TRACE(trace);
        const ProcessResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_EQ(result.standardError, "vorlix-cli: " + c.message + newline + "Try 'vorlix-cli " + c.command +
                                            " --help' for more information." + newline);
        EXPECT_FALSE(FileExists(work / "WALL.BM.png"));
        EXPECT_FALSE(FileExists(work / "sheet.png"));
    }
}

// Given twice, an option takes its last value, as the converter's options do.
TEST_F(ViewCommands, ARepeatedOptionTakesItsLastValue) {
    WriteFileBytes(work / "A.BM", SingleBm(1, 1, {1}));
    WriteFileBytes(work / "B.BM", SingleBm(1, 1, {2}));
    const std::string folder = work.Path().substr(0, work.Path().size() - 1);
    TempDirectory outputs;
    const ProcessResult twice = Run(Command(
        "sheet", {"--columns", "1", "--columns", "2", "-o", outputs / "discarded.png", "-o", outputs / "twice.png", folder}));
    ASSERT_EQ(twice.exitCode, 0) << twice.standardError;
    const ProcessResult once = Run(Command("sheet", {"--columns", "2", "-o", outputs / "once.png", folder}));
    ASSERT_EQ(once.exitCode, 0) << once.standardError;
    EXPECT_FALSE(FileExists(outputs / "discarded.png"));
    EXPECT_EQ(ReadFileBytes(outputs / "twice.png"), ReadFileBytes(outputs / "once.png"));

    // The folder given first need not exist: only the last one is used.
    const ProcessResult png = Run(Command("png", {"-o", work / "missing", "-o", outputs.Path(), work / "A.BM"}));
    EXPECT_EQ(png.exitCode, 0) << png.standardError;
    EXPECT_TRUE(FileExists(outputs / "A.BM.png"));
}

// --help is the GNU layout: the usage line first, then each option on a line
// of its own with its value in capitals and its default; on standard output,
// exit 0, and read in order like any option.
TEST_F(ViewCommands, HelpIsTheGnuLayout) {
    struct Case {
        const char* command;
        std::string usage;
        std::vector<std::string> lines;  // beginnings of lines of the help
    };
    const Case cases[] = {
        {"png",
         "Usage: vorlix-cli png [OPTION]... FILE...",
         {"  -p, --palette=FILE   Dark Forces palette (PAL) for BM pictures (default:",
          "  -c, --colormap=FILE  Jedi Knight colormap (CMP) for MAT pictures (default:",
          "  -l, --levels         every mipmap level", "  -o, --output=DIR     directory for the PNG files",
          "  -h, --help           display this help and exit"}},
        {"sheet",
         "Usage: vorlix-cli sheet [OPTION]... DIRECTORY",
         {"  -p, --palette=FILE  ", "  -c, --colormap=FILE ",
          "  -o, --output=FILE       the PNG file, its folder made if missing (default:",
          "      --columns=N         tiles per row, 1 to 1000 (default: 4)", "      --box=N             ",
          "      --transparency      show colour 0 of pictures flagged see-through as a",
          "  -w, --weight=W          ", "      --match=METHOD      ", "      --avoid-fullbright  ",
          "  -h, --help              display this help and exit"}},
        {"info",
         "Usage: vorlix-cli info [OPTION]... FILE...",
         {"      --colours  also list every palette entry", "  -h, --help     display this help and exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const ProcessResult help = Run({c.command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.standardError, "");
        EXPECT_EQ(help.standardOutput.rfind(c.usage + newline, 0), 0u) << help.standardOutput;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(Contains(help.standardOutput, newline + line)) << line << "\n" << help.standardOutput;
        EXPECT_EQ(Run({c.command, "-h", "--bogus"}).standardOutput, help.standardOutput);
        EXPECT_EQ(Run({c.command, "--bogus", "--help"}).exitCode, 2);
    }
    EXPECT_TRUE(Contains(Run({"sheet", "--help"}).standardOutput, "(default: 128)"));
    EXPECT_TRUE(Contains(Run({"sheet", "--help"}).standardOutput, "(default: 2.5)"));
}

// The sheet's --weight is the converter's: the same numbers, the same words.
TEST_F(ViewCommands, SheetWeightIsReadAsTheConvertersIs) {
    WriteFileBytes(work / "A.BM", SingleBm(1, 1, {1}));
    const std::string folder = work.Path().substr(0, work.Path().size() - 1);
    for (const char* accepted : {"2.5", ".75", "1e-3", "+3", "0"}) {
        SCOPED_TRACE(accepted);
        const ProcessResult result = Run(Command("sheet", {"--weight", accepted, folder}));
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
    }
    for (const char* refused : {"0x10", " 2.5", "2.5 ", "inf", "nan", "1e400", "1,5", "abc", ""}) {
        SCOPED_TRACE(refused);
        const ProcessResult result = Run(Command("sheet", {"-w", refused, "-o", work / "refused.png", folder}));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.standardError, "vorlix-cli: invalid number for --weight: '" + std::string(refused) + "'" +
                                            newline + "Try 'vorlix-cli sheet --help' for more information." +
                                            newline);
        EXPECT_FALSE(FileExists(work / "refused.png"));
    }
    const ProcessResult huge = Run(Command("sheet", {"-w", "1e153", "-o", work / "refused.png", folder}));
    EXPECT_EQ(huge.exitCode, 2);
    EXPECT_TRUE(Contains(huge.standardError, "(the largest accepted magnitude is 1e150)")) << huge.standardError;
    EXPECT_FALSE(FileExists(work / "refused.png"));
}

TEST_F(ViewCommands, PngSaysWhyATextureIsNotDrawn) {
    // Written with no mipmap level: 64 x 64 in its head, no pixels.
    WriteFileBytes(work / "flat.mat", MatFileBytes({{64, 64, 0, {}}, {0, 4, 1, {}}}));
    const ProcessResult result = Run(Command("png", {work / "flat.mat"}));
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput,
              "Skipped texture 0 of " + work / "flat.mat" + ": 64 x 64 pixels with no mipmap level stored" +
                  newline + "Skipped texture 1 of " + work / "flat.mat" + ": 0 x 4 pixels, nothing to draw" + newline);
}

// A directory too large for one picture is shown on numbered pages: 2,400
// one-pixel pictures in tiles of 89 x 20 are 2,336 tiles (584 rows) on the
// first page and 64 (16 rows) on the second.
TEST_F(ViewCommands, SheetOfManyPicturesIsSplitIntoPages) {
    std::vector<Frame> frames(2400, Frame{1, 1, {7}});
    WriteFileBytes(work / "MANY.BM", MultipleBm(frames));
    const std::string folder = work.Path().substr(0, work.Path().size() - 1);

    const ProcessResult result = Run(Command("sheet", {folder}));

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_TRUE(Contains(result.standardOutput, "Wrote " + work / "sheet-1.png" + " (396 x 16360, pictures 1 to 2336)" +
                                                    newline + "Wrote " + work / "sheet-2.png" +
                                                    " (396 x 456, pictures 2337 to 2400)" + newline))
        << result.standardOutput.substr(result.standardOutput.size() - 400);
    EXPECT_FALSE(FileExists(work / "sheet.png"));
    const Png second = DecodePng(work / "sheet-2.png");
    ASSERT_EQ(second.width, 396);
    ASSERT_EQ(second.height, 456);
    EXPECT_EQ(second.At(8, 8), PalColour(7));  // a one-pixel picture in a one-pixel box
    EXPECT_EQ(second.At(9, 8), (Rgb{32, 32, 32}));
    EXPECT_EQ(second.At(13, 8), (Rgb{64, 64, 64}));  // the empty box where the MAT would be
}

// --- The command words and the conversion's command line ------------------------------------

TEST_F(ViewCommands, ADirectoryNamedLikeACommandIsConvertedWhenNamedOtherwise) {
    const std::string directory = work / "png";
    MakeDirectory(directory);
    WriteFileBytes(directory + pathSeparator + "a.bm", SingleBm(1, 1, {9}));
    const std::vector<std::string> options = {"--palette", palette, "--colormap", colormap, "--quiet"};

    // As the first argument the word is the command, which wants files.
    const ProcessResult command = Run({"png"}, work.Path());
    EXPECT_EQ(command.exitCode, 2);
    EXPECT_FALSE(FileExists(directory + pathSeparator + "a.mat"));

    for (const std::vector<std::string>& line :
         {std::vector<std::string>{"." + std::string(1, pathSeparator) + "png"}, std::vector<std::string>{"--", "png"}}) {
        SCOPED_TRACE(line.back());
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), line.begin(), line.end());
        const ProcessResult result = Run(arguments, work.Path());
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(ReadFileBytes(directory + pathSeparator + "a.mat").size(), 76u + 40 + 24 + 1);
    }
}

}  // namespace
