// The command line's observer: plain lines for scripts, one rewritten
// progress line for a terminal, nothing when quiet; and the layout of that
// line for any width.
#include "cli/progress_line.h"
#include "cli/terminal_observer.h"
#include "cmdline/standard_streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Runs observers and the line layout against known input and compares the exact text that comes
// out. The fixture hands an observer two temporary files as its streams and two callbacks that
// read the fixture's width and stop signal, so a test can change either in the middle of a run.
// Tests that check the progress stream let the observer go out of scope before they read it back,
// because its end can still write. The pipe and full-device tests use real descriptors, since
// flushing and write errors do not show in a temporary file. The ProgressLine tests call the
// layout functions directly, with no observer.
struct FileCloser {
    // Closing a stream from std::tmpfile also deletes its file. The unique_ptr does not call this
    // on null, so a stream that failed to open is not closed.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TempStream = std::unique_ptr<std::FILE, FileCloser>;

std::string Contents(std::FILE* stream) {
    // A stream open for update needs a flush or a reposition between writing and reading; the
    // rewind then makes the text start at the first byte written.
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    // c is an int so that a 0xFF byte stays distinct from EOF.
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    return text;
}

// Two files through the observer, as a run reports them.
void ReportTwoFileRun(RunObserver& observer) {
    observer.ShowStatus("Creating view palette...");
    observer.SetProgressPosition(0);
    observer.SetProgressStep(1);
    observer.SetProgressRange(0, 2);
    observer.ShowStatus("Loading a.bm...");
    observer.BeginPreview();
    // Preview calls are part of a run, but no mode may let them leave anything in the output.
    observer.PlotPreviewPixel(0, 0, 0x00FFFFFF);
    observer.EndPreview();
    observer.StepProgress();
    observer.ShowStatus("Loading b.bm...");
    observer.StepProgress();
    // Puts the position back to 0 before the last status, so the progress test can tell files
    // counted from the indicator's position: its last line must still say 2/2.
    observer.SetProgressPosition(0);
    observer.ShowStatus("Done.");
}

// What the terminal shows after each redraw: the text between two carriage
// returns, without the blanks that clear a longer line before.
std::vector<std::string> Redraws(const std::string& shown) {
    std::vector<std::string> redraws;
    std::size_t start = 0;
    // For "\rLong\rHi  \n" this yields "Long" and "Hi". Text before the first carriage return is
    // ignored.
    while ((start = shown.find('\r', start)) != std::string::npos) {
        const std::size_t end = shown.find_first_of("\r\n", start + 1);
        std::string redraw = shown.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        // For a redraw of blanks alone, find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole string is erased and an empty entry is kept.
        redraw.erase(redraw.find_last_not_of(' ') + 1);
        redraws.push_back(redraw);
        // Stops on the terminator instead of past it, because a carriage return that ends one
        // redraw also begins the next.
        start = end == std::string::npos ? shown.size() : end;
    }
    return redraws;
}

class TerminalObserverTest : public ::testing::Test {
protected:
    TerminalObserver Observer(TerminalObserver::Mode mode) {
        // The callbacks capture the fixture, not copies of its values, so later changes to columns
        // and stopSignal reach an observer already built. The observer must therefore not outlive
        // the test body.
        return TerminalObserver(mode, lines.get(), progress.get(), [this] { return columns; },
                                [this] { return stopSignal; });
    }

