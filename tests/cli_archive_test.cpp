// vorlix-cli with archives, output places and Jedi Knight's limits, from the
// outside: a GOB as the source, --output, the palette taken from inside an
// archive, warnings on standard error, and the check command's lines and exit
// statuses.
#include "tests/cli_program.h"
#include "tests/process_runner.h"
#include "formats/gob_archive.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Tests that run vorlix-cli as a child process and judge it by its exit status, its two output
// streams and the files it leaves behind. The helpers build small BM, PAL and CMP files byte by
// byte; the fixture packs them into archives in a temporary directory before each test, and
// Converting puts the palette and colormap options in front of a test's own arguments. Expected
// texts are mostly compared whole, so a changed word, order or line in the program's messages
// fails here. The statuses expected are 0 for success, 1 when a file was refused, unreadable or
// warned about by check, and 2 for a usage error.
const std::string programName = "vorlix-cli";

// The header comes to 32 bytes: 4 of signature, 8 for the four 16-bit numbers, 2 single bytes, 2 +
// 4 for the next fields and 12 zeros. The pixel count is not checked against width and height: a 2
// x 2 BM given the 16 bytes of square is 32 + 16 = 48 bytes long, the size the list test expects.
Bytes SingleBm(std::int16_t width, std::int16_t height, const Bytes& pixels) {
    return ByteBuilder()
        .Text("BM ").U8(0x1E).I16(width).I16(height).I16(0).I16(0)
        .U8(0x36).U8(0).U16(0).U32(static_cast<std::uint32_t>(pixels.size())).Repeat(12, 0)
        .Append(pixels)
        .Build();
}


// Three bytes for each of 256 colours, 768 in all, with no component above 63. Each index gets a
// colour of its own: 100 becomes 36, 1, 0, as 100 % 64 is 36 and 100 / 64 is 1.
Bytes Palette() {
    ByteBuilder pal;
    for (int i = 0; i < 256; ++i) pal.U8(static_cast<std::uint8_t>(i % 64)).U8(static_cast<std::uint8_t>(i / 64)).U8(0);
    return pal.Build();
}

// The length is 64 bytes of header (4 + 4 + 4 + 52), 768 of colours and 64 * 256 = 16384 of
// tables, 17216 together. The test of a colormap cut short expects that number in the program's
// message, so the two must change together.
Bytes Colormap(std::int32_t version) {
    return ByteBuilder().Text("CMP ").I32(version).I32(0).Repeat(52, 0).Repeat(768, 9).Repeat(64 * 256, 0).Build();
}

// 4 x 4: a width the engine reads right at one level.
const Bytes square = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// GoogleTest makes a new fixture object for each test, so every test has its own directory and may
// overwrite the files made here without disturbing another.
class CliArchiveTest : public ::testing::Test {
protected:
    // WALL.BM is put before ODD.BM on purpose of no test's input order: the messages expected
    // below name ODD first, and so does the catalogue of a written GOB. ODD.BM is the picture that
    // draws warnings, WALL.BM the one that draws none at one level.
    void SetUp() override {
        WriteFileBytes(work / "DARK.GOB", DarkForcesGob({{"SECBASE.PAL", Palette()}}));
        WriteFileBytes(colormap, Colormap(30));
        WriteFileBytes(archive, DarkForcesGob({{"WALL.BM", SingleBm(4, 4, square)}, {"ODD.BM", SingleBm(3, 1, {1, 2, 3})}}));
    }

    ProcessResult Run(const std::vector<std::string>& arguments) { return RunProcess(CliPath(), arguments, std::string()); }

    // The palette is asked for as secbase.pal though the archive holds SECBASE.PAL, so each run
    // built here also relies on entry names being found whatever their case. The extra arguments
    // come last, which lets a test give an option a second time and have its own value used.
    std::vector<std::string> Converting(const std::vector<std::string>& extra) const {
        std::vector<std::string> arguments = {"--palette", work / "DARK.GOB/secbase.pal", "--colormap", colormap};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    // Must stay declared before colormap and archive: members are initialised in the order of
    // declaration, and both paths are built from this one.
    TempDirectory work;
    const std::string colormap = work / "jk.cmp";
    const std::string archive = work / "TEXTURES.GOB";
};

TEST_F(CliArchiveTest, AnArchiveGoesIntoAnOutputDirectoryWithWarningsOnStandardError) {
    const std::string out = work / "out";
    // No -q here, so that the progress lines and the warnings both appear; the second run below
    // repeats the same work with it.
    const ProcessResult result = Run(Converting({"--output", out, archive}));
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    // A path inside an archive is joined with a slash on every platform, a path on disk with the
    // platform's separator, so the expected text needs both.
    const std::string separator(1, pathSeparator);
    // Searched for rather than compared whole, because the lines about WALL.BM stand in the same
    // output. The three lines must still follow one another directly.
    EXPECT_NE(result.standardOutput.find("Loading " + archive + "/ODD.BM..." + newline + "Converting Color Information..." +
                                         newline + "Writing " + out + separator + "ODD.mat..." + newline),
              std::string::npos)
        << result.standardOutput;
    // ODD.BM earns two separate warnings: its side of 3 is no power of two, and its width of 3 is
    // no multiple of 4. The 4 x 4 WALL.BM passes both tests, and the whole stream is compared, so
    // a warning about it would fail here.
    EXPECT_EQ(result.standardError,
              Lines({programName + ": warning: " + archive +
                         "/ODD.BM: the picture is 3 x 1 pixels; Jedi Knight draws only sides that are powers of two",
                     programName + ": warning: " + archive +
                         "/ODD.BM: level 0 of the picture is 3 pixels wide, not a multiple of 4: the engine's desktop "
                         "builds misread it"}));
    EXPECT_EQ(DirectoryEntries(out), (std::vector<std::string>{"ODD.mat", "WALL.mat"}));

    // The MATs of the first run are still in the directory, so this run also shows that existing
    // output files are replaced without complaint. Quiet drops the warnings along with the
    // progress lines.
    const ProcessResult quiet = Run(Converting({"-q", "--output", out, archive}));
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.standardOutput, "");
    EXPECT_EQ(quiet.standardError, "");
}

