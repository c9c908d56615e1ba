// vorlix-cli colormap from the outside: the file it writes, where its light
// tables come from (a named file, one found beside the palette or in its
// archive, or computed), what a short Dark Forces colormap and an output
// that is an input get, and its usage errors.
#include "tests/cli_program.h"
#include "tests/process_runner.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Each test lays out input files in its own temporary directory, starts the program as a separate
// process with the colormap subcommand, and judges it by exit status, the exact text of its output
// streams and the bytes left on disk. The fixture supplies a valid palette and the output path;
// the builders above it make inputs whose results can be worked out by hand. Success is exit
// status 0, an unreadable input 1 and a usage error 2.
const std::string programName = "vorlix-cli";

// Components 0..63 that wrap nowhere: colour i is (i % 64, i / 4 % 64, 63 - i % 64).
Bytes Palette() {
    // No two colours are equal, since i / 4 and i % 64 together fix i. A nearest-colour search for
    // a colour of the palette therefore has a single exact answer.
    ByteBuilder pal;
    for (int i = 0; i < 256; ++i)
        pal.U8(static_cast<std::uint8_t>(i % 64)).U8(static_cast<std::uint8_t>(i / 4 % 64)).U8(static_cast<std::uint8_t>(63 - i % 64));
    return pal.Build();
}

// Table d maps every colour to d, then a ramp: `size` bytes in all.
Bytes DarkForcesColormap(std::size_t size) {
    // The tables take 32 * 256 = 8192 bytes and the ramp 128, which makes 8320. The resize then
    // cuts or pads with 7: size 8200 keeps 8 ramp bytes, while 8191 loses the last byte of table
    // 31.
    ByteBuilder bytes;
    for (int d = 0; d < 32; ++d) bytes.Repeat(256, static_cast<std::uint8_t>(d));
    bytes.Repeat(128, 7);
    Bytes built = bytes.Build();
    built.resize(size, 7);
    return built;
}

class CliColormapTest : public ::testing::Test {
protected:
    void SetUp() override { WriteFileBytes(palette, Palette()); }

    ProcessResult Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {"colormap"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunProcess(CliPath(), all, std::string());
    }

    // Light table 40 of the written file maps colour 0 to this.
    std::uint8_t Level40(const std::string& path) const { return ReadFileBytes(path).at(832 + 40 * 256); }

    // Declared before the two paths because members are initialised in this order and both paths
    // are built from it. The output's name differs from the palette's, so a later run in the same
    // test cannot pick it up as the palette's colormap.
    TempDirectory work;
    const std::string palette = work / "SECBASE.PAL";
    const std::string output = work / "out.cmp";
};

TEST_F(CliColormapTest, ComputedTablesWithTheDarkForcesPalette) {
    const ProcessResult result = Run({palette, output});
    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardOutput, Lines({"Light tables computed from " + palette, "Wrote " + output}));
    const Bytes written = ReadFileBytes(output);
    // 64 header bytes + 768 palette bytes + 64 * 256 light table bytes + 256 * 256 transparency
    // bytes = 82752. This must be an ASSERT, as the unchecked indexing below relies on the length.
    ASSERT_EQ(written.size(), 82752u);
    const Bytes header = ByteBuilder().Text("CMP ").I32(30).I32(1).Repeat(52, 0).Build();
    EXPECT_TRUE(std::equal(header.begin(), header.end(), written.begin()));
    // Colour 1 is (1, 0, 62) in six bits: 4, 0, 251 as a conversion takes it.
    EXPECT_EQ(written[64 + 3], 4);
    EXPECT_EQ(written[64 + 4], 0);
    // Widening 62 from six bits to eight gives 62 * 255 / 63 = 250.95, which rounds to 251.
    EXPECT_EQ(written[64 + 5], 251);
    // The last light table, number 63, has to leave every colour as it is.
    for (int c = 0; c < 256; ++c) ASSERT_EQ(written[832 + 63 * 256 + c], c);

    const ProcessResult bare = Run({"--no-transparency-table", "--match=oklab", "-q", palette, output});
    ASSERT_EQ(bare.exitCode, 0) << bare.standardError;
    EXPECT_EQ(bare.standardOutput, "");
    // The same output is overwritten, now without the 65536 transparency bytes: 82752 - 65536 =
    // 17216. The check below thus also covers the shorter form.
    EXPECT_EQ(ReadFileBytes(output).size(), 17216u);

    const ProcessResult check = RunProcess(CliPath(), {"check", output}, std::string());
    EXPECT_EQ(check.exitCode, 0) << check.standardError;
    EXPECT_EQ(check.standardError, "");
}

