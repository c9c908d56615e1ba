// vorlix-cli as a running process on POSIX: stopped by signals in the middle
// of a run, writing to a full standard output, drawing on terminals of
// different widths, refused directories it cannot use, and names that differ
// only in letter case. Fixtures are built here byte by byte.
#include "cli/progress_line.h"
#include "tests/child_process_posix.h"
#include "tests/cli_program.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Dark Forces palette: 768 bytes, colour i = (i mod 64, 0, 0).
Bytes Palette() {
    ByteBuilder pal;
    for (int i = 0; i < 256; ++i) pal.U8(static_cast<std::uint8_t>(i % 64)).U8(0).U8(0);
    return pal.Build();
}

// Jedi Knight colormap, flag 0: 64-byte header, 768 palette bytes, 64 light
// tables of 256 bytes.
Bytes Colormap() { return ByteBuilder().Text("CMP ").I32(30).I32(0).Repeat(52, 0).Repeat(768 + 64 * 256, 0).Build(); }

// A single-picture BM: 32-byte header, then width x height pixels of one index.
Bytes UniformBm(std::int16_t width, std::int16_t height, std::uint8_t index) {
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(width).I16(height).I16(0).I16(0).U8(0).U8(0).U16(0);
    bm.U32(static_cast<std::uint32_t>(size)).Repeat(12, 0).Repeat(size, index);
    return bm.Build();
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

class CliProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(palette, Palette());
        WriteFileBytes(colormap, Colormap());
    }

    std::vector<std::string> Arguments(std::vector<std::string> extra) const {
        std::vector<std::string> arguments = {"--palette", palette, "--colormap", colormap, "--no-convert"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    TempDirectory inputs;
    TempDirectory work;
    const std::string palette = inputs / "df.pal";
    const std::string colormap = inputs / "jk.cmp";
};

// --- Signals -------------------------------------------------------------------

// The first signal lets the file in hand be written whole and stops before
// the next: the MAT files are a complete prefix of the listing.
TEST_F(CliProcessTest, FirstSignalFinishesTheFileInHandAndStopsBeforeTheNext) {
    // Enough bytes (60 MB) that the run cannot end between the first
    // Writing line and the signal, even on a loaded machine.
    constexpr int fileCount = 60;
    constexpr std::int16_t side = 1024;
    for (int i = 0; i < fileCount; ++i)
        WriteFileBytes(work / ("f" + TwoDigits(i) + ".bm"), UniformBm(side, side, static_cast<std::uint8_t>(i)));

    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        for (int i = 0; i < fileCount; ++i) ::unlink((work / ("f" + TwoDigits(i) + ".mat")).c_str());
        ChildProcess child(CliPath(), Arguments({work.Path()}), {});
        ASSERT_TRUE(child.WaitForOutput("Writing " + work.Path() + "f00.mat...\n")) << child.Output();
        child.Signal(signal);
        const ChildProcess::End end = child.Wait();

        ASSERT_TRUE(end.exited) << "ended by signal " << end.signal;
        EXPECT_EQ(end.exitCode, 128 + signal);
        int written = 0;
        while (written < fileCount && FileExists(work / ("f" + TwoDigits(written) + ".mat"))) ++written;
        EXPECT_GE(written, 1);
        EXPECT_LT(written, fileCount) << "the run ended before the signal came";
        for (int i = 0; i < fileCount; ++i) {
            const std::string mat = work / ("f" + TwoDigits(i) + ".mat");
            if (i >= written) {
                EXPECT_FALSE(FileExists(mat)) << mat;
                continue;
            }
            EXPECT_EQ(ReadFileBytes(mat),
                      MatFileBytes({{side, side, 1, Bytes(std::size_t(side) * side, static_cast<std::uint8_t>(i))}}))
                << mat;
        }
        // The last status is the last file's writing, or the loading of the
        // next one when the signal came then: that file's MAT was never begun.
        const std::string lastWrite = "Writing " + work.Path() + "f" + TwoDigits(written - 1) + ".mat...\n";
        const std::string nextLoad = "Loading " + work.Path() + "f" + TwoDigits(written) + ".bm...\n";
        const std::string& output = child.Output();
        const bool endsWithWrite = output.size() >= lastWrite.size() &&
                                   output.compare(output.size() - lastWrite.size(), lastWrite.size(), lastWrite) == 0;
        const bool endsWithLoad = output.size() >= nextLoad.size() &&
                                  output.compare(output.size() - nextLoad.size(), nextLoad.size(), nextLoad) == 0;
        EXPECT_TRUE(endsWithWrite || endsWithLoad) << output.substr(output.rfind('\n', output.size() - 2));
        EXPECT_EQ(child.ErrorOutput(), "vorlix-cli: stopped by " + std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                           ": " + std::to_string(written) + " of " + std::to_string(fileCount) +
                                           " files converted, the others not started\n");
    }
}

