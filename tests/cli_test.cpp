// vorlix-cli from the outside: the program is started as a user would start
// it, with its standard output going to a file (never a terminal, so every
// status text arrives as a line of its own), on directories of BM, PAL and CMP
// files built here byte by byte. The MAT files it leaves are compared with
// bytes laid out in the test from the MAT rules.
#include "tests/cli_program.h"
#include "tests/process_runner.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <sys/stat.h>
#endif

namespace {

const std::string programName = "vorlix-cli";

// The absolute form of an existing directory as a program started in it sees
// it (links resolved on POSIX, as getcwd reports them).
std::string AbsoluteDirectory(const std::string& path) {
#ifdef _WIN32
    char full[MAX_PATH];
    const DWORD length = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : path;
#else
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
#endif
}

// --- Input files ---------------------------------------------------------

// Dark Forces palette (768 bytes of six-bit red, green, blue): colour i is
// (i mod 64, 21 x (i div 64), 0), so all 256 colours differ and indices 0-63,
// 64-127, 128-191 and 192-255 form four groups of one green each.
Bytes DarkForcesPalette() {
    ByteBuilder pal;
    for (int i = 0; i < 256; ++i) {
        pal.U8(static_cast<std::uint8_t>(i % 64)).U8(static_cast<std::uint8_t>(21 * (i / 64))).U8(0);
    }
    return pal.Build();
}

// A six-bit component scaled to eight bits, rounded to the nearest.
std::uint8_t Expand(int v) { return static_cast<std::uint8_t>((v * 255 + 31) / 63); }

// Jedi Knight colormap, flag 0 (no transparency table): palette entry j holds
// Dark Forces colour (j + 1) mod 256 in eight bits. Every Dark Forces colour
// therefore stands exactly once in it, one index lower: converted, index p
// becomes p - 1, and 0 becomes 255.
Bytes Colormap() {
    ByteBuilder cmp;
    cmp.Text("CMP ").I32(30).I32(0).Repeat(52, 0);
    for (int j = 0; j < 256; ++j) {
        const int i = (j + 1) % 256;
        cmp.U8(Expand(i % 64)).U8(Expand(21 * (i / 64))).U8(0);
    }
    cmp.Repeat(64 * 256, 0);  // light levels
    return cmp.Build();
}

std::uint8_t Shifted(std::uint8_t p) { return static_cast<std::uint8_t>(p + 255); }

// With weight 0 red counts for nothing, and blue is 0 throughout: the search
// keeps the first entry whose green equals p's. For group 0 that is entry 0
// (it holds colour 1), for group g > 0 entry 64g - 1 (it holds colour 64g).
std::uint8_t GreenOnly(std::uint8_t p) {
    const int group = p / 64;
    return static_cast<std::uint8_t>(group == 0 ? 0 : 64 * group - 1);
}

// BM main header (32 bytes) of a single picture, then its W x H pixel bytes,
// column by column from the left, each column from the bottom row up.
Bytes SingleBm(std::int16_t width, std::int16_t height, const Bytes& columns) {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E);
    bm.I16(width).I16(height).I16(0).I16(0);  // width, height, aux x, aux y
    bm.U8(0).U8(0).U16(0);                    // byte a, byte b, word c
    bm.U32(static_cast<std::uint32_t>(columns.size())).Repeat(12, 0);
    bm.Append(columns);
    return bm.Build();
}

// A multiple BM: width 1, height other than 1, aux y = number of pictures;
// two ignored bytes and an ignored offset table, then per picture a 28-byte
// sub-header and exactly its data size in pixel bytes.
struct Picture {
    std::int16_t width;
    std::int16_t height;
    Bytes columns;
};
Bytes MultipleBm(const std::vector<Picture>& pictures) {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E);
    bm.I16(1).I16(static_cast<std::int16_t>(pictures.size())).I16(0);
    bm.I16(static_cast<std::int16_t>(pictures.size()));
    bm.U8(0).U8(0).U16(0).U32(0).Repeat(12, 0);
    bm.U8(0).U8(0);
    for (std::size_t i = 0; i < pictures.size(); ++i) bm.U32(0);
    for (const Picture& picture : pictures) {
        bm.I16(picture.width).I16(picture.height).I16(0).I16(0);
        bm.U32(static_cast<std::uint32_t>(picture.columns.size()));
        bm.U8(0).Repeat(3, 0).Repeat(3, 0).Repeat(5, 0).U8(0).Repeat(3, 0);
        bm.Append(picture.columns);
    }
    return bm.Build();
}