// A count of no level is written as asked, a MAT with a level count of 0 and
// no level, but each file is warned about.
TEST_F(CliArchiveTest, NoMipmapLevelIsWrittenAsAskedWithAWarningForEachFile) {
    const std::string out = work / "out";
    const ProcessResult result = Run(Converting({"-q", "-m", "0", "--output", out, archive}));
    EXPECT_EQ(result.exitCode, 0);
    const std::string none = ": no mipmap level: Jedi Knight cannot draw this material";
    // With -q even the warning about a missing level is dropped, and the status stays 0 with or
    // without it.
    EXPECT_EQ(result.standardError, "");
    const ProcessResult loud = Run(Converting({"-m", "0", "--output", out, archive}));
    EXPECT_EQ(loud.exitCode, 0);
    const std::string warning = programName + ": warning: " + archive;
    // The size warning remains for ODD.BM, but the one about a width of 3 is absent: it is given
    // for a level, and with a count of 0 there is none to measure.
    EXPECT_EQ(loud.standardError,
              Lines({warning + "/ODD.BM: the picture is 3 x 1 pixels; Jedi Knight draws only sides that are powers of two",
                     warning + "/ODD.BM" + none, warning + "/WALL.BM" + none}));
    const ProcessResult info = Run({"info", out + pathSeparator + "WALL.mat"});
    EXPECT_NE(info.standardOutput.find("texture 0 mipmap levels: 0" + newline), std::string::npos) << info.standardOutput;
}

TEST_F(CliArchiveTest, AnArchiveIntoOneGobAndAnArchiveWithoutAPlaceForItsMats) {
    // The directory jk does not exist yet, so the run has to create it before it can write the
    // GOB.
    const std::string gob = work / "jk" + pathSeparator + "TEXTURES.gob";
    const ProcessResult result = Run(Converting({"-q", "--transparency", "-o", gob, archive}));
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    // The GOB's catalogue names both MATs; a viewing command reads one back from inside it.
    const ProcessResult info = Run({"info", gob + "/mat/wall.MAT"});
    EXPECT_EQ(info.exitCode, 0) << info.standardError;
    EXPECT_NE(info.standardOutput.find("MAT"), std::string::npos);

    // Without --output this is a usage error, status 2, found before any work: standard output
    // stays empty although -q was not given.
    const ProcessResult noOutput = Run(Converting({archive}));
    EXPECT_EQ(noOutput.exitCode, 2);
    EXPECT_EQ(noOutput.standardOutput, "");
    EXPECT_EQ(noOutput.standardError,
              Lines({programName + ": " + archive + ": a GOB archive as the source needs --output DIR or --output FILE.gob"}));
}

