// vorlix-cli --keep-colours from the outside: the pictures keep their Dark
// Forces indices (the MAT files a --no-convert run writes), the colormap that
// "vorlix-cli colormap" makes of the palette goes beside them (NAME.cmp in a
// directory, misc\cmp\NAME.cmp in a GOB) and reads back, and what contradicts
// it or cannot be read ends the run with nothing half written.
#include "formats/colormap.h"
#include "formats/gob_archive.h"
#include "io/file.h"
#include "tests/cli_program.h"
#include "tests/process_runner.h"
#include "tests/test_support.h"
#include "tests/view_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Table d maps every colour to d: 8320 bytes with the ramp.
Bytes DarkForcesColormap() {
    ByteBuilder bytes;
    for (int d = 0; d < 32; ++d) bytes.Repeat(256, static_cast<std::uint8_t>(d));
    return bytes.Repeat(128, 7).Build();
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

Bytes EntryBytes(const CGobArchive& gob, const GobEntry& entry) {
    const std::unique_ptr<File> file = gob.OpenEntry(entry);
    Bytes bytes(static_cast<std::size_t>(file->RemainingBytes()));
    EXPECT_EQ(file->Read(bytes.data(), bytes.size()), bytes.size());
    return bytes;
}

class KeepColoursTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeDirectory(textures);
        WriteFileBytes(textures + "/SecBase.PAL", Pal());
        // Indices that the fixture colormap's last two colours would take away.
        WriteFileBytes(textures + "/WALL.BM", SingleBm(4, 2, {254, 255, 3, 4, 5, 6, 7, 200}));
        WriteFileBytes(textures + "/DOOR.BM", SingleBm(2, 2, {9, 8, 255, 1}));
    }

    static ProcessResult Cli(const std::vector<std::string>& arguments) {
        return RunProcess(CliPath(), arguments, std::string());
    }

    // What "vorlix-cli colormap" writes for the palette with these options.
    Bytes ColormapCommandBytes(const std::vector<std::string>& options) {
        std::vector<std::string> arguments = {"colormap", "-q"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(palette);
        arguments.push_back(work / "expected.cmp");
        const ProcessResult made = Cli(arguments);
        EXPECT_EQ(made.exitCode, 0) << made.standardError;
        return ReadFileBytes(work / "expected.cmp");
    }

    // The MAT files of a --no-convert run, which keeps the indices as stored.
    Bytes NoConvertMat(const std::string& name, const std::vector<std::string>& options) {
        WriteFileBytes(work / "any.cmp", Cmp());
        std::vector<std::string> arguments = {"-q", "--no-convert", "-p", palette, "-c", work / "any.cmp",
                                              "-o", work / "plain"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(textures);
        const ProcessResult run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        return ReadFileBytes(work / "plain" + pathSeparator + name);
    }

    TempDirectory work;
    const std::string textures = work / "textures";
    const std::string palette = textures + pathSeparator + "SecBase.PAL";
};

TEST_F(KeepColoursTest, BesideTheBmFilesTheColormapOfThePaletteAndTheIndicesAsStored) {
    const std::vector<std::string> colourOptions = {"-m", "2", "--mip-filter", "box", "--solid-colour"};
    std::vector<std::string> arguments = {"--keep-colours", "-p", palette};
    arguments.insert(arguments.end(), colourOptions.begin(), colourOptions.end());
    arguments.push_back(textures);
    const ProcessResult run = Cli(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    const std::string written = textures + pathSeparator + "secbase.cmp";
    EXPECT_TRUE(EndsWith(run.standardOutput,
                         Lines({"Wrote the colormap " + written +
                                ": it goes into the level's GOB as misc\\cmp\\secbase.cmp, and the level must name "
                                "secbase.cmp among its colormaps"})))
        << run.standardOutput;
    EXPECT_EQ(run.standardOutput.find("Loading Colormap"), std::string::npos);
    EXPECT_EQ(run.standardOutput.find("Converting Color Information"), std::string::npos);

    const Bytes colormap = ReadFileBytes(written);
    EXPECT_EQ(colormap, ColormapCommandBytes({}));
    // Box levels and solid colours are matched among the Dark Forces colours.
    for (const char* mat : {"WALL.mat", "DOOR.mat"})
        EXPECT_EQ(ReadFileBytes(textures + pathSeparator + mat), NoConvertMat(mat, colourOptions)) << mat;

    // The project's own reader takes it back: its palette is the Dark Forces one.
    const auto read = std::make_unique<CColormap>();
    LoadColormap(written, *read);
    EXPECT_EQ(read->m_nVersion, 30);
    EXPECT_NE(read->m_nTransparency, 0);
    for (int c = 0; c < 256; ++c) {
        const Rgb expected = PalColour(c);
        ASSERT_EQ((Rgb{read->m_palette[3 * c], read->m_palette[3 * c + 1], read->m_palette[3 * c + 2]}), expected)
            << c;
    }
    const ProcessResult check = Cli({"check", written});
    EXPECT_EQ(check.exitCode, 0) << check.standardError;
    EXPECT_EQ(check.standardError, "");

    // Run again: --lights=auto passes over the Jedi Knight colormap of the
    // palette's name that the first run left, and the tables are computed again.
    const ProcessResult again = Cli({"-q", "--keep-colours", "-p", palette, textures});
    ASSERT_EQ(again.exitCode, 0) << again.standardError;
    EXPECT_EQ(ReadFileBytes(written), colormap);
}

TEST_F(KeepColoursTest, IntoAGobTheColormapIsAnEntryOfTheCmpFolderAfterTheMaterials) {
    WriteFileBytes(textures + "/SECBASE.CMP", DarkForcesColormap());  // found by --lights=auto
    const std::string gobPath = work / "out" + pathSeparator + "LEVEL.GOB";
    const ProcessResult run = Cli({"--keep-colours", "--match", "oklab", "--transparency", "-p", palette, "-o",
                                   gobPath, textures});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_TRUE(EndsWith(run.standardOutput,
                         Lines({"Wrote the colormap " + ArchiveEntryPath(gobPath, "misc\\cmp\\secbase.cmp") +
                                ": the level must name secbase.cmp among its colormaps"})))
        << run.standardOutput;
    {
        // Closed before check opens the GOB: Windows shares no open file here.
        const CGobArchive gob(gobPath);
        ASSERT_EQ(gob.Entries().size(), 3u);
        EXPECT_EQ(gob.Entries()[0].name, "mat\\door.mat");
        EXPECT_EQ(gob.Entries()[1].name, "mat\\wall.mat");
        EXPECT_EQ(gob.Entries()[2].name, "misc\\cmp\\secbase.cmp");
        const Bytes colormap = EntryBytes(gob, gob.Entries()[2]);
        EXPECT_EQ(colormap, ColormapCommandBytes({"--match", "oklab"}));
        // The light tables are the Dark Forces ones: table 40 is table 20.
        EXPECT_EQ(colormap.at(832 + 40 * 256 + 99), 20);
        EXPECT_EQ(EntryBytes(gob, gob.Entries()[1]), NoConvertMat("WALL.mat", {"--transparency"}));
    }
    const ProcessResult check = Cli({"check", ArchiveEntryPath(gobPath, "misc\\cmp\\secbase.cmp")});
    EXPECT_EQ(check.exitCode, 0) << check.standardError;
}

// --strict refuses DOOR.BM (2 pixels wide, which the engine misreads) and
// nothing is written for it; the colormap is still written, in lower case as
// every name of the run, and the run ends with exit status 1.
TEST_F(KeepColoursTest, AFileRefusedByStrictLeavesTheColormapWritten) {
    const std::string folder = work / "lower";
    const std::string gobPath = work / "LEVEL.GOB";
    const Bytes expected = ColormapCommandBytes({});
    for (const std::string& output : {folder, gobPath}) {
        SCOPED_TRACE(output);
        const ProcessResult run = Cli({"--keep-colours", "--strict", "--mipmaps", "auto", "--lower-case", "-p",
                                       palette, "-o", output, textures});
        EXPECT_EQ(run.exitCode, 1) << run.standardError;
        EXPECT_NE(run.standardError.find("DOOR.BM"), std::string::npos) << run.standardError;
        EXPECT_NE(run.standardOutput.find("Done. 1 file refused." + newline + "Wrote the colormap "), std::string::npos)
            << run.standardOutput;
    }
    EXPECT_EQ(ReadFileBytes(folder + pathSeparator + "secbase.cmp"), expected);
    EXPECT_TRUE(IsRegularFile(folder + pathSeparator + "wall.mat"));
    EXPECT_FALSE(IsRegularFile(folder + pathSeparator + "door.mat"));
    EXPECT_FALSE(IsRegularFile(folder + pathSeparator + "DOOR.mat"));

    const CGobArchive gob(gobPath);
    ASSERT_EQ(gob.Entries().size(), 2u);
    EXPECT_EQ(gob.Entries()[0].name, "mat\\wall.mat");
    EXPECT_EQ(gob.Entries()[1].name, "misc\\cmp\\secbase.cmp");
    EXPECT_EQ(EntryBytes(gob, gob.Entries()[1]), expected);
}

TEST_F(KeepColoursTest, WhatContradictsItIsAUsageError) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--keep-colours", "--no-convert", textures}, "--keep-colours cannot be combined with --no-convert"},
        {{"--no-convert", "--keep-colours", textures}, "--keep-colours cannot be combined with --no-convert"},
        {{"--keep-colours", "-c", "JK.CMP", textures},
         "--keep-colours cannot be combined with --colormap: the colormap is made from the palette"},
        {{"--keep-colours", "--lights=", textures}, "empty file name for --lights"},
        {{"--keep-colours=yes", textures}, "option '--keep-colours' doesn't allow an argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const ProcessResult result = Cli(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.standardError,
                  Lines({"vorlix-cli: " + c.message, "Try 'vorlix-cli --help' for more information."}));
        EXPECT_EQ(result.standardOutput, "");
    }
    EXPECT_EQ(DirectoryEntries(textures), (std::vector<std::string>{"DOOR.BM", "SecBase.PAL", "WALL.BM"}));
}