// --- Expected output ---------------------------------------------------------

Bytes Mapped(const Bytes& bytes, std::uint8_t (*map)(std::uint8_t)) {
    Bytes result;
    for (const std::uint8_t p : bytes) result.push_back(map == nullptr ? p : map(p));
    return result;
}

// The 4 x 2 picture used throughout, stored columns (bottom, top):
// (0, 5), (70, 100), (64, 127), (200, 255). Level 0 is its rows from the top;
// level 1 (2 x 1, scales 2 and 2) takes columns 0 and 2 of the top row.
const Bytes wideColumns = {0, 5, 70, 100, 64, 127, 200, 255};
const Bytes wideLevel0 = {5, 100, 127, 255, 0, 70, 64, 200};
const Bytes wideLevel1 = {5, 127};

// --- Fixture -----------------------------------------------------------------

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(palette, DarkForcesPalette());
        WriteFileBytes(colormap, Colormap());
    }

    // The directory's path as typed on a command line: no separator at the end.
    std::string WorkArgument() const { return work.Path().substr(0, work.Path().size() - 1); }

    ProcessResult Run(std::vector<std::string> arguments, const std::string& in = std::string()) {
        return RunProcess(CliPath(), arguments, in);
    }

    // The options that name this fixture's palette and colormap, then extra.
    std::vector<std::string> WithInputs(const std::vector<std::string>& extra) const {
        std::vector<std::string> arguments = {"--palette", palette, "--colormap", colormap};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    std::vector<std::string> PreparationLines() const {
        return {"Creating view palette...", "Loading Colormap " + colormap + "...",
                "Loading Dark Forces Palette " + palette + "...",
                "Creating Conversion Table (may take a minute)..."};
    }

    // The lines of one converted file, whose input path is directory + name.
    static std::vector<std::string> FileLines(const std::string& directory, const std::string& name,
                                              bool convert) {
        const std::string base = name.substr(0, name.size() - 2);
        std::vector<std::string> lines = {"Loading " + directory + name + "..."};
        if (convert) lines.push_back("Converting Color Information...");
        lines.push_back("Writing " + directory + base + "mat...");
        return lines;
    }

    TempDirectory inputs;
    TempDirectory work;
    const std::string palette = inputs / "standard.pal";
    const std::string colormap = inputs / "jk.cmp";
};

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// --- A whole run ---------------------------------------------------------------

TEST_F(CliTest, ConvertsEveryBmFileInListingOrderAndPrintsEveryStatus) {
    // A.BM: 2 x 2, stored a = 0x10, b = 0x20 (column 0 bottom, top), c = 0x30,
    // d = 0x00 (column 1): level 0 is b, d, a, c.
    WriteFileBytes(work / "A.BM", SingleBm(2, 2, {0x10, 0x20, 0x30, 0x00}));
    WriteFileBytes(work / "b.bm", SingleBm(4, 2, wideColumns));
    WriteFileBytes(work / "C.Bm", MultipleBm({{2, 1, {0x41, 0x42}}, {1, 1, {0x80}}}));
    WriteFileBytes(work / "readme.txt", ByteBuilder().Text("not a texture").Build());

    const ProcessResult result = Run(WithInputs({WorkArgument()}));

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    const std::string misread = " pixels wide, not a multiple of 4: the engine's desktop builds misread it";
    const std::string warning = programName + ": warning: " + work.Path();
    EXPECT_EQ(result.standardError,
              Lines({warning + "A.BM: level 0 of the picture is 2" + misread,
                     warning + "C.Bm: level 0 of picture 0 is 2" + misread,
                     warning + "C.Bm: level 0 of picture 1 is 1 pixel wide, not a multiple of 4: the engine's desktop "
                               "builds misread it",
                     warning + "C.Bm: level 0 of picture 0 is misread in a material of 2 pictures: the engine's desktop "
                               "builds crash on it"}));
    std::vector<std::string> expected = PreparationLines();
    Append(expected, FileLines(work.Path(), "A.BM", true));
    Append(expected, FileLines(work.Path(), "b.bm", true));
    Append(expected, FileLines(work.Path(), "C.Bm", true));
    expected.push_back("Done.");
    EXPECT_EQ(result.standardOutput, Lines(expected));

    EXPECT_EQ(ReadFileBytes(work / "A.mat"), MatFileBytes({{2, 2, 1, {0x1F, 0xFF, 0x0F, 0x2F}}}));
    EXPECT_EQ(ReadFileBytes(work / "b.mat"), MatFileBytes({{4, 2, 1, Mapped(wideLevel0, Shifted)}}));
    EXPECT_EQ(ReadFileBytes(work / "C.mat"), MatFileBytes({{2, 1, 1, {0x40, 0x41}}, {1, 1, 1, {0x7F}}}));
    EXPECT_FALSE(FileExists(work / "readme.mat"));
}

