// The colour-quality options of vorlix-cli from the outside: --match,
// --avoid-fullbright, --mip-filter and --solid-colour reach the MAT files,
// and their values are checked.
#include "tests/cli_program.h"
#include "tests/process_runner.h"
#include "tests/test_support.h"
#include "view/oklab_difference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Dark Forces palette: colour i is the grey (i, i, i) in six bits for i < 64,
// so 0 is black and 63 white; colour 64 is the dark blue (0, 0, 20), eight
// bits (0, 0, 81); the rest black.
Bytes Palette() {
    ByteBuilder pal;
    for (int i = 0; i < 256; ++i) {
        const auto grey = static_cast<std::uint8_t>(i < 64 ? i : 0);
        if (i == 64)
            pal.U8s({0, 0, 20});
        else
            pal.U8(grey).U8(grey).U8(grey);
    }
    return pal.Build();
}

// Jedi Knight colormap: entry j is the grey (j, j, j), except that entry 1 is
// the dark blue (0, 0, 42), entry 2 (16, 0, 81) and entry 255 is white twice
// over: entry 254 is white too. Every light level darkens j to j / 2 (or 0),
// but keeps 255 and 254 as they are: both whites are full-bright, and so is
// black (0 / 2 is 0).
Bytes Colormap(bool whiteFullBright) {
    ByteBuilder cmp;
    cmp.Text("CMP ").I32(30).I32(0).Repeat(52, 0);
    for (int j = 0; j < 256; ++j) {
        if (j == 1)
            cmp.U8s({0, 0, 42});
        else if (j == 2)
            cmp.U8s({16, 0, 81});
        else if (j == 254)
            cmp.U8s({255, 255, 255});
        else
            cmp.U8(static_cast<std::uint8_t>(j)).U8(static_cast<std::uint8_t>(j)).U8(static_cast<std::uint8_t>(j));
    }
    for (int level = 0; level < 64; ++level)
        for (int j = 0; j < 256; ++j) cmp.U8(static_cast<std::uint8_t>(j >= 254 && whiteFullBright ? j : j / 2));
    return cmp.Build();
}

// A single BM of width x height with its pixel bytes in storage order; with
// byteA 0x08 its colour 0 is see-through.
Bytes SingleBm(std::int16_t width, std::int16_t height, const Bytes& columns, std::uint8_t byteA = 0) {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(width).I16(height).I16(0).I16(0).U8(byteA).U8(0).U16(0);
    bm.U32(static_cast<std::uint32_t>(columns.size())).Repeat(12, 0).Append(columns);
    return bm.Build();
}

// The record's offset 4 of texture 0.
std::int32_t SolidColourOf(const Bytes& mat) {
    if (mat.size() < 84) return -1;
    return static_cast<std::int32_t>(mat[80] | mat[81] << 8 | mat[82] << 16 | static_cast<std::uint32_t>(mat[83]) << 24);
}

class ColourOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(palette, Palette());
        WriteFileBytes(colormap, Colormap(true));
    }

    // Converts one BM with the options; returns its MAT.
    Bytes Convert(const Bytes& bm, std::vector<std::string> options) {
        WriteFileBytes(work / "t.bm", bm);
        std::vector<std::string> arguments = {"-q", "-p", palette, "-c", colormap};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(work.Path());
        const ProcessResult result = RunProcess(CliPath(), arguments);
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        return ReadFileBytes(work / "t.mat");
    }

    TempDirectory inputs;
    TempDirectory work;
    const std::string palette = inputs / "df.pal";
    const std::string colormap = inputs / "jk.cmp";
};

TEST_F(ColourOptionsTest, MatchChoosesTheColourOfEachMeasure) {
    // The dark blue: weighted RGB prefers entry 1, half as bright, OKLab entry 2.
    const Bytes bm = SingleBm(1, 1, {64});
    EXPECT_EQ(Convert(bm, {}), MatFileBytes({{1, 1, 1, {1}}}));
    EXPECT_EQ(Convert(bm, {"--match", "weighted"}), MatFileBytes({{1, 1, 1, {1}}}));
    EXPECT_EQ(Convert(bm, {"--match", "oklab"}), MatFileBytes({{1, 1, 1, {2}}}));
    EXPECT_EQ(Convert(bm, {"--match", "oklab", "--weight", "0"}), MatFileBytes({{1, 1, 1, {2}}}));
}