// list prints each entry of either game's archive, a line each: offset,
// size, name, kind told as every command tells it; info prints the header
// fields before the same catalogue.
TEST_F(CliArchiveTest, ListAndInfoShowWhatEitherGamesArchiveHolds) {
    const std::string mixed = work / "MIXED.GOB";
    // The data starts at 8 and the entries lie end to end in the order given, which yields the
    // offsets expected below: 8 + 48 = 56, 56 + 768 = 824, 824 + 156 = 980.
    WriteFileBytes(mixed, DarkForcesGob({{"WALL.BM", SingleBm(2, 2, square)},
                                         {"SECBASE.PAL", Palette()},
                                         {"X.MAT", MatFileBytes({{2, 2, 1, square}})},
                                         {"NOTES.TXT", ByteBuilder().Text("hello").Build()}}));
    const std::string jk = work / "jk.gob";
    // This GOB is the program's own output, so the list below also checks what a conversion
    // writes.
    ASSERT_EQ(Run(Converting({"-q", "-o", jk, archive})).exitCode, 0);
    const std::vector<std::string> mixedLines = {
        "         8         48  WALL.BM      BM",
        "        56        768  SECBASE.PAL  PAL",
        "       824        156  X.MAT        MAT",
        "       980          5  NOTES.TXT    unknown",
    };
    // The data follows a 12-byte header, a 4-byte count and two catalogue entries of 136 bytes: 12
    // + 4 + 272 = 288. Each MAT here is 140 bytes and its pixels, 143 for the 3 x 1 picture and
    // 156 for the 4 x 4 one, so the second starts at 288 + 143 = 431. The names are shown with
    // slashes.
    const std::vector<std::string> jkLines = {
        "       288        143  mat/odd.mat   MAT",
        "       431        156  mat/wall.mat  MAT",
    };
    // A single archive is listed without a heading; the names appear once several are given.
    const ProcessResult one = Run({"list", mixed});
    EXPECT_EQ(one.exitCode, 0);
    EXPECT_EQ(one.standardOutput, Lines(mixedLines));
    EXPECT_EQ(one.standardError, "");

    // Of several, each list follows its name; one that is no archive is
    // reported and the next is still listed.
    const ProcessResult several = Run({"list", jk, colormap, mixed});
    EXPECT_EQ(several.exitCode, 1);
    // An empty line parts one list from the next. The colormap keeps its heading with nothing
    // under it, since its error goes to standard error, and the status is 1 although both archives
    // were listed.
    std::vector<std::string> expected = {jk + ":"};
    expected.insert(expected.end(), jkLines.begin(), jkLines.end());
    expected.insert(expected.end(), {"", colormap + ":", "", mixed + ":"});
    expected.insert(expected.end(), mixedLines.begin(), mixedLines.end());
    EXPECT_EQ(several.standardOutput, Lines(expected));
    EXPECT_EQ(several.standardError,
              Lines({programName + ": " + colormap + " is not a readable GOB archive: it does not begin with \"GOB\"."}));

    const ProcessResult info = Run({"info", jk});
    EXPECT_EQ(info.exitCode, 0);
    // The size is where the last entry ends: 431 + 156 = 587.
    std::vector<std::string> fields = {"file: " + jk, "size: 587 bytes", "kind: GOB (by its signature)",
                                       "game: Jedi Knight (\"GOB \")", "version: 20", "catalogue offset: 12",
                                       "entry count: 2", "entries:"};
    fields.insert(fields.end(), jkLines.begin(), jkLines.end());
    EXPECT_EQ(info.standardOutput, Lines(fields));
}

// The sheet reads each listed file as a BM, as a conversion does, and warns
// of one whose contents say it is something else.
TEST_F(CliArchiveTest, SheetWarnsOfAListedFileWithoutABmSignature) {
    const std::string folder = work / "textures";
    MakeDirectory(folder);
    WriteFileBytes(folder + pathSeparator + "A.BM", SingleBm(2, 2, square));
    // P.BM holds the 768 bytes of a palette, so its name says BM while its contents do not.
    WriteFileBytes(folder + pathSeparator + "P.BM", Palette());
    const ProcessResult result = Run({"sheet", "-p", work / "DARK.GOB/secbase.pal", "-c", colormap, folder});
    // rfind with position 0 can match only at the very start, so this asks whether the stream
    // begins with the warning. What follows it, and the exit status, are left open here.
    EXPECT_EQ(result.standardError.rfind(programName + ": warning: " + folder + pathSeparator +
                                             "P.BM: no BM signature (it looks like a PAL file); read as a BM all the same" +
                                             newline,
                                         0),
              0u)
        << result.standardError;
}

// A directory where files are expected is refused by name, as cat refuses it.
TEST_F(CliArchiveTest, InfoAndPngRefuseADirectoryByName) {
    for (const char* command : {"info", "png"}) {
        SCOPED_TRACE(command);
        // The directory comes first and a readable file second. Only the first line of the errors
        // is fixed, because the two commands treat a colormap differently.
        const ProcessResult result = Run({command, work.Path(), colormap});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.standardError.rfind(programName + ": " + work.Path() + ": is a directory" + newline, 0), 0u)
            << result.standardError;
    }
}

// A path into an archive is read as the file system reads one: empty and "."
// segments name nothing.
TEST_F(CliArchiveTest, PathsIntoAnArchiveSkipEmptyAndDotSegments) {
    // The last path mixes both kinds of segment and also asks in lower case, so skipping segments
    // and ignoring case have to work together.
    for (const char* entry : {"DARK.GOB/./SECBASE.PAL", "DARK.GOB//SECBASE.PAL", "DARK.GOB/.//./secbase.pal"}) {
        SCOPED_TRACE(entry);
        const ProcessResult result = Run({"info", work / entry});
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_NE(result.standardOutput.find("PAL"), std::string::npos) << result.standardOutput;
    }
    EXPECT_EQ(Run({"info", work / "DARK.GOB/../SECBASE.PAL"}).exitCode, 1) << "\"..\" is no way into an archive";
}