struct OptionCase {
    const char* name;
    std::vector<std::string> options;
    std::uint8_t (*map)(std::uint8_t);  // null: the indices stay as loaded
    std::int32_t mipmapCount;           // as it must stand in the texture head
    int levelsWritten;                  // of the 4 x 2 picture's two non-empty levels
};

void PrintTo(const OptionCase& option, std::ostream* out) { *out << option.name; }

class CliOptionTest : public CliTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(CliOptionTest, ReachesTheWrittenTexture) {
    const OptionCase& option = GetParam();
    WriteFileBytes(work / "b.bm", SingleBm(4, 2, wideColumns));
    std::vector<std::string> arguments = option.options;
    arguments.push_back(WorkArgument());

    const ProcessResult result = Run(WithInputs(arguments));

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    std::vector<std::string> expected = PreparationLines();
    Append(expected, FileLines(work.Path(), "b.bm", option.map != nullptr));
    expected.push_back("Done.");
    EXPECT_EQ(result.standardOutput, Lines(expected));

    Bytes levels;
    if (option.levelsWritten >= 1) levels = Mapped(wideLevel0, option.map);
    if (option.levelsWritten >= 2) {
        const Bytes level1 = Mapped(wideLevel1, option.map);
        levels.insert(levels.end(), level1.begin(), level1.end());
    }
    EXPECT_EQ(ReadFileBytes(work / "b.mat"), MatFileBytes({{4, 2, option.mipmapCount, levels}}));
}

// Level 2 of a 4 x 2 picture is 1 x 0 and every later one is empty too, so
// any count above 2 writes the same bytes as 2, with the count in the head.
INSTANTIATE_TEST_SUITE_P(
    Options, CliOptionTest,
    ::testing::Values(OptionCase{"Defaults", {}, Shifted, 1, 1},
                      OptionCase{"NoConvert", {"--no-convert"}, nullptr, 1, 1},
                      OptionCase{"TwoMipmaps", {"--mipmaps", "2"}, Shifted, 2, 2},
                      OptionCase{"ShortMipmapsOption", {"-m", "2", "--no-convert"}, nullptr, 2, 2},
                      OptionCase{"LeadingZeroIsDecimal", {"--mipmaps", "010"}, Shifted, 10, 2},
                      OptionCase{"NoMipmaps", {"--mipmaps", "0"}, Shifted, 0, 0},
                      OptionCase{"NegativeMipmaps", {"--mipmaps", "-1"}, Shifted, -1, 0},
                      OptionCase{"WeightZero", {"--weight", "0"}, GreenOnly, 1, 1},
                      OptionCase{"ValueAfterEquals", {"--mipmaps=2"}, Shifted, 2, 2},
                      OptionCase{"ValueJoinedToLetter", {"-m2"}, Shifted, 2, 2},
                      OptionCase{"LastOneCounts", {"-m", "4", "--mipmaps", "2"}, Shifted, 2, 2},
                      OptionCase{"AbbreviatedNames", {"--mipm", "2", "--no-c"}, nullptr, 2, 2},
                      OptionCase{"WeightWithExponent", {"-w", "0e3"}, GreenOnly, 1, 1},
                      OptionCase{"NegativeWeightValue", {"--weight", "-0.0"}, GreenOnly, 1, 1}),
    [](const ::testing::TestParamInfo<OptionCase>& test) { return std::string(test.param.name); });