// A palette or colormap that is a named pipe nobody writes holds the run in
// its first steps; a stop signal ends that wait at once, as it ends a run
// between two files, and nothing is written: no MAT, no GOB, no temporary.
TEST_F(CliProcessTest, SignalWhileWaitingForAnInputEndsTheRunAtOnce) {
    WriteFileBytes(work / "wall.bm", UniformBm(2, 2, 1));
    const std::string pipe = inputs / "silent-pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string gob = inputs / "out.gob";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* status;  // the last status line before the wait
        int signal;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"palette, SIGINT", {"-p", pipe, "-c", colormap, work.Path()}, "Creating view palette...\n", SIGINT,
         "stopped by SIGINT: 0 of 1 files converted, the others not started"},
        {"palette, SIGTERM", {"-p", pipe, "-c", colormap, work.Path()}, "Creating view palette...\n", SIGTERM,
         "stopped by SIGTERM: 0 of 1 files converted, the others not started"},
        {"colormap of a GOB run", {"-p", palette, "-c", pipe, "-o", gob, work.Path()},
         "Loading Colormap ", SIGTERM, "stopped by SIGTERM: no GOB was written"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Wait kills a program still running after its deadline.
        ChildProcess child(CliPath(), test.arguments, {});
        ASSERT_TRUE(child.WaitForOutput(test.status));
        child.Signal(test.signal);
        const ChildProcess::End end = child.Wait();
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.exitCode, 128 + test.signal);
        EXPECT_EQ(child.ErrorOutput(), "vorlix-cli: " + test.message + "\n");
        EXPECT_EQ(DirectoryEntries(work.Path()), std::vector<std::string>{"wall.bm"});
        EXPECT_EQ(DirectoryEntries(inputs.Path()), (std::vector<std::string>{"df.pal", "jk.cmp", "silent-pipe"}));
    }
}

// A run into a GOB writes nothing when stopped: it says so, and that an
// earlier GOB stays as it was.
TEST_F(CliProcessTest, SignalDuringAGobRunSaysNoGobWasWritten) {
    constexpr int fileCount = 60;
    constexpr std::int16_t side = 1024;
    for (int i = 0; i < fileCount; ++i)
        WriteFileBytes(work / ("f" + TwoDigits(i) + ".bm"), UniformBm(side, side, static_cast<std::uint8_t>(i)));
    const std::string gob = inputs / "out.gob";
    const Bytes earlier{'o', 'l', 'd'};
    for (const bool earlierGob : {false, true}) {
        SCOPED_TRACE(earlierGob ? "an earlier GOB" : "no earlier GOB");
        if (earlierGob) WriteFileBytes(gob, earlier);
        ChildProcess child(CliPath(), Arguments({"--output", gob, work.Path()}), {});
        ASSERT_TRUE(child.WaitForOutput("Writing " + gob + "/mat/f00.mat...\n")) << child.Output();
        child.Signal(SIGINT);
        const ChildProcess::End end = child.Wait();
        EXPECT_EQ(end.exitCode, 130);
        EXPECT_EQ(child.ErrorOutput(), "vorlix-cli: stopped by SIGINT: no GOB was written" +
                                           (earlierGob ? "; the earlier " + gob + " is kept as it was" : "") + "\n");
        EXPECT_EQ(FileExists(gob), earlierGob);
        if (earlierGob) {
            EXPECT_EQ(ReadFileBytes(gob), earlier);
        }
    }
}