    TempStream lines{std::tmpfile()};
    TempStream progress{std::tmpfile()};
    int columns = 80;
    int stopSignal = 0;
};

TEST_F(TerminalObserverTest, LinesModePrintsEveryStatusAsALineAndNothingElse) {
    {
        TerminalObserver observer = Observer(TerminalObserver::Mode::lines);
        ReportTwoFileRun(observer);
        observer.Finish(true);
    }
    EXPECT_EQ(Contents(lines.get()), "Creating view palette...\nLoading a.bm...\nLoading b.bm...\nDone.\n");
    EXPECT_EQ(Contents(progress.get()), "");
}

TEST_F(TerminalObserverTest, ProgressModeRewritesOneLineAndEndsWithTheFilesWritten) {
    {
        TerminalObserver observer = Observer(TerminalObserver::Mode::progress);
        ReportTwoFileRun(observer);
        observer.Finish(true);
    }
    const std::string shown = Contents(progress.get());
    EXPECT_EQ(Contents(lines.get()), "");
    // The first newline must also be the last byte, which rules out a newline between redraws as
    // well as a second one at the end.
    EXPECT_EQ(shown.find('\n'), shown.size() - 1) << "one line, ended once";
    const std::vector<std::string> redraws = Redraws(shown);
    ASSERT_GE(redraws.size(), 3u) << shown;
    // Before the listing only the text; then the bar with the files done.
    EXPECT_EQ(redraws.front(), "Creating view palette...");
    // The bar has 24 cells here, so one file of two fills 12 of them.
    EXPECT_NE(shown.find("\r[........................] 0/2 Loading a.bm..."), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r[############............] 1/2 Loading b.bm..."), std::string::npos) << shown;
    // The run resets its indicator at the end; the line still says all were done.
    EXPECT_EQ(redraws.back(), "[########################] 2/2 Done. 2 MAT files written.");
}

TEST_F(TerminalObserverTest, ProgressModeBlanksTheRestOfALongerPreviousLine) {
    {
        TerminalObserver observer = Observer(TerminalObserver::Mode::progress);
        observer.ShowStatus("A much longer status text");
        observer.ShowStatus("Short");
    }
    const std::string shown = Contents(progress.get());
    // The first status has 25 characters and "Short" has 5, which leaves 20 blanks. Finish is not
    // called, so the newline comes from the observer's end of scope.
    EXPECT_NE(shown.find("\rShort" + std::string(20, ' ') + "\n"), std::string::npos) << shown;
}

TEST_F(TerminalObserverTest, ProgressLineFollowsTheTerminalsWidthAsItChanges) {
    const std::string status = "Loading /home/someone/games/dark forces/textures/walls/BRICKWALL.BM...";
    {
        TerminalObserver observer = Observer(TerminalObserver::Mode::progress);
        // Setting the range already draws a line, before any status: that is the fifth redraw, and
        // the reason the checks below start at redraws[i + 1].
        observer.SetProgressRange(0, 3);
        for (const int width : {120, 30, 60, 12}) {
            columns = width;
            observer.ShowStatus(status);
        }
    }
    const std::vector<std::string> redraws = Redraws(Contents(progress.get()));
    ASSERT_EQ(redraws.size(), 5u);
    const int widths[] = {120, 30, 60, 12};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(widths[i]);
        const std::string& line = redraws[i + 1];
        // One column is left free: a line that filled the last one could make the terminal wrap,
        // and a carriage return would then no longer reach its start.
        EXPECT_LE(ColumnCount(line), static_cast<std::size_t>(widths[i] - 1)) << line;
        // The count stands right after the bar and a blank, or at the very start when there is no
        // bar. In "[....] 0/3 x" the bracket is at 5, so the count must be at 7.
        EXPECT_EQ(line.find("0/3 "), line.find('[') == 0 ? line.find(']') + 2 : 0) << line;
    }
    // The status has 70 characters and "0/3 " adds 4, well within the 119 columns usable at width
    // 120.
    EXPECT_NE(redraws[1].find(status), std::string::npos) << "room enough for all of it";
    EXPECT_NE(redraws[2].find("BRICKWALL.BM..."), std::string::npos) << redraws[2];
    EXPECT_EQ(redraws[2].find('['), std::string::npos) << "no bar in 30 columns";
}

// The last state's counts are never cut: when the line's count and the
// summary do not fit together, the summary, which holds the count, stands alone.
TEST_F(TerminalObserverTest, SummaryKeepsItsCountsOnANarrowTerminal) {
    // The summary takes 30 columns, and 42 with "10000/10000 " before it. Width 43 leaves exactly
    // 42, so both fit; width 40 leaves 39, so the count goes; width 31 leaves exactly the 30 of
    // the summary.
    const std::pair<int, std::string> cases[] = {
        {80, "[###################] 10000/10000 Done. 10000 MAT files written."},
        {43, "10000/10000 Done. 10000 MAT files written."},
        {40, "Done. 10000 MAT files written."},
        {31, "Done. 10000 MAT files written."},
    };
    for (const auto& [width, expected] : cases) {
        SCOPED_TRACE(width);
        TempStream stream(std::tmpfile());
        ASSERT_TRUE(stream);
        {
            TerminalObserver observer(TerminalObserver::Mode::progress, stdout, stream.get(),
                                      [width = width] { return width; }, [] { return 0; });
            observer.SetProgressRange(0, 10000);
            for (int i = 0; i < 10000; ++i) observer.StepProgress();
            observer.ShowStatus("Done.");
            observer.Finish(true);
        }
        EXPECT_EQ(Redraws(Contents(stream.get())).back(), expected);
    }
}

TEST_F(TerminalObserverTest, ProgressLineCountsEveryFileOfAListingBeyond65535) {
    {
        TerminalObserver observer = Observer(TerminalObserver::Mode::progress);
        observer.ExpectFiles(70000);
        // The range is cast to 16 bits, so 70000 arrives as 4464. The announced total agrees with
        // it modulo 65536 and has to stand.
        observer.SetProgressRange(0, static_cast<std::uint16_t>(70000 % 65536));
        observer.StepProgress();
        EXPECT_EQ(observer.FileTotal(), 70000u);
    }
    EXPECT_NE(Contents(progress.get()).find(" 1/70000 "), std::string::npos);
}

TEST_F(TerminalObserverTest, AListingThatDisagreesWithTheRunGivesWayToTheRunsCount) {
    TerminalObserver observer = Observer(TerminalObserver::Mode::quiet);
    // 3 and 2 differ even modulo 65536, unlike the counts in the test above, so here the range
    // wins. Quiet mode still keeps the totals.
    observer.ExpectFiles(3);  // a file went between the two listings
    observer.SetProgressRange(0, 2);
    EXPECT_EQ(observer.FileTotal(), 2u);
}

TEST_F(TerminalObserverTest, StopSignalEndsTheRunAfterTheFileInHandAndBeforeTheNextStatus) {
    TerminalObserver observer = Observer(TerminalObserver::Mode::lines);
    observer.SetProgressRange(0, 2);
    observer.ShowStatus("Writing a.mat...");
    stopSignal = 2;
    try {
        // The step must count the file before it looks at the signal, or the file just written
        // would be missing from FilesWritten.
        observer.StepProgress();
        // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
        FAIL() << "StepProgress went on after the signal";
    } catch (const RunStopped& stop) {
        EXPECT_EQ(stop.signal, 2);
    }
    EXPECT_EQ(observer.FilesWritten(), 1u) << "the file in hand counts as written";
    // The signal is still set, so the status throws before it prints; the next check finds only
    // the first line.
    EXPECT_THROW(observer.ShowStatus("Loading b.bm..."), RunStopped);
    EXPECT_EQ(Contents(lines.get()), "Writing a.mat...\n");
}

TEST_F(TerminalObserverTest, QuietModePrintsNothing) {
    {
        TerminalObserver observer = Observer(TerminalObserver::Mode::quiet);
        ReportTwoFileRun(observer);
        observer.Finish(true);
    }
    EXPECT_EQ(Contents(lines.get()), "");
    EXPECT_EQ(Contents(progress.get()), "");
}

#ifndef _WIN32
// A reader at the other end of a pipe sees each line as soon as it is
// shown, not when some later line or the end of the run flushes it.
TEST(TerminalObserverStreams, EveryLineReachesAPipeBeforeTheNextStep) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int readEnd = ends[0];
    ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
    // The stream takes over the write end and closes it; the read end stays a bare descriptor and
    // is closed by hand below.
    TempStream writeEnd(::fdopen(ends[1], "w"));
    ASSERT_NE(writeEnd, nullptr);
    TerminalObserver observer(TerminalObserver::Mode::lines, writeEnd.get(), stderr, [] { return 0; },
                              [] { return 0; });
    for (const std::string line : {"Loading /a/WALL.BM...", "Writing /a/WALL.mat..."}) {
        observer.ShowStatus(line);
        char buffer[256];
        // The read end does not block, so a line still held in the stream's buffer gives -1 and a
        // failed comparison instead of a test that hangs.
        const ssize_t got = ::read(readEnd, buffer, sizeof buffer);
        EXPECT_EQ(got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string(), line + "\n");
    }
    ::close(readEnd);
}

TEST(TerminalObserverStreams, ALineThatCannotBeWrittenEndsTheRun) {
    // Opening /dev/full succeeds and writing to it fails with ENOSPC. As stdio buffers, the error
    // shows only at a flush, so ShowStatus must flush and check the result itself.
    TempStream full(std::fopen("/dev/full", "w"));
    if (!full) GTEST_SKIP() << "this system has no /dev/full";
    TerminalObserver observer(TerminalObserver::Mode::lines, full.get(), stderr, [] { return 0; },
                              [] { return 0; });
    try {
        observer.ShowStatus("Creating view palette...");
        FAIL() << "the failed write went unnoticed";
    } catch (const OutputError& error) {
        EXPECT_EQ(WriteErrorText(error.error), "write error: No space left on device");
    }
}
#endif

// --- The line's layout -----------------------------------------------------

TEST(ProgressLine, ShortensInTheMiddleOnCharacterBoundaries) {
    // "é" is two bytes, "€" three, "𝄞" four; 0xE9 alone is Latin-1 "é" and
    // counts as one character of its own.
    const std::string text = "Loading /t/\xC3\xA9t\xC3\xA9/\xE2\x82\xAC/\xF0\x9D\x84\x9E/caf\xE9/ZZ.BM...";
    const std::size_t length = ColumnCount(text);
    EXPECT_EQ(length, 32u);
    for (std::size_t width = 0; width <= length + 1; ++width) {
        SCOPED_TRACE(width);
        const std::string shortened = ShortenedInTheMiddle(text, width);
        // A shortened text uses the full width, and one that fits comes back at its own length.
        EXPECT_EQ(ColumnCount(shortened), std::min(width, length));
        // Every piece kept is a run of whole characters of the original.
        if (width >= 4 && width < length) {
            // The text itself ends in "...", but the first match is the cut, which lies before
            // that ending. Widths under 4 are left out, as the dots would leave no room for a
            // character.
            const std::size_t cut = shortened.find("...");
            ASSERT_NE(cut, std::string::npos);
            EXPECT_EQ(text.compare(0, cut, shortened, 0, cut), 0);
            const std::string tail = shortened.substr(cut + 3);
            EXPECT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0);
            // At width 25 the dots leave 22 characters: 7 from the start and 15 from the end.
            EXPECT_EQ(ColumnCount(text.substr(0, cut)) + ColumnCount(tail), width - 3)
                << "no character split between the pieces";
        }
    }
    // A third of what is kept before the cut, two thirds after it.
    EXPECT_EQ(ShortenedInTheMiddle(text, 25), "Loading...\xF0\x9D\x84\x9E/caf\xE9/ZZ.BM...");
}