TEST_F(CliTest, QuietPrintsNothingButStillConvertsAndStillReportsErrors) {
    WriteFileBytes(work / "b.bm", SingleBm(4, 2, wideColumns));

    const ProcessResult quiet = Run(WithInputs({"--quiet", WorkArgument()}));
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.standardOutput, "");
    EXPECT_EQ(quiet.standardError, "");
    EXPECT_EQ(ReadFileBytes(work / "b.mat"), MatFileBytes({{4, 2, 1, Mapped(wideLevel0, Shifted)}}));

    const std::string missing = inputs / "missing.pal";
    const ProcessResult failed =
        Run({"-q", "--palette", missing, "--colormap", colormap, WorkArgument()});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.standardOutput, "");
    EXPECT_EQ(failed.standardError, Lines({programName + ": " + missing + " was not found."}));
}

// --- The palette and colormap nobody named --------------------------------------

TEST_F(CliTest, DefaultPaletteAndColormapAreTakenFromTheDirectoryFirst) {
    WriteFileBytes(work / "b.bm", SingleBm(4, 2, wideColumns));
    WriteFileBytes(work / "Standard.pal", DarkForcesPalette());
    WriteFileBytes(work / "Uicolorm.cmp", Colormap());

    const ProcessResult result = Run({WorkArgument()});

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    std::vector<std::string> expected = {"Creating view palette...",
                                         "Loading Colormap " + work.Path() + "Uicolorm.cmp...",
                                         "Loading Dark Forces Palette " + work.Path() + "Standard.pal...",
                                         "Creating Conversion Table (may take a minute)..."};
    Append(expected, FileLines(work.Path(), "b.bm", true));
    expected.push_back("Done.");
    EXPECT_EQ(result.standardOutput, Lines(expected));
    EXPECT_EQ(ReadFileBytes(work / "b.mat"), MatFileBytes({{4, 2, 1, Mapped(wideLevel0, Shifted)}}));
}

TEST_F(CliTest, DefaultPaletteAndColormapAreTakenFromBesideTheProgramNext) {
    WriteFileBytes(work / "b.bm", SingleBm(4, 2, wideColumns));
    // A copy of the program in a folder of its own, with the two files beside it.
    const TempDirectory programFolder;
    const std::string program = CliPath();
    const std::string copy = programFolder / program.substr(program.find_last_of("/\\") + 1);
    WriteFileBytes(copy, ReadFileBytes(program));
#ifndef _WIN32
    ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
#endif
    WriteFileBytes(programFolder / "Standard.pal", DarkForcesPalette());
    WriteFileBytes(programFolder / "Uicolorm.cmp", Colormap());

    const ProcessResult result = RunProcess(copy, {"--no-convert", WorkArgument()});

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_NE(result.standardOutput.find("Standard.pal..." + newline), std::string::npos) << result.standardOutput;
    EXPECT_EQ(ReadFileBytes(work / "b.mat"), MatFileBytes({{4, 2, 1, wideLevel0}}));
}

// Every command looks in the same three places (the input's folder, the
// program's, the installed data folder) and names them all.
TEST_F(CliTest, DefaultsFoundNowhereAreNamedWithEveryPlaceLookedIn) {
    WriteFileBytes(work / "b.bm", SingleBm(4, 2, wideColumns));
    const std::string program = CliPath();
    const std::string programFolder = program.substr(0, program.find_last_of("/\\") + 1);
    const std::string above = programFolder.substr(0, programFolder.find_last_of("/\\", programFolder.size() - 2) + 1);
    const std::string places = work.Path() + ", " + programFolder + " or " + above + "share" + pathSeparator +
                               "vorlix" + pathSeparator;
    const std::string paletteMissing = "Standard.pal was not found in " + places + "; give --palette FILE";
    const std::string colormapMissing = "Uicolorm.cmp was not found in " + places + "; give --colormap FILE";
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> errors;  // after "vorlix-cli: "
    };
    const Case cases[] = {
        {{WorkArgument()}, {paletteMissing, colormapMissing}},
        {{"png", work / "b.bm"}, {paletteMissing}},
        {{"sheet", WorkArgument()}, {paletteMissing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ProcessResult result = Run(c.arguments);

        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.standardOutput, "");
        std::vector<std::string> errors;
        for (const std::string& error : c.errors) errors.push_back(programName + ": " + error);
        EXPECT_EQ(result.standardError, Lines(errors));
        EXPECT_FALSE(FileExists(work / "b.mat"));
    }
}

// --- Errors of a run: exit 1, the message alone on standard error ---------------