// A stop that leaves no file unconverted does not speak of others.
TEST_F(CliProcessTest, SignalWithNoFileLeftSaysNothingOfOthers) {
    const std::string pipe = inputs / "palette-pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ChildProcess child(CliPath(), {"-p", pipe, "-c", colormap, work.Path()}, {});
    ASSERT_TRUE(child.WaitForOutput("Creating view palette...\n"));
    child.Signal(SIGTERM);
    const ChildProcess::End end = child.Wait();

    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.exitCode, 143);
    EXPECT_EQ(child.ErrorOutput(), "vorlix-cli: stopped by SIGTERM: 0 of 0 files converted\n");
}

// --- A palette that can be read only once -------------------------------------------

// A palette on a pipe (/dev/stdin, <(...)) is read once; the view palette and
// the conversion both take those bytes.
TEST_F(CliProcessTest, APaletteOnAPipeIsReadOnceForBothSteps) {
    // Four pixels wide, so that no warning about the picture goes to standard error.
    WriteFileBytes(work / "wall.bm", UniformBm(4, 4, 7));
    ChildProcess child("/bin/sh",
                       {"-c", "p=$1; shift; cat \"$p\" | \"$0\" \"$@\"", CliPath(), palette, "-p", "/dev/stdin", "-c",
                        colormap, "--no-convert", work.Path()},
                       {});
    EXPECT_EQ(child.Wait().exitCode, 0) << child.ErrorOutput();
    EXPECT_EQ(child.ErrorOutput(), "");
    EXPECT_NE(child.Output().find("Loading Dark Forces Palette /dev/stdin...\n"), std::string::npos) << child.Output();
    EXPECT_EQ(ReadFileBytes(work / "wall.mat"), MatFileBytes({{4, 4, 1, Bytes(16, 7)}}));
}

// --- A standard output that takes nothing ---------------------------------------

TEST_F(CliProcessTest, FullStandardOutputIsAnErrorOfItsOwn) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "this system has no writable /dev/full";
    WriteFileBytes(work / "wall.bm", UniformBm(2, 2, 1));
    const std::string noSpace = "vorlix-cli: write error: No space left on device\n";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int exitCode;
        std::string error;
        bool converts;
    };
    const Case cases[] = {
        // The first status line fails: the run ends before its first file.
        {"status lines", Arguments({work.Path()}), 1, noSpace, false},
        {"help", {"--help"}, 1, noSpace, false},
        {"version", {"--version"}, 1, noSpace, false},
        {"quiet, which writes nothing there", Arguments({"-q", work.Path()}), 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((work / "wall.mat").c_str());
        ChildProcess::Setup streams;
        streams.output = ChildProcess::Target::file;
        streams.outputFile = "/dev/full";
        ChildProcess child(CliPath(), c.arguments, streams);
        const ChildProcess::End end = child.Wait();
        EXPECT_TRUE(end.exited);
        EXPECT_EQ(end.exitCode, c.exitCode);
        EXPECT_EQ(child.ErrorOutput(), c.error);
        EXPECT_EQ(FileExists(work / "wall.mat"), c.converts);
    }
}

// --- Terminals --------------------------------------------------------------------