TEST_F(ColourOptionsTest, AvoidFullbrightLeavesTheGlowingWhitesOut) {
    // White (63) lands on 254, the first white; left out, the nearest is grey 253.
    const Bytes bm = SingleBm(2, 1, {63, 0});
    EXPECT_EQ(Convert(bm, {}), MatFileBytes({{2, 1, 1, {254, 0}}}));
    for (const char* match : {"weighted", "oklab"}) {
        SCOPED_TRACE(match);
        // Black is full-bright too (every level keeps 0): the next darkest is 3.
        EXPECT_EQ(Convert(bm, {"--avoid-fullbright", "--match", match}), MatFileBytes({{2, 1, 1, {253, 3}}}));
    }
    // A colormap whose whites light does darken: nothing changes for them.
    WriteFileBytes(colormap, Colormap(false));
    EXPECT_EQ(Convert(bm, {"--avoid-fullbright"}), MatFileBytes({{2, 1, 1, {254, 3}}}));
}

TEST_F(ColourOptionsTest, BoxFilterAndSolidColour) {
    // 2 x 2, a white column and a black one. Point-sampled, level 1 is the
    // top-left pixel; boxed, it is half the light of white: grey 188. The
    // solid colour is the same mean; without the option it is 0.
    const Bytes bm = SingleBm(2, 2, {63, 63, 0, 0});
    const Bytes level0 = {254, 0, 254, 0};
    Bytes point = level0, boxed = level0;
    point.push_back(254);
    boxed.push_back(188);
    EXPECT_EQ(Convert(bm, {"-m", "2"}), MatFileBytes({{2, 2, 2, point}}));
    EXPECT_EQ(Convert(bm, {"-m", "2", "--mip-filter", "point"}), MatFileBytes({{2, 2, 2, point}}));
    EXPECT_EQ(Convert(bm, {"-m", "2", "--mip-filter", "box"}), MatFileBytes({{2, 2, 2, boxed}}));

    const Bytes solid = Convert(bm, {"-m", "2", "--solid-colour"});
    EXPECT_EQ(SolidColourOf(solid), 188);
    Bytes withoutSolid = solid;
    withoutSolid[80] = 0;
    EXPECT_EQ(withoutSolid, MatFileBytes({{2, 2, 2, point}}));
    // Taller than wide, with only its bottom row white: a quarter of white's
    // light, grey 137; the top rows alone would give black.
    EXPECT_EQ(SolidColourOf(Convert(SingleBm(2, 4, {63, 0, 0, 0, 63, 0, 0, 0}), {"--solid-colour"})), 137);

    // With the conversion off, the means are taken and matched in the Dark
    // Forces palette: half of white is six-bit grey 46 (eight bits 186, the
    // nearest of the expanded greys to 187.5).
    const Bytes kept = Convert(bm, {"-m", "2", "--no-convert", "--mip-filter", "box", "--solid-colour"});
    EXPECT_EQ(SolidColourOf(kept), 46);
    Bytes keptLevels = {63, 0, 63, 0, 46};
    Bytes expected = MatFileBytes({{2, 2, 2, keptLevels}});
    expected[80] = 46;
    EXPECT_EQ(kept, expected);
}

TEST_F(ColourOptionsTest, BoxFilterKeepsTheHolesOfSeeThroughPictures) {
    // Rows from the top: black (the key), white, white, black; black, black,
    // white, white. Boxed into 2 x 1, the left box is three quarters key and
    // stays the key; the right box's one key pixel is left out, and its three
    // whites stay white. Without --transparency black is a colour like any
    // other: a quarter and three quarters of white's light.
    const Bytes columns = {0, 0, 0, 63, 63, 63, 63, 0};
    const Bytes level0 = {0, 254, 254, 0, 0, 0, 254, 254};
    const auto levelsOf = [](const Bytes& mat) { return Bytes(mat.end() - 10, mat.end()); };
    Bytes keyed = level0, plain = level0;
    keyed.insert(keyed.end(), {0, 254});
    const auto grey = [](double light) {
        return static_cast<std::uint8_t>(std::lround(255 * (1.055 * std::pow(light, 1 / 2.4) - 0.055)));
    };
    plain.insert(plain.end(), {grey(0.25), grey(0.75)});
    ASSERT_EQ(plain[8], 137);
    EXPECT_EQ(levelsOf(Convert(SingleBm(4, 2, columns, 0x08), {"-m", "2", "--mip-filter", "box", "--transparency"})),
              keyed);
    EXPECT_EQ(levelsOf(Convert(SingleBm(4, 2, columns, 0x08), {"-m", "2", "--mip-filter", "box"})), plain);
    EXPECT_EQ(levelsOf(Convert(SingleBm(4, 2, columns), {"-m", "2", "--mip-filter", "box", "--transparency"})), plain);
}