TEST_F(CliTest, RunErrorsEndWithTheirMessageAndExitOne) {
    struct Case {
        const char* what;
        std::string palette;
        std::string colormap;
        Bytes bm;                         // written as wall.bm when not empty
        std::vector<std::string> errors;  // the lines on standard error, after "vorlix-cli: "
        std::size_t statuses;             // lines on standard output before the error
    };
    const std::string cmp = colormap;
    const std::string pal = palette;
    const std::string missingPal = inputs / "missing.pal";
    const std::string percentPal = inputs / "100%1 %s.pal";
    const std::string noFolderPal = inputs / ("no folder" + std::string(1, pathSeparator) + "x.pal");
    const std::string missingCmp = inputs / "missing.cmp";
    const std::string shortCmp = inputs / "short.cmp";
    WriteFileBytes(shortCmp, ByteBuilder().Text("CMP ").I32(30).I32(0).Repeat(100, 0).Build());
    // A palette named as the colormap: its 768 bytes are far too few, and
    // its colours 2 and 3 stand where a colormap's transparency flag would.
    const std::string palAsCmp = inputs / "palette-as.cmp";
    WriteFileBytes(palAsCmp, DarkForcesPalette());
    // The run's file is named in place of "an unnamed file", with where it ended.
    const auto ended = [](const std::string& file, const std::string& where) {
        return "An attempt was made to access " + file + " past its end. It ended " + where + ".";
    };
    const TempDirectory directory;
    const std::string wall = directory / "wall.bm";
    const Case cases[] = {
        {"missing palette", missingPal, cmp, {}, {missingPal + " was not found."}, 1},
        {"palette name with %1", percentPal, cmp, {}, {percentPal + " was not found."}, 1},
        {"palette in a missing folder", noFolderPal, cmp, {}, {noFolderPal + " contains an invalid path."}, 1},
        {"missing colormap", pal, missingCmp, {}, {missingCmp + " was not found."}, 2},
        // Cut short, the colormap is warned about first, and its end of file
        // names it.
        {"short colormap",
         pal,
         shortCmp,
         {},
         {"warning: " + shortCmp +
              " holds 112 bytes, fewer than the 17216 a colormap needs; it looks like a colormap cut short",
          ended(shortCmp, "at byte 112, in the colormap's palette")},
         2},
        {"palette as colormap",
         pal,
         palAsCmp,
         {},
         {"warning: " + palAsCmp +
              " holds 768 bytes, fewer than the 82752 a colormap with a transparency table needs; it "
              "looks like a Dark Forces palette",
          ended(palAsCmp, "at byte 768, in the colormap's palette")},
         2},
        {"short BM", pal, cmp, ByteBuilder().Text("BM ").U8(0x1E).I16(4).Build(), {ended(wall, "at byte 6, in the BM header")}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bm.empty()) WriteFileBytes(wall, c.bm);

        const ProcessResult result =
            Run({"--palette", c.palette, "--colormap", c.colormap,
                 directory.Path().substr(0, directory.Path().size() - 1)});

        EXPECT_EQ(result.exitCode, 1);
        std::vector<std::string> errors;
        for (const std::string& error : c.errors) errors.push_back(programName + ": " + error);
        EXPECT_EQ(result.standardError, Lines(errors));
        std::vector<std::string> statuses = {"Creating view palette...",
                                             "Loading Colormap " + c.colormap + "...",
                                             "Loading Dark Forces Palette " + c.palette + "...",
                                             "Creating Conversion Table (may take a minute)...",
                                             "Loading " + wall + "..."};
        statuses.resize(c.statuses);
        EXPECT_EQ(result.standardOutput, Lines(statuses));
        EXPECT_FALSE(FileExists(directory / "wall.mat"));
    }
}