// What a terminal shows between two returns of the cursor, each a state of the line.
std::vector<std::string> TerminalLines(const std::string& shown) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : shown) {
        if (c == '\r' || c == '\n') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

TEST_F(CliProcessTest, ProgressLineFitsANarrowTerminalAndKeepsTheFileName) {
    const std::string deep = work / "a folder with a rather long name" + "/and another one below it";
    MakeDirectory(work / "a folder with a rather long name");
    MakeDirectory(deep);
    WriteFileBytes(deep + "/BRICKWALL.BM", UniformBm(8, 8, 3));
    WriteFileBytes(deep + "/STONEWALL.BM", UniformBm(8, 8, 4));

    for (const int columns : {40, 60, 100}) {
        SCOPED_TRACE(columns);
        ChildProcess::Setup streams;
        streams.output = ChildProcess::Target::terminal;
        streams.error = ChildProcess::Target::terminal;
        streams.columns = columns;
        ChildProcess child(CliPath(), Arguments({deep}), streams);
        const ChildProcess::End end = child.Wait();
        ASSERT_TRUE(end.exited);
        EXPECT_EQ(end.exitCode, 0) << child.Terminal();

        const std::vector<std::string> lines = TerminalLines(child.Terminal());
        ASSERT_FALSE(lines.empty());
        bool fileNameShown = false;
        for (const std::string& line : lines) {
            std::string drawn = line;
            drawn.erase(drawn.find_last_not_of(' ') + 1);  // the blanks that clear a longer line
            EXPECT_LE(ColumnCount(drawn), static_cast<std::size_t>(columns - 1)) << drawn;
            if (drawn.find("STONEWALL.BM...") != std::string::npos) fileNameShown = true;
        }
        EXPECT_TRUE(fileNameShown) << child.Terminal();
        std::string last = lines.back();
        last.erase(last.find_last_not_of(' ') + 1);
        EXPECT_NE(last.find("2/2 Done. 2 MAT files written."), std::string::npos) << last;
        EXPECT_EQ(ReadFileBytes(deep + "/STONEWALL.mat"), MatFileBytes({{8, 8, 1, Bytes(64, 4)}}));
    }
}

// The bar is drawn on standard error, so only a terminal there gets it;
// the plain lines go to standard output whenever it is not a terminal too.
TEST_F(CliProcessTest, TheBarNeedsATerminalOnStandardErrorAndTheLinesGoToStandardOutput) {
    // Four pixels wide, so that no warning about the picture goes to standard error.
    WriteFileBytes(work / "wall.bm", UniformBm(4, 4, 1));
    const std::string done = "Done.";
    for (const bool terminalOnError : {true, false}) {
        SCOPED_TRACE(terminalOnError ? "standard error a terminal" : "standard output a terminal");
        ChildProcess::Setup streams;
        streams.output = terminalOnError ? ChildProcess::Target::pipe : ChildProcess::Target::terminal;
        streams.error = terminalOnError ? ChildProcess::Target::terminal : ChildProcess::Target::pipe;
        ChildProcess child(CliPath(), Arguments({work.Path()}), streams);
        const ChildProcess::End end = child.Wait();
        EXPECT_EQ(end.exitCode, 0);
        const std::string& lines = terminalOnError ? child.Output() : child.Terminal();
        EXPECT_EQ(lines.find('['), std::string::npos) << lines;
        EXPECT_NE(lines.find("Writing " + work.Path() + "wall.mat..."), std::string::npos) << lines;
        EXPECT_NE(lines.find(done), std::string::npos);
        EXPECT_EQ(terminalOnError ? child.Terminal() : child.ErrorOutput(), "");
    }
}

// --- A full disk -------------------------------------------------------------------

// A sheet whose working file cannot grow says so once and stops, instead of
// once for every picture left. The shell caps the size of the files the
// program writes (ulimit -f, in blocks of 512 bytes); with SIGXFSZ ignored,
// a write past the cap fails as on a full disk.
TEST_F(CliProcessTest, SheetOnAFullDiskReportsTheWorkingFileOnce) {
    std::vector<GobFixtureEntry> entries;
    for (int i = 0; i < 6; ++i) entries.push_back({"W" + TwoDigits(i) + ".BM", UniformBm(32, 32, 1)});
    const std::string archive = work / "TEXTURES.GOB";
    WriteFileBytes(archive, DarkForcesGob(entries));
    const std::string sheet = work / "sheet.png";
    ChildProcess child("/bin/sh",
                       {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", CliPath(), "sheet", "-p", palette,
                        "-c", colormap, "-o", sheet, archive},
                       {});
    EXPECT_EQ(child.Wait().exitCode, 1);
    // The working file's name is the sheet's with this run's number and a count.
    const std::string& error = child.ErrorOutput();
    const std::string head = "vorlix-cli: the working file " + sheet + ".", tail = ".tmp of the sheet could not be written or read back.\n";
    EXPECT_EQ(error.compare(0, head.size(), head), 0) << error;
    EXPECT_TRUE(error.size() > head.size() + tail.size() && error.compare(error.size() - tail.size(), tail.size(), tail) == 0)
        << error;
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
    EXPECT_FALSE(FileExists(sheet));
    EXPECT_EQ(DirectoryEntries(work.Path()), std::vector<std::string>{"TEXTURES.GOB"});
}

// --- Two runs at once ----------------------------------------------------------------

// Two sheets written to one --output at the same time each keep their own
// working file: the sheet that ends in place is wholly one run's, the
// same bytes as that run makes alone, and neither leaves a file behind.
TEST_F(CliProcessTest, TwoSheetsAtOnceIntoOneOutputEachKeepTheirOwnPictures) {
    const std::string first = work / "first", second = work / "second", results = inputs / "results";
    for (const std::string& folder : {first, second, results}) ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    for (int i = 0; i < 40; ++i) {
        WriteFileBytes(first + "/a" + TwoDigits(i) + ".bm", UniformBm(32, 32, 10));
        WriteFileBytes(second + "/b" + TwoDigits(i) + ".bm", UniformBm(32, 32, 50));
    }
    const auto sheet = [&](const std::string& folder, const std::string& output) {
        return std::make_unique<ChildProcess>(
            "/usr/bin/timeout",
            std::vector<std::string>{"60", CliPath(), "sheet", "-p", palette, "-c", colormap, "-o", output, folder},
            ChildProcess::Setup{});
    };
    const auto exitOf = [](ChildProcess& child) {
        const ChildProcess::End end = child.Wait();
        return end.exited ? end.exitCode : -1;
    };
    ASSERT_EQ(exitOf(*sheet(first, results + "/first.png")), 0);
    ASSERT_EQ(exitOf(*sheet(second, results + "/second.png")), 0);
    const Bytes alone[] = {ReadFileBytes(results + "/first.png"), ReadFileBytes(results + "/second.png")};
    ASSERT_NE(alone[0], alone[1]);

    const std::string shared = results + "/shared.png";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::unique_ptr<ChildProcess> a = sheet(first, shared), b = sheet(second, shared);
        EXPECT_EQ(exitOf(*a), 0) << a->ErrorOutput();
        EXPECT_EQ(exitOf(*b), 0) << b->ErrorOutput();
        EXPECT_NE(a->Output().find("a00.bm"), std::string::npos);
        EXPECT_NE(b->Output().find("b00.bm"), std::string::npos);
        const Bytes written = ReadFileBytes(shared);
        EXPECT_TRUE(written == alone[0] || written == alone[1]) << "a sheet of mixed pictures";
        EXPECT_EQ(DirectoryEntries(results), (std::vector<std::string>{"first.png", "second.png", "shared.png"}));
    }
}