TEST_F(KeepColoursTest, AnInputThatCannotBeReadLeavesNoColormapNoMaterialAndNoGob) {
    const std::string shortPalette = work / "short.pal";
    WriteFileBytes(shortPalette, Bytes(700, 1));
    const std::string shortLights = work / "short.cmp";
    WriteFileBytes(shortLights, Bytes(8191, 1));
    const std::string gobPath = work / "LEVEL.GOB";
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"-p", shortPalette},
         "An attempt was made to access " + shortPalette + " past its end. It ended at byte 700, in the palette."},
        {{"-p", palette, "--lights", shortLights},
         "An attempt was made to access " + shortLights + " past its end. It ended at byte 8191, in the light tables."},
        {{"-p", palette, "--lights", textures}, ""},
    };
    for (const auto& c : cases) {
        for (const std::string& output : {std::string(), gobPath}) {
            SCOPED_TRACE(c.arguments.back() + " " + output);
            std::vector<std::string> arguments = {"-q", "--keep-colours"};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            if (!output.empty()) arguments.insert(arguments.end(), {"-o", output});
            arguments.push_back(textures);
            const ProcessResult result = Cli(arguments);
            EXPECT_EQ(result.exitCode, 1);
            if (!c.message.empty()) {
                EXPECT_EQ(result.standardError, Lines({"vorlix-cli: " + c.message}));
            }
            EXPECT_NE(result.standardError.find(c.arguments.back()), std::string::npos) << result.standardError;
            EXPECT_EQ(DirectoryEntries(textures), (std::vector<std::string>{"DOOR.BM", "SecBase.PAL", "WALL.BM"}));
            EXPECT_FALSE(FileExists(gobPath));
        }
    }
}

}  // namespace
