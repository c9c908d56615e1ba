// The viewing commands on inputs that are not plain files, or whose headers
// claim far more than they hold: devices, pipes, FIFOs, endless streams and
// a small address space. Each program runs under timeout(1), so a command
// that would wait for ever fails the test instead of stopping the suite.
#include "tests/address_sanitizer.h"
#include "tests/cli_program.h"
#include "tests/process_runner.h"
#include "tests/test_support.h"
#include "tests/view_fixtures.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs script with sh; in it, $CLI is vorlix-cli and $1, $2, ... the arguments.
ProcessResult RunScript(const std::string& script, const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> all = {"-c", "CLI=\"$0\"; " + script, VORLIX_CLI_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProcess("/bin/sh", all);
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class HostileInputs : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(wall, SingleBm(3, 2, {1, 2, 3, 4, 5, 6}));
        WriteFileBytes(palette, Pal());
    }
    TempDirectory work;
    const std::string wall = work / "WALL.BM";
    const std::string palette = work / "df.pal";
};

TEST_F(HostileInputs, DevicesAreRefusedAtOnce) {
    for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
        SCOPED_TRACE(device);
        const std::string link = work / "DEVICE.BM";
        ::unlink(link.c_str());
        ASSERT_EQ(::symlink(device, link.c_str()), 0);
        for (const char* command : {"info", "png"}) {
            SCOPED_TRACE(command);
            const ProcessResult result = RunScript("exec timeout 20 \"$CLI\" " + std::string(command) + " \"$1\"", {link});
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.standardError, "vorlix-cli: " + link +
                                                " is a device, not a file: the viewing commands read files, pipes "
                                                "and FIFOs.\n");
        }
    }
}

TEST_F(HostileInputs, PipesAndFifosAreReadOnceToTheirEnd) {
    const ProcessResult piped = RunScript("cat \"$1\" | exec timeout 20 \"$CLI\" info /dev/stdin", {wall});
    EXPECT_EQ(piped.exitCode, 0) << piped.standardError;
    for (const char* line : {"size: not known before the end (not a regular file)\n", "kind: BM (by its signature)\n",
                             "pictures: 1\n", "bytes after the last picture: 0\n", "size read: 38 bytes\n"})
        EXPECT_TRUE(Contains(piped.standardOutput, line)) << line << piped.standardOutput;

    // A pipe cannot tell its length, and compressed columns are decoded only
    // from a file that can (as a conversion reads them); info says so.
    const std::string rle = work / "RLE.BM";
    WriteFileBytes(rle, CompressedBm(2, 1, 1, {0x81, 7, 0x81, 8}, {0, 2}));
    const ProcessResult compressed = RunScript("cat \"$1\" | exec timeout 20 \"$CLI\" info /dev/stdin", {rle});
    EXPECT_EQ(compressed.exitCode, 0) << compressed.standardError;
    EXPECT_TRUE(Contains(compressed.standardOutput,
                         "pixels: 2 (bytes from offset 32, read as stored: compressed columns are decoded only "
                         "from a file whose length is known)\n"))
        << compressed.standardOutput;

    const std::string fifo = work / "FIFO.BM";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ProcessResult png = RunScript(
        "cat \"$1\" > \"$2\" & exec timeout 20 \"$CLI\" png -p \"$3\" -o \"$4\" \"$2\"", {wall, fifo, palette, work.Path()});
    EXPECT_EQ(png.exitCode, 0) << png.standardError;
    EXPECT_EQ(png.standardOutput, "Wrote " + work / "FIFO.BM.png" + " (3 x 2)\n");
    EXPECT_GT(ReadFileBytes(work / "FIFO.BM.png").size(), 8u);

    // The palette through a pipe as well: each input is opened once.
    const ProcessResult palettePiped = RunScript(
        "cat \"$1\" | exec timeout 20 \"$CLI\" png -p /dev/stdin -o \"$2\" \"$3\"", {palette, work.Path(), wall});
    EXPECT_EQ(palettePiped.exitCode, 0) << palettePiped.standardError;
}