// A file named as an archive that is none, an empty one say, is reported in
// the archive reader's words, as a source and inside a path.
TEST_F(CliArchiveTest, AnEmptyArchiveGetsTheArchivesOwnMessage) {
    const std::string empty = work / "EMPTY.GOB";
    WriteFileBytes(empty, {});
    const std::string message = empty + " is not a readable GOB archive: it is too short for a GOB header.";
    // Status 1, not 2: the command line is in order and it is the file that cannot be read.
    const ProcessResult source = Run(Converting({"-q", "-o", work / "out", empty}));
    EXPECT_EQ(source.exitCode, 1);
    EXPECT_EQ(source.standardError, Lines({programName + ": " + message}));
    // The same message must come back when the archive is merely part of a path, instead of a
    // complaint that the entry was not found.
    const ProcessResult inside = Run({"info", empty + "/SECBASE.PAL"});
    EXPECT_EQ(inside.exitCode, 1);
    EXPECT_EQ(inside.standardError, Lines({programName + ": " + message}));
}

// The warnings about a palette or a colormap before a run are the same when
// the file lies inside an archive.
TEST_F(CliArchiveTest, PaletteAndColormapInsideAnArchiveAreWarnedAbout) {
    const std::string inputs = work / "INPUTS.GOB";
    // CMP.PAL is a whole colormap of 17216 bytes, more than the 768 a palette takes, so it can be
    // read as one and the run succeeds. SHORT.CMP is 4 + 4 + 4 + 100 = 112 bytes, too few for a
    // colormap, so that run fails.
    WriteFileBytes(inputs, DarkForcesGob({{"CMP.PAL", Colormap(30)}, {"SHORT.CMP", ByteBuilder().Text("CMP ").I32(30).I32(0).Repeat(100, 0).Build()}}));
    const ProcessResult palette =
        Run({"-q", "-p", inputs + "/CMP.PAL", "-c", colormap, "-o", work / "out", archive});
    EXPECT_EQ(palette.exitCode, 0) << palette.standardError;
    // This warning is shown despite -q, while the ones about ODD.BM in the same run are not: quiet
    // silences warnings about the pictures, not those about the palette or the colormap.
    EXPECT_EQ(palette.standardError,
              Lines({programName + ": warning: " + inputs +
                     "/CMP.PAL: not a PAL file (it looks like a CMP file); read as a palette all the same"}));

    // The second colormap option, given after the one from Converting, is the one that counts. The
    // check is for the beginning of the stream only, as the failure itself is reported after the
    // warning.
    const ProcessResult shortColormap = Run(Converting({"-q", "-c", inputs + "/short.cmp", "-o", work / "out", archive}));
    EXPECT_EQ(shortColormap.exitCode, 1);
    EXPECT_EQ(shortColormap.standardError.rfind(
                  programName + ": warning: " + inputs + "/short.cmp holds 112 bytes, fewer than the 17216 a " +
                  "colormap needs; it looks like a colormap cut short" + newline, 0),
              0u)
        << shortColormap.standardError;
}

// Entry names that Windows takes for devices, with any extension, or that
// hold a character no Windows file name can: there refused, naming the
// entry, before anything is written for it; on POSIX they are plain names.
TEST_F(CliArchiveTest, EntryNamesThatNoWindowsFileCanHave) {
    // Each pair is an entry's name without .BM and the reason expected for refusing it. Nul.x
    // shows that the device is recognised by the part before the first dot, and the reason repeats
    // that part as it was spelled: Nul, not NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"NUL", "Windows takes NUL for a device"},     {"aux", "Windows takes aux for a device"},
        {"COM1", "Windows takes COM1 for a device"},   {"CON", "Windows takes CON for a device"},
        {"PRN", "Windows takes PRN for a device"},     {"LPT1", "Windows takes LPT1 for a device"},
        {"CONIN$", "Windows takes CONIN$ for a device"}, {"Nul.x", "Windows takes Nul for a device"},
        {"A?B", "Windows file names cannot hold '?'"}, {"A*B", "Windows file names cannot hold '*'"},
        {"A|B", "Windows file names cannot hold '|'"}, {"A\"B", "Windows file names cannot hold '\"'"},
        {"A<B", "Windows file names cannot hold '<'"}, {"A:B", "Windows file names cannot hold ':'"},
    };
    const std::string names = work / "NAMES.GOB";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [stem, reason] = cases[i];
        SCOPED_TRACE(stem);
        // A directory for each case, because the POSIX branch expects exactly two files in it. The
        // archive itself is written anew under one name.
        const std::string out = work / ("out-" + std::to_string(i));
        WriteFileBytes(names, DarkForcesGob({{stem + ".BM", SingleBm(4, 4, square)}}));
        const ProcessResult converted = Run(Converting({"-q", "-o", out, names}));
        // A MAT replaces the entry's extension while a PNG is added after it, so the entry A?B.BM
        // gives A?B.mat and A?B.BM.png, and both can share the directory.
        const ProcessResult png = Run({"png", "-p", work / "DARK.GOB/SECBASE.PAL", "-o", out, names + "/" + stem + ".BM"});
#ifdef _WIN32
        const std::string entry = names + "/" + stem + ".BM";
        EXPECT_EQ(converted.exitCode, 1);
        EXPECT_EQ(converted.standardError,
                  Lines({programName + ": " + entry + " cannot be written as " + stem + ".mat: " + reason + "."}));
        EXPECT_EQ(png.exitCode, 1);
        EXPECT_EQ(png.standardError,
                  Lines({programName + ": " + entry + " cannot be written as " + stem + ".BM.png: " + reason + "."}));
        // Neither command may leave a file, not even a partial one.
        EXPECT_EQ(DirectoryEntries(out), std::vector<std::string>{});