// A file of another kind where a palette, a colormap or a texture is
// expected: the run goes on as the rules say, reading it as the kind
// expected, but not without a word naming both kinds.
TEST_F(CliTest, FilesOfAnotherKindAreWarnedAboutAndStillRead) {
    const std::string cmpAsPalette = inputs / "colormap-as.pal";
    WriteFileBytes(cmpAsPalette, Colormap());
    const std::string bmAsPalette = inputs / "texture-as.pal";
    WriteFileBytes(bmAsPalette, SingleBm(4, 2, wideColumns));
    const std::string matAsColormap = inputs / "material-as.cmp";
    WriteFileBytes(matAsColormap, MatFileBytes({{4, 2, 1, wideLevel0}}));
    const std::string warning = programName + ": warning: ";
    struct Case {
        const char* what;
        std::string palette, colormap;
        Bytes input;  // written as c.bm beside b.bm
        int exitCode;
        std::vector<std::string> warnings;  // the first lines on standard error
    };
    const Case cases[] = {
        {"a colormap as the palette", cmpAsPalette, colormap, {}, 0,
         {warning + cmpAsPalette + ": not a PAL file (it looks like a CMP file); read as a palette all the same"}},
        {"a texture as the palette", bmAsPalette, colormap, {}, 1,
         {warning + bmAsPalette + ": not a PAL file (it looks like a BM file); read as a palette all the same"}},
        {"a material as the colormap", palette, matAsColormap, {}, 1,
         {warning + matAsColormap + ": no CMP signature (it looks like a MAT file); read as a colormap all the same"}},
        {"a material named as a texture", palette, colormap, MatFileBytes({{2, 2, 1, {1, 2, 3, 4}}}), 0,
         {warning + work.Path() + "c.bm: no BM signature (it looks like a MAT file); read as a BM all the same"}},
        {"a palette named as a texture", palette, colormap, DarkForcesPalette(), 0,
         {warning + work.Path() + "c.bm: no BM signature (it looks like a PAL file); read as a BM all the same"}},
        {"text named as a texture", palette, colormap, ByteBuilder().Text("not a bm").Build(), 1,
         {warning + work.Path() + "c.bm: no BM signature; read as a BM all the same"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(work / "b.bm", SingleBm(4, 2, wideColumns));
        if (!c.input.empty()) WriteFileBytes(work / "c.bm", c.input);

        const ProcessResult result = Run({"-p", c.palette, "-c", c.colormap, "--no-convert", WorkArgument()});

        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.standardError.substr(0, Lines(c.warnings).size()), Lines(c.warnings));
        if (c.exitCode == 0) {
            EXPECT_EQ(ReadFileBytes(work / "b.mat"), MatFileBytes({{4, 2, 1, wideLevel0}}));
        }
        std::remove((work / "c.bm").c_str());
    }
}

TEST_F(CliTest, DirectoryWithoutBmFilesIsWarnedAboutAfterTheRun) {
    WriteFileBytes(work / "readme.txt", ByteBuilder().Text("no textures here").Build());

    const ProcessResult result = Run(WithInputs({WorkArgument()}));

    EXPECT_EQ(result.exitCode, 0);
    std::vector<std::string> expected = PreparationLines();
    expected.push_back("Done.");
    EXPECT_EQ(result.standardOutput, Lines(expected));
    EXPECT_EQ(result.standardError, Lines({programName + ": warning: no BM files in " + WorkArgument()}));
}

// --- Usage errors: exit 2 before anything is read or written ----------------------

TEST_F(CliTest, DirectoryArgumentThatIsNoDirectoryIsRefusedWithItsReason) {
    WriteFileBytes(work / "b.bm", SingleBm(4, 2, wideColumns));
    const std::pair<std::string, std::string> cases[] = {
        {work / "missing", "no such directory"},
        {work / "b.bm", "not a directory"},
        {"nonexistent", "no such directory"},
    };
    for (const auto& [argument, reason] : cases) {
        SCOPED_TRACE(argument);
        const ProcessResult result = Run(WithInputs({argument}), work.Path());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_EQ(result.standardError, Lines({programName + ": " + argument + ": " + reason}));
        EXPECT_FALSE(FileExists(work / "b.mat"));
    }
}

// Every fault of a command line is one line in GNU's words and a pointer to
// the help, exit 2, before anything is read or written. An unknown option is
// named as such whatever else is missing.
TEST_F(CliTest, MalformedCommandLinesAreUsageErrorsInGnuWords) {
    WriteFileBytes(work / "b.bm", SingleBm(4, 2, wideColumns));
    const std::string directory = WorkArgument();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--mipmaps", "abc", directory}, "invalid number for --mipmaps: 'abc'"},
        {{"--mipmaps", "1.5", directory}, "invalid number for --mipmaps: '1.5'"},
        {{"-m", "0x10", directory}, "invalid number for --mipmaps: '0x10'"},
        {{"--mipmaps", " 4", directory}, "invalid number for --mipmaps: ' 4'"},
        {{"--mipmaps=99999999999", directory}, "invalid number for --mipmaps: '99999999999'"},  // beyond 32 bits
        {{"--mipmaps", "", directory}, "invalid number for --mipmaps: ''"},
        {{"--weight", "abc", directory}, "invalid number for --weight: 'abc'"},
        {{"-w", "0x10", directory}, "invalid number for --weight: '0x10'"},
        {{"--weight", " 2.5", directory}, "invalid number for --weight: ' 2.5'"},
        {{"--weight", "inf", directory}, "invalid number for --weight: 'inf'"},
        {{"--weight", "1,5", directory}, "invalid number for --weight: '1,5'"},
        // Squared distances under these weights overflow to infinity.
        {{"--weight", "1e153", directory},
         "weight too large for --weight: '1e153' (the largest accepted magnitude is 1e150)"},
        {{"-w", "-1.5e150", directory},
         "weight too large for --weight: '-1.5e150' (the largest accepted magnitude is 1e150)"},
        {{"--frobnicate", directory}, "unrecognized option '--frobnicate'"},
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"-V"}, "invalid option -- 'V'"},
        {{"-x", directory}, "invalid option -- 'x'"},
        {{directory, "--mipmaps"}, "option '--mipmaps' requires an argument"},
        {{directory, "-m"}, "option requires an argument -- 'm'"},
        {{"--quiet=yes", directory}, "option '--quiet' doesn't allow an argument"},
        {{"--palette=", directory}, "empty file name for --palette"},
        {{directory, directory}, "extra operand '" + directory + "'"},
        {{}, "missing directory operand"},
    };
    for (const auto& [options, message] : cases) {
        SCOPED_TRACE(message);
        const ProcessResult result = Run(WithInputs(options));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_EQ(result.standardError,
                  Lines({programName + ": " + message, "Try 'vorlix-cli --help' for more information."}));
        EXPECT_FALSE(FileExists(work / "b.mat"));
    }
}