// --- Directories that cannot be used -----------------------------------------------

// Root enters and lists every directory whatever its mode; ctest runs this
// once more as an unprivileged user (cli_tests_unprivileged).
TEST_F(CliProcessTest, UnusableDirectoryIsRefusedLikeAMissingOne) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which enters and lists every directory";
    // BM files where the program is started: a directory that cannot be made
    // current must not lead it to these.
    WriteFileBytes(work / "here.bm", UniformBm(2, 2, 1));
    const std::pair<const char*, mode_t> cases[] = {
        {"can be listed, not entered", 0644},
        {"can be entered, not listed", 0311},
    };
    for (const auto& [what, mode] : cases) {
        SCOPED_TRACE(what);
        const std::string closed = work / "closed";
        MakeDirectory(closed);
        WriteFileBytes(closed + "/inside.bm", UniformBm(2, 2, 1));
        ASSERT_EQ(::chmod(closed.c_str(), mode), 0);

        ChildProcess::Setup setup;
        setup.workingDirectory = work.Path();
        ChildProcess child(CliPath(), Arguments({"closed"}), setup);
        const ChildProcess::End end = child.Wait();
        ASSERT_EQ(::chmod(closed.c_str(), 0755), 0);

        EXPECT_EQ(end.exitCode, 2);
        EXPECT_EQ(child.ErrorOutput(), "vorlix-cli: closed: permission denied\n");
        EXPECT_EQ(child.Output(), "");
        EXPECT_FALSE(FileExists(work / "here.mat"));
        EXPECT_FALSE(FileExists(closed + "/inside.mat"));
        ::unlink((closed + "/inside.bm").c_str());
        ::rmdir(closed.c_str());
    }
}