#else
        (void)reason;
        EXPECT_EQ(converted.exitCode, 0) << converted.standardError;
        EXPECT_EQ(png.exitCode, 0) << png.standardError;
        EXPECT_EQ(DirectoryEntries(out), (std::vector<std::string>{stem + ".BM.png", stem + ".mat"}));
#endif
    }
}

#ifdef _WIN32
// A GOB that cannot be replaced, read-only or a directory, is refused before
// any entry is converted, as a read-only MAT is (the POSIX suite checks the
// same through permission bits).
TEST_F(CliArchiveTest, AGobThatCannotBeReplacedIsRefusedBeforeTheRun) {
    namespace fs = std::filesystem;
    const std::string readOnly = work / "READONLY.GOB";
    const Bytes old{'o', 'l', 'd'};
    WriteFileBytes(readOnly, old);
    // Taking away the write permissions sets the read-only attribute on Windows.
    fs::permissions(readOnly, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string directory = work / "FOLDER.GOB";
    MakeDirectory(directory);
    for (const std::string& gob : {readOnly, directory}) {
        SCOPED_TRACE(gob);
        // Run without -q on purpose of the check below: a conversion that had begun would have
        // named WALL.BM in its progress lines.
        const ProcessResult result = Run(Converting({"-o", gob, archive}));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.standardError, Lines({programName + ": Access to " + gob + " was denied."}));
        EXPECT_EQ(result.standardOutput.find("WALL.BM"), std::string::npos) << result.standardOutput;
    }
    EXPECT_EQ(ReadFileBytes(readOnly), old);
    // The permission is given back because Windows may refuse to delete a read-only file when the
    // temporary directory is cleared.
    fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::add);
}
#endif

// ODD.BM (3 x 1) is misread by the engine; WALL.BM (4 x 4) is not.
TEST_F(CliArchiveTest, StrictRefusesWhatTheEngineMisreadsAndConvertsTheRest) {
    // Under --strict the misread width is an error, so this line lacks the word warning that other
    // tests expect in it; the size of the sides stays a warning.
    const std::string misread = programName + ": " + archive +
                                "/ODD.BM: level 0 of the picture is 3 pixels wide, not a multiple of 4: the engine's "
                                "desktop builds misread it";
    const std::string sides = programName + ": warning: " + archive +
                              "/ODD.BM: the picture is 3 x 1 pixels; Jedi Knight draws only sides that are powers of two";
    const std::string out = work / "out";
    const ProcessResult result = Run(Converting({"--strict", "--output", out, archive}));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, Lines({sides, misread}));
    EXPECT_EQ(DirectoryEntries(out), std::vector<std::string>{"WALL.mat"});
    EXPECT_EQ(result.standardOutput.find("Writing " + out + pathSeparator + "ODD.mat"), std::string::npos);
    const std::string last = "Done. 1 file refused." + newline;
    // Must be an ASSERT: with a shorter output the subtraction below would wrap round, and substr
    // would throw instead of the test failing with a plain message.
    ASSERT_GE(result.standardOutput.size(), last.size());
    EXPECT_EQ(result.standardOutput.substr(result.standardOutput.size() - last.size()), last);

    // Into a GOB: the refused file has no entry; quiet still says why.
    const std::string gob = work / "jk.gob";
    // Quiet drops the warning about the sides but keeps the refusal, since the refusal is why the
    // status is 1.
    const ProcessResult quiet = Run(Converting({"-q", "--strict", "-o", gob, archive}));
    EXPECT_EQ(quiet.exitCode, 1);
    EXPECT_EQ(quiet.standardError, Lines({misread}));
    std::vector<std::string> entries;
    // Read with the archive class itself, not through the program, so the names are seen as
    // stored, with a backslash.
    const CGobArchive written(gob);
    for (const GobEntry& entry : written.Entries()) entries.push_back(entry.name);
    EXPECT_EQ(entries, std::vector<std::string>{"mat\\wall.mat"});

    // A file that only draws less well is not refused.
    const std::string clean = work / "clean.gob";
    // TALL.BM is 4 x 3: its height is no power of two, which only warns, and its width is a
    // multiple of 4, so --strict lets it through. Both pictures must therefore be in the GOB. This
    // replaces the fixture's archive for the rest of the test.
    WriteFileBytes(archive, DarkForcesGob({{"WALL.BM", SingleBm(4, 4, square)}, {"TALL.BM", SingleBm(4, 3, Bytes(12, 1))}}));
    EXPECT_EQ(Run(Converting({"-q", "--strict", "-o", clean, archive})).exitCode, 0);
    EXPECT_EQ(CGobArchive(clean).Entries().size(), 2u);
}