// A FIFO is opened without waiting for a writer; one that comes late is read,
// and when none comes (or one that never writes) the command gives up.
TEST_F(HostileInputs, AFifoThatNobodyWritesIsGivenUp) {
    const std::string fifo = work / "SILENT.BM";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const ProcessResult late = RunScript("(sleep 1; cat \"$1\" > \"$2\") & exec timeout 60 \"$CLI\" info \"$2\"", {wall, fifo});
    EXPECT_EQ(late.exitCode, 0) << late.standardError;
    EXPECT_TRUE(Contains(late.standardOutput, "\npictures: 1\n")) << late.standardOutput;

    // Every command that reads, whichever of its inputs is silent; all at
    // once, since each waits out its time.
    const std::string colormap = work / "jk.cmp", textures = work / "textures";
    WriteFileBytes(colormap, Cmp());
    MakeDirectory(textures);
    WriteFileBytes(textures + "/WALL.BM", SingleBm(1, 1, {1}));
    const std::vector<std::vector<std::string>> commands = {
        {"info", fifo},
        {"check", fifo},
        {"check", "-c", fifo, wall},
        {"-p", fifo, "-c", colormap, textures},
        {"-p", palette, "-c", fifo, textures},
        {"png", "-p", fifo, wall},
    };
    std::vector<std::future<ProcessResult>> runs;
    for (const std::vector<std::string>& command : commands)
        runs.push_back(std::async(std::launch::async, [&command] {
            std::vector<std::string> arguments = {"60", VORLIX_CLI_PATH};
            arguments.insert(arguments.end(), command.begin(), command.end());
            return RunProcess("/usr/bin/timeout", arguments);
        }));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(commands[i][0] + " " + commands[i][1]);
        const ProcessResult silent = runs[i].get();
        EXPECT_EQ(silent.exitCode, 1);
        EXPECT_TRUE(Contains(silent.standardError, fifo + " sent nothing for 20 seconds; is anything writing to it?\n"))
            << silent.standardError;
    }
    EXPECT_FALSE(FileExists(textures + "/WALL.mat"));
    EXPECT_FALSE(FileExists(wall + ".png"));
}

TEST_F(HostileInputs, AnEndlessStreamIsRefusedAfterTheLargestFile) {
    const ProcessResult result =
        RunScript("cat \"$1\" /dev/zero | exec timeout 60 \"$CLI\" info /dev/stdin", {wall});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              "vorlix-cli: /dev/stdin goes on past 2147483648 bytes, more than any file the viewing commands read.\n");
    EXPECT_TRUE(Contains(result.standardOutput, "pictures: 1\n")) << result.standardOutput;
}