TEST_F(ColourOptionsTest, UnknownValuesAreUsageErrors) {
    WriteFileBytes(work / "t.bm", SingleBm(1, 1, {1}));
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--match", "cielab"}, {"--match", "OKLAB"}, {"--mip-filter", "lanczos"},
          {"--match"}, {"--mip-filter", ""}}) {
        SCOPED_TRACE(options.front() + (options.size() > 1 ? " " + options.back() : ""));
        std::vector<std::string> arguments = {"-p", palette, "-c", colormap};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(work.Path());
        const ProcessResult result = RunProcess(CliPath(), arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_FALSE(FileExists(work / "t.mat"));
    }
}

TEST_F(ColourOptionsTest, SheetShowsWhatAConversionWithItsOptionsWrites) {
    // Drawn from the BM files alone, the sheet of an oklab conversion is the
    // sheet of the MAT files that such a conversion leaves, to the byte.
    WriteFileBytes(work / "blue.bm", SingleBm(2, 1, {64, 30}));
    WriteFileBytes(work / "t.bm", SingleBm(2, 2, {63, 63, 0, 0}));
    const std::string drawn = inputs / "drawn.png", read = inputs / "read.png";
    const ProcessResult before = RunProcess(
        CliPath(), {"sheet", "-p", palette, "-c", colormap, "--match", "oklab", "--avoid-fullbright", "-o", drawn,
                    work.Path()});
    ASSERT_EQ(before.exitCode, 0) << before.standardError;
    EXPECT_FALSE(FileExists(work / "blue.mat"));

    const ProcessResult conversion = RunProcess(
        CliPath(), {"-q", "-p", palette, "-c", colormap, "--match", "oklab", "--avoid-fullbright", work.Path()});
    ASSERT_EQ(conversion.exitCode, 0) << conversion.standardError;
    const ProcessResult after = RunProcess(CliPath(), {"sheet", "-p", palette, "-c", colormap, "-o", read, work.Path()});
    ASSERT_EQ(after.exitCode, 0) << after.standardError;

    EXPECT_EQ(ReadFileBytes(drawn), ReadFileBytes(read));
    const auto withoutLastLine = [](const std::string& text) {
        return text.substr(0, text.rfind("Wrote "));
    };
    EXPECT_EQ(withoutLastLine(before.standardOutput), withoutLastLine(after.standardOutput));
    EXPECT_NE(before.standardOutput.find("t.bm"), std::string::npos) << before.standardOutput;

    // The weighted match draws the dark blue otherwise.
    const std::string weighted = inputs / "weighted.png";
    ASSERT_EQ(RunProcess(CliPath(), {"sheet", "-p", palette, "-c", colormap, "--weight", "2.5", "-o", weighted,
                                     work.Path()}).exitCode, 0);
    EXPECT_NE(ReadFileBytes(weighted), ReadFileBytes(read));
}

TEST(OkLabDifferenceTest, MeanAndWorstOfThePixels) {
    RgbPicture grey(2, 1, {128, 128, 128});
    RgbPicture half = grey;
    half.Set(1, 0, {255, 255, 255});
    const double greyToWhite = 100 * (1 - 0.59987);  // L of sRGB grey 128 is 0.59987
    OkLabDifference same, differs;
    ASSERT_TRUE(MeasureOkLabDifference(grey, grey, same));
    EXPECT_EQ(same.mean, 0.0);
    EXPECT_EQ(same.worst, 0.0);
    ASSERT_TRUE(MeasureOkLabDifference(grey, half, differs));
    EXPECT_NEAR(differs.worst, greyToWhite, 1e-3);
    EXPECT_NEAR(differs.mean, greyToWhite / 2, 1e-3);
    EXPECT_FALSE(MeasureOkLabDifference(grey, RgbPicture(1, 2, {0, 0, 0}), same));
}

}  // namespace