TEST_F(CliArchiveTest, LowerCaseNamesTheFilesOfAnOutputDirectory) {
    const std::string out = work / "out";
    const ProcessResult result = Run(Converting({"-q", "--lower-case", "--output", out, archive}));
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(DirectoryEntries(out), (std::vector<std::string>{"odd.mat", "wall.mat"}));

    // Beside their BMs only the file's own name changes case, not its folder's.
    const std::string folder = work / "Upper";
    MakeDirectory(folder);
    WriteFileBytes(folder + pathSeparator + "Wall.BM", SingleBm(4, 4, square));
    // No --output, so the MAT goes beside its BM. The BM keeps its own name; the option applies to
    // what is written.
    EXPECT_EQ(Run(Converting({"-q", "--lower-case", folder})).exitCode, 0);
    EXPECT_EQ(DirectoryEntries(folder), (std::vector<std::string>{"Wall.BM", "wall.mat"}));
}

TEST_F(CliArchiveTest, AutomaticMipmapsShowTheirCountsAndCheckTakesThemToo) {
    // WALL.BM is 8 wide here, so its levels are 8, 4 and 2 wide. Auto keeps those that are a
    // multiple of 4, which makes 2. ODD.BM fails at its first level already, yet still gets 1
    // level, as auto never goes down to none here.
    WriteFileBytes(archive, DarkForcesGob({{"WALL.BM", SingleBm(8, 8, Bytes(64, 1))}, {"ODD.BM", SingleBm(3, 1, {1, 2, 3})}}));
    const std::string out = work / "out";
    const ProcessResult result = Run(Converting({"-m", "auto", "--output", out, archive}));
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    const std::string separator(1, pathSeparator);
    for (const std::string& line : {"Writing " + out + separator + "WALL.mat (2 levels)...",
                                   "Writing " + out + separator + "ODD.mat (1 level)..."})
        EXPECT_NE(result.standardOutput.find(newline + line + newline), std::string::npos) << line;

    // At 3 levels WALL's level 2 is 2 pixels wide; auto stops before it.
    const std::string wallMisread = programName + ": warning: " + archive +
                                    "/WALL.BM: level 2 of the picture is 2 pixels wide, not a multiple of 4: the "
                                    "engine's desktop builds misread it";
    EXPECT_NE(Run({"check", "-m", "3", archive + "/WALL.BM"}).standardError.find(wallMisread), std::string::npos);
    const ProcessResult automatic = Run({"check", "--mipmaps=auto", archive + "/WALL.BM"});
    EXPECT_EQ(automatic.exitCode, 0);
    EXPECT_EQ(automatic.standardError, "");
    // Only the word auto is accepted; a longer spelling is a usage error, not a number read as 0.
    EXPECT_EQ(Run({"check", "-m", "automatic", archive}).exitCode, 2);
}