TEST_F(CliTest, HelpAndVersionGoToStandardOutputWhereTheyStand) {
    const ProcessResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.standardError, "");
    EXPECT_EQ(help.standardOutput.rfind("Usage: vorlix-cli [OPTION]... DIRECTORY" + newline, 0), 0u)
        << help.standardOutput;
    for (const std::string option : {"  -p, --palette=FILE", "  -m, --mipmaps=N|auto", "  -w, --weight=W",
                                     "      --no-convert", "  -q, --quiet", "      --version"}) {
        EXPECT_NE(help.standardOutput.find(newline + option + " "), std::string::npos) << option;
    }

    // Read in order, as GNU tools do: --help ends the reading where it
    // stands, so a fault after it is not seen, and one before it is.
    EXPECT_EQ(Run({"-h", "--bogus"}).standardOutput, help.standardOutput);
    EXPECT_EQ(Run({"--bogus", "--help"}).exitCode, 2);

    const ProcessResult version = Run({"--version", "no such directory"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput, Lines({"vorlix-cli 1.3.5.1"}));
    EXPECT_EQ(version.standardError, "");
}

// The converter's --help names every command with each kind of operand it
// takes, a usage line each, and lists the commands a line each; every command
// so named answers to its own --help.
TEST_F(CliTest, HelpListsEveryCommandWithItsOperands) {
    struct Case {
        std::string command;
        std::string operands;
    };
    const Case cases[] = {
        {"check", "DIRECTORY|ARCHIVE|BM|MAT|CMP..."},
        {"png", "BM|MAT..."},
        {"sheet", "DIRECTORY|ARCHIVE"},
        {"info", "BM|MAT|PAL|CMP|ARCHIVE..."},
        {"list", "ARCHIVE..."},
    };
    const std::string help = Run({"--help"}).standardOutput;
    EXPECT_EQ(help.rfind(Lines({"Usage: vorlix-cli [OPTION]... DIRECTORY",
                                "  or:  vorlix-cli [OPTION]... --output=DIR|FILE.gob ARCHIVE"}),
                         0),
              0u)
        << help;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_NE(help.find(newline + "  or:  vorlix-cli " + c.command + " [OPTION]... " + c.operands + newline),
                  std::string::npos)
            << help;
        EXPECT_NE(help.find(newline + "  " + c.command + "    "), std::string::npos) << help;
        const ProcessResult own = Run({c.command, "--help"});
        EXPECT_EQ(own.exitCode, 0);
        EXPECT_EQ(own.standardOutput.rfind("Usage: vorlix-cli " + c.command + " [OPTION]... ", 0), 0u);
    }
}

// --- Paths ---------------------------------------------------------------------------