TEST_F(CliColormapTest, LightsFromAFileFoundOrNamed) {
    // auto finds the CMP of the palette's name whatever its letter case.
    const std::string beside = work / "secbase.cmp";
    WriteFileBytes(beside, DarkForcesColormap(8320));
    const ProcessResult found = Run({palette, output});
    ASSERT_EQ(found.exitCode, 0) << found.standardError;
    EXPECT_EQ(found.standardOutput, Lines({"Light tables from " + beside, "Wrote " + output}));
    // The 64 levels written are spread over 32 source tables by rounding level * 31 / 63 to the
    // nearest. For level 40 that is 2543 / 126 = 20 in whole numbers, and source table 20 maps
    // every colour to 20.
    EXPECT_EQ(Level40(output), (62 * 40 + 63) / 126);

    // secbase.cmp still lies beside the palette, so this shows that none turns the search off.
    const ProcessResult none = Run({"--lights=none", palette, output});
    ASSERT_EQ(none.exitCode, 0) << none.standardError;
    EXPECT_EQ(none.standardOutput, Lines({"Light tables computed from " + palette, "Wrote " + output}));

    // A length other than 8320 is read with a warning.
    const std::string other = work / "other.cmp";
    // 8200 bytes still hold all 8192 of the light tables, hence a warning and exit status 0 where
    // 8191 bytes would be an error.
    WriteFileBytes(other, DarkForcesColormap(8200));
    const ProcessResult named = Run({"--lights", other, palette, output});
    ASSERT_EQ(named.exitCode, 0) << named.standardError;
    EXPECT_EQ(named.standardError, Lines({programName + ": warning: " + other +
                                          ": not 8320 bytes long, as a Dark Forces colormap is; its first 8192 bytes "
                                          "are taken for the light tables"}));
    EXPECT_EQ(Level40(output), (62 * 40 + 63) / 126);
}

TEST_F(CliColormapTest, AutoInsideAnArchiveLooksInThatArchiveOnly) {
    const std::string archive = work / "DARK.GOB";
    WriteFileBytes(archive, DarkForcesGob({{"SECBASE.PAL", Palette()}, {"SECBASE.CMP", DarkForcesColormap(8320)}}));
    // A loose file that would serve as well, so the path in the message tells which one was used.
    // It stays in place for the second run.
    WriteFileBytes(work / "SECBASE.CMP", DarkForcesColormap(8320));
    const ProcessResult found = Run({archive + "/secbase.pal", output});
    ASSERT_EQ(found.exitCode, 0) << found.standardError;
    // The reported entry is the palette's name as typed with CMP as its extension, not the stored
    // SECBASE.CMP.
    EXPECT_EQ(found.standardOutput, Lines({"Light tables from " + archive + "/secbase.CMP", "Wrote " + output}));

    // Beside the archive does not count.
    WriteFileBytes(archive, DarkForcesGob({{"SECBASE.PAL", Palette()}}));
    const ProcessResult computed = Run({archive + "/SECBASE.PAL", output});
    ASSERT_EQ(computed.exitCode, 0) << computed.standardError;
    EXPECT_EQ(computed.standardOutput,
              Lines({"Light tables computed from " + archive + "/SECBASE.PAL", "Wrote " + output}));
}

TEST_F(CliColormapTest, BadInputsNameTheFileAndWriteNothing) {
    const std::string shortLights = work / "short.cmp";
    // One byte short of the 8192 that the light tables need; the palette of 700 bytes below
    // likewise falls short of 768.
    WriteFileBytes(shortLights, DarkForcesColormap(8191));
    const std::string shortPalette = work / "short.pal";
    WriteFileBytes(shortPalette, Bytes(700, 1));
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--lights", shortLights, palette, output},
         "An attempt was made to access " + shortLights + " past its end. It ended at byte 8191, in the light tables."},
        {{shortPalette, output},
         "An attempt was made to access " + shortPalette + " past its end. It ended at byte 700, in the palette."},
        {{work / "missing.pal", output}, work / "missing.pal" + " was not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const ProcessResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.standardError, Lines({programName + ": " + c.error}));
        // Holds for each case only because no run in this test succeeds and the directory starts
        // without the output.
        EXPECT_FALSE(FileExists(output));
    }
    EXPECT_EQ(ReadFileBytes(palette), Palette());
    EXPECT_EQ(ReadFileBytes(shortLights).size(), 8191u);
}

TEST_F(CliColormapTest, UsageErrors) {
    // The palette is valid throughout, so the arguments alone cause each error. An option given in
    // its short form, -w, is reported by its long name.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{}, "missing palette operand"},
        {{palette}, "missing output operand after '" + palette + "'"},
        {{palette, output, "x"}, "extra operand 'x'"},
        {{"--match=cielab", palette, output}, "invalid argument 'cielab' for --match"},
        {{"--lights=", palette, output}, "empty file name for --lights"},
        {{"-w", "abc", palette, output}, "invalid number for --weight: 'abc'"},
        {{"--bogus", palette, output}, "unrecognized option '--bogus'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const ProcessResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.standardError, Lines({programName + ": " + c.error,
                                               "Try '" + programName + " colormap --help' for more information."}));
        EXPECT_FALSE(FileExists(output));
    }
    const ProcessResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.standardOutput.find("Usage: vorlix-cli colormap [OPTION]... PALETTE OUTPUT.cmp"), std::string::npos);
}

}  // namespace