TEST_F(CliArchiveTest, CheckReportsWithoutWritingAndTellsByItsStatus) {
    WriteFileBytes(work / "old.cmp", Colormap(29));
    WriteFileBytes(work / "odd.mat", MatFileBytes({{3, 1, 1, {1, 2, 3}}}));
    // NONE.MAT has a level count of 0 and is the one expected to be reported; FINE.MAT beside it
    // must stay unmentioned.
    WriteFileBytes(work / "MATS.GOB",
                   DarkForcesGob({{"FINE.MAT", MatFileBytes({{4, 4, 1, Bytes(16, 7)}})}, {"NONE.MAT", MatFileBytes({{2, 2, 0, {}}})}}));
    WriteFileBytes(work / "p.pal", Palette());
    WriteFileBytes(work / "notes.txt", ByteBuilder().Text("hello").Build());
    MakeDirectory(work / "clean");
    WriteFileBytes(work / "clean" + pathSeparator + "A.BM", SingleBm(4, 4, square));
    const std::string clean = work / "clean";
    // 32 x 32 keeps every level of four a multiple of 4 wide: only the count
    // could warn there.
    const std::string fourLevels = work / "four-levels.bm";
    WriteFileBytes(fourLevels, SingleBm(32, 32, Bytes(32 * 32, 1)));
    const std::string oddWarning = programName + ": warning: " + archive +
                                   "/ODD.BM: the picture is 3 x 1 pixels; Jedi Knight draws only sides that are powers of two";
    const std::string oddMisread = programName + ": warning: " + archive +
                                   "/ODD.BM: level 0 of the picture is 3 pixels wide, not a multiple of 4: the engine's "
                                   "desktop builds misread it";
    // One run of check: its arguments, the status, and the complete lines on standard error in
    // order. An empty list means that the stream must be empty.
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> errorLines;
    };
    // With -m 5 the 4 x 4 picture has levels 4, 2, 1, 0 and 0 wide. Each fault is told once, at
    // the first level that shows it: level 1 for a width of 2, level 3 for a size of 0 x 0. A
    // count of -1 is treated like 0. With -q the lines vanish but the status remains 1, so a
    // script can rely on the status alone.
    const Case cases[] = {
        {{"check", clean}, 0, {}},
        {{"check", archive + "/WALL.BM", colormap}, 0, {}},
        {{"check", archive}, 1, {oddWarning, oddMisread}},
        {{"check", "-q", archive}, 1, {}},
        // Four levels are the most Jedi Knight uses: not one over.
        {{"check", "-m", "4", fourLevels}, 0, {}},
        {{"check", "-m", "5", clean},
         1,
         {programName + ": warning: " + clean + pathSeparator + "A.BM: 5 mipmap levels; Jedi Knight crashes on more than 4",
          programName + ": warning: " + clean + pathSeparator +
              "A.BM: mipmap level 3 of the picture is 0 x 0 pixels: its levels shrink to nothing",
          programName + ": warning: " + clean + pathSeparator +
              "A.BM: level 1 of the picture is 2 pixels wide, not a multiple of 4: the engine's desktop builds misread it"}},
        {{"check", "-m", "0", clean},
         1,
         {programName + ": warning: " + clean + pathSeparator + "A.BM: no mipmap level: Jedi Knight cannot draw this material"}},
        {{"check", "-m", "-1", clean},
         1,
         {programName + ": warning: " + clean + pathSeparator + "A.BM: no mipmap level: Jedi Knight cannot draw this material"}},
        {{"check", "--colormap", work / "old.cmp", clean},
         1,
         {programName + ": warning: " + work / "old.cmp" + ": colormap version 29; Jedi Knight reads only version 30"}},
        // MAT files and archives of them are checked from their own headers.
        {{"check", work / "odd.mat"},
         1,
         {programName + ": warning: " + work / "odd.mat" +
              ": the picture is 3 x 1 pixels; Jedi Knight draws only sides that are powers of two",
          programName + ": warning: " + work / "odd.mat" +
              ": level 0 of the picture is 3 pixels wide, not a multiple of 4: the engine's desktop builds misread it"}},
        {{"check", work / "MATS.GOB"},
         1,
         {programName + ": warning: " + work / "MATS.GOB" +
              "/NONE.MAT: no mipmap level: Jedi Knight cannot draw this material"}},
        // Other kinds are refused by name.
        {{"check", work / "p.pal"},
         1,
         {programName + ": " + work / "p.pal" + " is a PAL file; check takes BM, MAT and CMP files, directories and GOB archives"}},
        {{"check", work / "notes.txt"},
         1,
         {programName + ": " + work / "notes.txt" +
              " is of no kind it knows; check takes BM, MAT and CMP files, directories and GOB archives"}},
        // A file that cannot be read is reported; the next source is still checked.
        {{"check", work / "missing.bm", archive}, 1, {programName + ": " + work / "missing.bm was not found.", oddWarning, oddMisread}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ProcessResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // Holds for every case, even without -q: check puts its findings on standard error.
        EXPECT_EQ(result.standardOutput, "");
        EXPECT_EQ(result.standardError, Lines(c.errorLines));
    }
    // Looked at after all the cases, so a MAT written by any of them into this folder would show.
    EXPECT_EQ(DirectoryEntries(clean), std::vector<std::string>{"A.BM"});
}

// Every file under folder with its bytes; links are listed, not followed.
std::map<std::string, Bytes> FilesUnder(const std::string& folder) {
    std::map<std::string, Bytes> files;
    // is_regular_file looks through a symbolic link to its target, so the second condition is what
    // keeps such links out of the map. A hard link is an ordinary file and goes in with its bytes.
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink()) files[entry.path().string()] = ReadFileBytes(entry.path().string());
    return files;
}