TEST_F(CliTest, RelativeDirectoryIsMadeAbsoluteWithItsSeparator) {
    WriteFileBytes(work / "b.bm", SingleBm(4, 2, wideColumns));
    const std::string path = WorkArgument();
    const std::size_t cut = path.find_last_of(pathSeparator);
    ASSERT_NE(cut, std::string::npos);
    const std::string parent = path.substr(0, cut);
    const std::string name = path.substr(cut + 1);
    // As the program sees it from its working directory; the status texts
    // and the input paths must name the files absolutely.
    const std::string absolute = AbsoluteDirectory(parent) + pathSeparator + name + pathSeparator;

    const ProcessResult result = Run(WithInputs({"--no-convert", name}), parent);

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    std::vector<std::string> expected = PreparationLines();
    Append(expected, FileLines(absolute, "b.bm", false));
    expected.push_back("Done.");
    EXPECT_EQ(result.standardOutput, Lines(expected));
    EXPECT_EQ(ReadFileBytes(work / "b.mat"), MatFileBytes({{4, 2, 1, wideLevel0}}));
}

TEST_F(CliTest, PercentSequencesInFileNamesAreShownLiterally) {
    // '%' sorts before the digits and letters, in byte order and in lstrcmpi's.
    WriteFileBytes(work / "%s.bm", SingleBm(2, 2, {1, 2, 3, 4}));
    WriteFileBytes(work / "100%1.bm", SingleBm(2, 2, {5, 6, 7, 8}));

    const ProcessResult result = Run(WithInputs({"--no-convert", WorkArgument()}));

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    std::vector<std::string> expected = PreparationLines();
    Append(expected, FileLines(work.Path(), "%s.bm", false));
    Append(expected, FileLines(work.Path(), "100%1.bm", false));
    expected.push_back("Done.");
    EXPECT_EQ(result.standardOutput, Lines(expected));
    EXPECT_EQ(ReadFileBytes(work / "%s.mat"), MatFileBytes({{2, 2, 1, {2, 4, 1, 3}}}));
    EXPECT_EQ(ReadFileBytes(work / "100%1.mat"), MatFileBytes({{2, 2, 1, {6, 8, 5, 7}}}));
}

TEST_F(CliTest, DirectoryWithBlanksInItsNameIsConverted) {
    const std::string spaced = work / "two  words";
    MakeDirectory(spaced);
    const std::string directory = spaced + pathSeparator;
    WriteFileBytes(directory + "b.bm", SingleBm(4, 2, wideColumns));

    const ProcessResult result = Run(WithInputs({"--no-convert", spaced}));

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_NE(result.standardOutput.find("Loading " + directory + "b.bm..." + newline),
              std::string::npos)
        << result.standardOutput;
    EXPECT_EQ(ReadFileBytes(directory + "b.mat"), MatFileBytes({{4, 2, 1, wideLevel0}}));
}

// The program echoes a directory it cannot find, so it shows whether an
// argument reached it unchanged: quoting for the Windows command line, no
// shell in between on POSIX. A name with a control character is echoed
// quoted, as the shell would read it back.
TEST_F(CliTest, ArgumentsReachTheProgramUnchanged) {
    const std::pair<std::string, std::string> tricky[] = {
        {work / "blank and trailing backslash\\", work / "blank and trailing backslash\\"},
        {work / "quote\"inside", work / "quote\"inside"},
        {work / "backslashes\\\\\"then quote", work / "backslashes\\\\\"then quote"},
        {work / "tab\there", "'" + work / "tab'$'\\t''here'"},
        {work / "100%1 %s %%", work / "100%1 %s %%"},
        {"", ""},
    };
    for (const auto& [argument, echoed] : tricky) {
        SCOPED_TRACE(argument);
        const ProcessResult result = Run(WithInputs({argument}));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.standardError, Lines({programName + ": " + echoed + ": no such directory"}));
    }
}

TEST(QuoteWindowsArgument, FollowsTheRuntimeParsingRules) {
    struct Case {
        const char* argument;
        const char* quoted;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"C:\\dir\\file", "C:\\dir\\file"},  // backslashes before no quote stay single
        {"", "\"\""},
        {"two words", "\"two words\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},        // a\"b: the backslash doubled, the quote escaped
        {"dir with blank\\", "\"dir with blank\\\\\""},  // a final backslash must not eat the quote
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(QuoteWindowsArgument(c.argument), c.quoted);
    }
}

}  // namespace