TEST(ProgressLine, WideCharactersTakeTwoColumnsAndTheLineStillFits) {
    const std::string wall = "\xE5\xA3\x81";       // U+58C1, a CJK ideograph
    const std::string hangul = "\xEB\xAA\xA9";     // U+BAA9, a Hangul syllable
    const std::string halfWidth = "\xEF\xBE\x83";  // U+FF83, half-width katakana
    EXPECT_EQ(ColumnCount(wall + hangul + halfWidth + "a"), 6u);
    // No wide character is cut apart or let past the width: what does not
    // fit whole leaves a column empty.
    const std::string walls = wall + wall + wall + wall + wall + wall;
    // The dots leave 6 columns, 2 before the cut and 4 after: one ideograph, then two. Width 10
    // adds a column that no ideograph can fill, so the result is the same.
    EXPECT_EQ(ShortenedInTheMiddle(walls, 9), wall + "..." + wall + wall);
    EXPECT_EQ(ShortenedInTheMiddle(walls, 10), wall + "..." + wall + wall);
    EXPECT_EQ(ShortenedInTheMiddle(walls, 3), wall);

    const std::string status = "Loading /data/" + walls + "/" + hangul + hangul + "/" + wall + ".BM...";
    for (int columns = 2; columns <= 60; ++columns) {
        SCOPED_TRACE(columns);
        const std::string line = ProgressLine(status, FileCount{3, 13}, columns);
        EXPECT_LE(ColumnCount(line), static_cast<std::size_t>(columns - 1)) << line;
        // With 4 usable columns the line must fill at least 3; from 6 usable columns on, the check
        // asks only for 5.
        EXPECT_GE(ColumnCount(line) + 1, std::min<std::size_t>(static_cast<std::size_t>(columns - 1), 6))
            << "more than one column left empty: " << line;
    }
}

TEST(ProgressLine, ShowsControlCharactersOfANameAsQuestionMarks) {
    // A raw newline or tab would move the cursor and spoil the redraw. Without a count, the line
    // is the text alone.
    EXPECT_EQ(ProgressLine("Loading /t/two\nlines\t.BM...", std::nullopt, 80), "Loading /t/two?lines?.BM...");
}

TEST(ProgressLine, UnknownWidthCountsAsEightyColumns) {
    const std::string line = ProgressLine(std::string(200, 'x'), FileCount{1, 2}, 0);
    EXPECT_EQ(ColumnCount(line), 79u);
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(line.rfind("[############............] 1/2 xxx", 0), 0u) << line;
}

}  // namespace