TEST_F(HostileInputs, ADamagedFileShowsEveryFieldReadBeforeItsError) {
    ByteBuilder cut;
    cut.Text("BM ").U8(0x1E).I16(64).I16(64).I16(64).I16(64).U8(0x3E).U8(6);  // ends inside the header
    WriteFileBytes(work / "CUT.BM", cut.Build());
    const ProcessResult result = RunScript("exec timeout 20 \"$CLI\" info \"$1\"", {work / "CUT.BM"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, "vorlix-cli: An attempt was made to access " + work / "CUT.BM" +
                                        " past its end. It ended at byte 14, in the BM header.\n");
    EXPECT_TRUE(Contains(result.standardOutput, "\ntransparency: 62 (0x3E, index 0 is see-through)\n"
                                                "log2 height: 6 (2^6 = 64, the height)\n"))
        << result.standardOutput;
    EXPECT_FALSE(Contains(result.standardOutput, "compressed")) << result.standardOutput;
}

#ifdef VORLIX_UNDER_ASAN

TEST_F(HostileInputs, ClaimsCostNoMemoryUnderUlimit) {
    GTEST_SKIP() << "built with AddressSanitizer, whose shadow memory needs far more address space than the limit allows";
}

#else

// 130 bytes: a multiple BM of three 32767 x 32767 pictures holding no bytes;
// a conversion would pad each to 1 GiB.
Bytes ThreeHugeEmptyPictures() {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(1).I16(0).I16(0).I16(3).U8(0).U8(0).U16(0).U32(0).Repeat(12, 0);
    bm.U8(0).U8(0).U32(0).U32(0).U32(0);
    for (int i = 0; i < 3; ++i) bm.I16(32767).I16(32767).I16(0).I16(0).U32(0).Repeat(16, 0);
    return bm.Build();
}

TEST_F(HostileInputs, ClaimsCostNoMemoryUnderUlimit) {
    const std::string hostile = work / "HUGE.BM";
    WriteFileBytes(hostile, ThreeHugeEmptyPictures());
    ASSERT_EQ(ReadFileBytes(hostile).size(), 130u);
    // 64 MiB of address space: plenty for the program, far less than any claim.
    const std::string limited = "ulimit -v 65536 && exec timeout 20 \"$CLI\" ";

    const ProcessResult info = RunScript(limited + "info \"$1\"", {hostile});
    EXPECT_EQ(info.exitCode, 0) << info.standardError;
    EXPECT_TRUE(Contains(info.standardOutput, "\npicture 2 width: 32767\n")) << info.standardOutput;
    EXPECT_TRUE(Contains(info.standardOutput, "\npictures: 3\n")) << info.standardOutput;

    // check needs the pictures' sizes only.
    const ProcessResult check = RunScript(limited + "check \"$1\"", {hostile});
    EXPECT_EQ(check.exitCode, 1);
    std::string warnings;
    for (const char* k : {"0", "1", "2"})
        warnings += "vorlix-cli: warning: " + hostile + ": picture " + k +
                    " is 32767 x 32767 pixels; Jedi Knight draws only sides that are powers of two\n";
    for (const char* k : {"0", "1", "2"})
        warnings += "vorlix-cli: warning: " + hostile + ": level 0 of picture " + k +
                    " is 32767 pixels wide, not a multiple of 4: the engine's desktop builds misread it\n";
    warnings += "vorlix-cli: warning: " + hostile +
                ": level 0 of picture 0 is misread in a material of 3 pictures: the engine's desktop builds crash on it\n";
    EXPECT_EQ(check.standardError, warnings);
    // And so for the entries of an archive.
    WriteFileBytes(work / "HUGE.GOB", DarkForcesGob({{"HUGE.BM", ThreeHugeEmptyPictures()}}));
    const ProcessResult checkArchive = RunScript(limited + "check \"$1\"", {work / "HUGE.GOB"});
    EXPECT_EQ(checkArchive.exitCode, 1);
    EXPECT_TRUE(Contains(checkArchive.standardError, work / "HUGE.GOB" + "/HUGE.BM: picture 2 is 32767 x 32767 pixels"))
        << checkArchive.standardError;

    const ProcessResult png = RunScript(limited + "png -p \"$2\" \"$1\"", {hostile, palette});
    EXPECT_EQ(png.exitCode, 0) << png.standardError;
    EXPECT_TRUE(Contains(png.standardOutput, "Skipped picture 2 of " + hostile +
                                                 ": 32767 x 32767 pixels, more than the 67108864 a picture may have\n"))
        << png.standardOutput;

    // A single picture claiming 1 GiB in 60 bytes ends at the file's end, before any buffer.
    ByteBuilder single;
    single.Text("BM ").U8(0x1E).I16(32767).I16(32767).I16(0).I16(0).U8(0).U8(0).U16(0).U32(0).Repeat(12, 0);
    WriteFileBytes(work / "CLAIM.BM", single.Repeat(28, 9).Build());
    for (const char* command : {"info", "png -p \"$2\""}) {
        SCOPED_TRACE(command);
        const ProcessResult result = RunScript(limited + command + " \"$1\"", {work / "CLAIM.BM", palette});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.standardError,
                  "vorlix-cli: An attempt was made to access " + work / "CLAIM.BM" +
                      " past its end. It ended at byte 60, in the pixels.\n");
    }

    // A picture that is in the file and small enough to draw, 8192 x 8192,
    // whose 64 MiB the limit cannot give: the message names the file.
    ByteBuilder drawable;
    drawable.Text("BM ").U8(0x1E).I16(8192).I16(8192).I16(0).I16(0).U8(0).U8(0).U16(0).U32(0).Repeat(12, 0);
    WriteFileBytes(work / "LARGE.BM", drawable.Repeat(std::size_t{8192} * 8192, 5).Build());
    const ProcessResult large = RunScript(limited + "png -p \"$2\" \"$1\"", {work / "LARGE.BM", palette});
    EXPECT_EQ(large.exitCode, 1);
    EXPECT_EQ(large.standardError, "vorlix-cli: " + work / "LARGE.BM" + ": Out of memory.\n");
    EXPECT_FALSE(FileExists(work / "LARGE.BM.png"));

    // The same claim through a pipe, where the size is not known in advance:
    // the picture is too large to draw, so its bytes are passed over unkept.
    const ProcessResult piped = RunScript("cat \"$1\" | { " + limited + "png -p \"$2\" -o \"$3\" /dev/stdin; }",
                                          {work / "CLAIM.BM", palette, work.Path()});
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_EQ(piped.standardError,
              "vorlix-cli: An attempt was made to access /dev/stdin past its end. It ended at byte 60, in the pixels.\n");
}

#endif

}  // namespace