// --- Replacing a GOB ---------------------------------------------------------------

// The GOB that replaces an earlier one keeps its permission bits, whatever
// the umask would give a new file.
TEST_F(CliProcessTest, AReplacedGobKeepsItsPermissionBits) {
    WriteFileBytes(work / "wall.bm", UniformBm(2, 2, 1));
    const std::string gob = work / "out.gob";
    for (const mode_t mode : {0600, 0640, 0664}) {
        SCOPED_TRACE(mode);
        WriteFileBytes(gob, Bytes{'o', 'l', 'd'});
        ASSERT_EQ(::chmod(gob.c_str(), mode), 0);
        ChildProcess child(CliPath(), Arguments({"--output", gob, work.Path()}), {});
        ASSERT_EQ(child.Wait().exitCode, 0) << child.ErrorOutput();
        struct stat status {};
        ASSERT_EQ(::stat(gob.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_NE(ReadFileBytes(gob), (Bytes{'o', 'l', 'd'}));
    }
}

// A GOB this user may not write is refused before the run, as a MAT is.
TEST_F(CliProcessTest, AReadOnlyGobIsRefusedAsAReadOnlyMatIs) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which writes files whatever their mode";
    WriteFileBytes(work / "wall.bm", UniformBm(2, 2, 1));
    const std::string gob = work / "out.gob";
    WriteFileBytes(gob, Bytes{'o', 'l', 'd'});
    ASSERT_EQ(::chmod(gob.c_str(), 0444), 0);
    ChildProcess child(CliPath(), Arguments({"--output", gob, work.Path()}), {});
    EXPECT_EQ(child.Wait().exitCode, 1);
    EXPECT_EQ(child.ErrorOutput(), "vorlix-cli: Access to " + gob + " was denied.\n");
    EXPECT_EQ(child.Output().find("wall.bm"), std::string::npos) << "no file converted: " << child.Output();
    EXPECT_EQ(ReadFileBytes(gob), (Bytes{'o', 'l', 'd'}));
}

// A GOB named as an existing directory is refused before any file is converted.
TEST_F(CliProcessTest, AGobThatIsADirectoryIsRefusedBeforeTheRun) {
    WriteFileBytes(work / "wall.bm", UniformBm(2, 2, 1));
    const std::string gob = work / "out.gob";
    MakeDirectory(gob);
    ChildProcess child(CliPath(), Arguments({"--output", gob, work.Path()}), {});
    EXPECT_EQ(child.Wait().exitCode, 1);
    EXPECT_EQ(child.ErrorOutput(), "vorlix-cli: Access to " + gob + " was denied.\n");
    EXPECT_EQ(child.Output().find("wall.bm"), std::string::npos) << "no file converted: " << child.Output();
}

// --- Names with control characters ------------------------------------------------

// An entry name that holds a newline cannot forge a status line, nor one with
// an escape sequence reach the terminal: every command prints such a name
// quoted, as the shell would read it back.
TEST_F(CliProcessTest, NamesWithControlCharactersArePrintedQuoted) {
    const std::string archive = work / "HOSTILE.GOB";
    ByteBuilder odd;
    odd.Text("BM ").U8(0x1E).I16(3).I16(1).I16(0).I16(0).U8(0).U8(0).U16(0).U32(3).Repeat(12, 0).Repeat(3, 1);
    WriteFileBytes(archive, DarkForcesGob({{"a\nDone.BM", odd.Build()}, {"\x1B[2J.BM", UniformBm(4, 4, 1)}}));
    const std::string quotedEntry = "'" + archive + "/a'$'\\n''Done.BM'";
    const std::string warning = "vorlix-cli: warning: " + quotedEntry +
                                ": the picture is 3 x 1 pixels; Jedi Knight draws only sides that are powers of two\n" +
                                "vorlix-cli: warning: " + quotedEntry +
                                ": level 0 of the picture is 3 pixels wide, not a multiple of 4: the engine's desktop "
                                "builds misread it\n";

    const std::string out = work / "out";
    ChildProcess convert(CliPath(), Arguments({"-o", out, archive}), {});
    EXPECT_EQ(convert.Wait().exitCode, 0) << convert.ErrorOutput();
    EXPECT_EQ(convert.ErrorOutput(), warning);
    const std::string& lines = convert.Output();
    EXPECT_NE(lines.find("\nLoading " + quotedEntry + "...\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\nWriting '" + out + "/a'$'\\n''Done.mat'...\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\nLoading '" + archive + "/'$'\\033''[2J.BM'...\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("\nDone.BM"), std::string::npos) << "a forged line: " << lines;
    EXPECT_EQ(lines.find('\x1B'), std::string::npos) << lines;
    EXPECT_TRUE(FileExists(out + "/a\nDone.mat"));

    ChildProcess check(CliPath(), {"check", archive}, {});
    EXPECT_EQ(check.Wait().exitCode, 1);
    EXPECT_EQ(check.ErrorOutput(), warning);

    ChildProcess png(CliPath(), {"png", "-p", palette, "-c", colormap, "-o", out, archive + "/a\nDone.BM"}, {});
    EXPECT_EQ(png.Wait().exitCode, 0) << png.ErrorOutput();
    EXPECT_EQ(png.Output(), "Wrote '" + out + "/a'$'\\n''Done.BM.png' (3 x 1)\n");

    ChildProcess sheet(CliPath(), {"sheet", "-p", palette, "-c", colormap, "-o", work / "s.png", archive}, {});
    EXPECT_EQ(sheet.Wait().exitCode, 0) << sheet.ErrorOutput();
    EXPECT_NE(sheet.Output().find("  'a'$'\\n''Done.BM'\n"), std::string::npos) << sheet.Output();
    EXPECT_EQ(sheet.Output().find('\x1B'), std::string::npos) << sheet.Output();
}

// --- Names that differ only in letter case ---------------------------------------

TEST_F(CliProcessTest, NamesThatWriteTheSameMatAreWarnedAboutBeforeTheRun) {
    WriteFileBytes(work / "WALL.BM", UniformBm(4, 4, 1));
    WriteFileBytes(work / "WALL.bm", UniformBm(4, 4, 2));
    if (!FileExists(work / "WALL.BM") || ReadFileBytes(work / "WALL.BM") == ReadFileBytes(work / "WALL.bm"))
        GTEST_SKIP() << "this file system does not tell letter case apart";

    ChildProcess child(CliPath(), Arguments({work.Path()}), {});
    const ChildProcess::End end = child.Wait();

    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(child.ErrorOutput(),
              "vorlix-cli: warning: WALL.BM and WALL.bm both write WALL.mat, which will hold WALL.bm "
              "(converted last)\n");
    // The run itself is unchanged: both are converted, the second replaces the first.
    const std::string writing = "Writing " + work.Path() + "WALL.mat...\n";
    const std::string& output = child.Output();
    EXPECT_NE(output.find(writing), output.rfind(writing)) << output;
    EXPECT_EQ(ReadFileBytes(work / "WALL.mat"), MatFileBytes({{4, 4, 1, Bytes(16, 2)}}));
}

}  // namespace