// No output may replace an input: not the source archive, not the archive a
// palette lies in, not a BM, the colormap or the light tables under another
// name (a hard link, a symbolic link), whether a MAT, a GOB, a picture or a
// colormap written (by --keep-colours or the colormap command) would. Each
// is a usage error naming both, and nothing is written.
TEST_F(CliArchiveTest, AnOutputThatWouldReplaceAnInputIsRefusedBeforeAnythingIsWritten) {
    const std::string textures = work / "tex", out = work / "out";
    MakeDirectory(textures);
    MakeDirectory(out);
    const std::string wall = textures + pathSeparator + "WALL.BM", wallMat = textures + pathSeparator + "WALL.mat";
    // The folder holds this one BM, so a conversion of it would write WALL.mat, the name that
    // several cases turn into a link to an input.
    WriteFileBytes(wall, SingleBm(2, 2, square));
    const std::string dark = work / "DARK.GOB", palette = dark + "/secbase.pal";
    // An input inside an archive is protected through the archive: the message names the file that
    // would be lost and then the entry that makes it an input.
    const std::string darkOfPalette = dark + ", the archive of the input " + palette;
    // The sheet names its inputs by their absolute paths, with the platform's separators.
    const std::string darkOfSheetPalette = dark + ", the archive of the input " + dark + pathSeparator + "secbase.pal";
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // Called just before the case's run, not while the table is built, so the links of
        // different cases never exist at the same time.
        std::function<bool()> prepare;  // false when the platform cannot make the link
        std::vector<std::string> arguments;
        std::string message;
        std::string link;  // removed after the case
    };
    const auto hardLink = [](const std::string& target, const std::string& link) {
        // Capturing by value copies both strings, which is needed because the references may name
        // temporaries that are gone when the function is called.
        return [=] {
            fs::create_hard_link(target, link);
            return true;
        };
    };
    const auto symbolicLink = [](const std::string& target, const std::string& link) {
        return [=] {
            std::error_code error;
            // The overload with an error code reports failure instead of throwing, since making
            // symbolic links can need a privilege on Windows; the case is then skipped. A hard
            // link that cannot be made throws.
            fs::create_symlink(target, link, error);
            return !error;
        };
    };
    const auto nothing = [] { return true; };
    // A Dark Forces colormap's length; the guard looks at no byte of it.
    const auto darkForcesColormap = [](const std::string& path) {
        return [=] {
            WriteFileBytes(path, Bytes(8320, 1));
            return true;
        };
    };
    // The colormap that --keep-colours writes takes its name from the palette, secbase.pal giving
    // secbase.cmp, so light tables stored under this name stand exactly where the output would go.
    const std::string outLights = out + pathSeparator + "secbase.cmp";
    const std::string besideBms = textures + pathSeparator + "secbase.cmp";
    const std::string lights = work / "lights.cmp";
    // The same file as lights with a "." segment in the path: comparing the two names as text
    // would find them different.
    const std::string lightsSpelledAgain = work / "." + std::string(1, pathSeparator) + "lights.cmp";
    // The output is an input in one of three ways: the same path, another spelling of it, or a
    // link to it. The messages leave out the program's name and the closing words, which the loop
    // adds. The png command words its message differently, because it names the picture along with
    // its output.
    const std::vector<Case> cases = {
        {"the source archive as the GOB", nothing, Converting({"--output", archive, archive}),
         archive + " would replace the input " + archive, ""},
        {"the palette's archive as the GOB", nothing, Converting({"--output", dark, archive}),
         dark + " would replace " + darkOfPalette, ""},
        {"a MAT that is a hard link of its BM", hardLink(wall, wallMat), Converting({textures}),
         wallMat + " would replace the input " + wall, wallMat},
        {"a MAT in the output folder that is the colormap", hardLink(colormap, out + pathSeparator + "WALL.mat"),
         Converting({"--output", out, textures}),
         out + pathSeparator + "WALL.mat would replace the input " + colormap, out + pathSeparator + "WALL.mat"},
        {"a GOB that is a hard link of the colormap", hardLink(colormap, work / "new.gob"),
         Converting({"--output", work / "new.gob", textures}), work / "new.gob would replace the input " + colormap,
         work / "new.gob"},
        {"a MAT that is a symbolic link to the palette's archive", symbolicLink(dark, wallMat), Converting({textures}),
         wallMat + " would replace " + darkOfPalette, wallMat},
        {"the sheet over the palette's archive", nothing,
         {"sheet", "-p", palette, "-c", colormap, "-o", dark, textures}, dark + " would replace " + darkOfSheetPalette, ""},
        {"the sheet over the source archive", nothing, {"sheet", "-p", palette, "-c", colormap, "-o", archive, archive},
         archive + " would replace the input " + archive, ""},
        {"a picture that is a hard link of the palette's archive", hardLink(dark, out + pathSeparator + "WALL.BM.png"),
         {"png", "-p", palette, "-c", colormap, "-o", out, wall},
         wall + " would be written to " + out + pathSeparator + "WALL.BM.png, which is " + darkOfPalette,
         out + pathSeparator + "WALL.BM.png"},
        {"the colormap of --keep-colours over its light tables in the output folder", darkForcesColormap(outLights),
         {"--keep-colours", "--palette", palette, "--lights", outLights, "--output", out, textures},
         outLights + " would replace the input " + outLights, outLights},
        {"the colormap of --keep-colours beside the BM files, a hard link of the palette's archive",
         hardLink(dark, besideBms), {"--keep-colours", "--palette", palette, "--lights", "none", textures},
         besideBms + " would replace " + darkOfPalette, besideBms},
        {"the colormap command over its palette's archive", nothing, {"colormap", palette, dark},
         dark + " would replace " + darkOfPalette, ""},
        {"the colormap command over its light tables spelled another way", darkForcesColormap(lights),
         {"colormap", "--lights", lights, palette, lightsSpelledAgain},
         lightsSpelledAgain + " would replace the input " + lights, lights},
        {"the colormap command through a symbolic link to its palette's archive",
         symbolicLink(dark, work / "linked.cmp"), {"colormap", palette, work / "linked.cmp"},
         work / "linked.cmp would replace " + darkOfPalette, work / "linked.cmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.prepare()) {
            std::printf("%s: no link can be made here\n", c.what);
            continue;
        }
        // Taken after prepare, so that the link or the light tables made for the case belong to
        // the state that must not change.
        const std::map<std::string, Bytes> before = FilesUnder(work.Path());
        const ProcessResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        // Compared whole, so the refusal must be the only message, without warnings or progress
        // before it on this stream.
        EXPECT_EQ(result.standardError, programName + ": " + c.message + "; nothing was written" + newline);
        // Compares names and contents, so both a changed input and a new output file would be
        // noticed.
        EXPECT_EQ(FilesUnder(work.Path()), before);
        // Removing a link leaves its target alone. It has to go before the next case: two cases
        // make their link at WALL.mat, and creating one over an existing file fails.
        if (!c.link.empty()) fs::remove(c.link);
    }
}

}  // namespace
