// The command line's observer: plain lines for scripts, one rewritten
// progress line for a terminal, nothing when quiet.
#include "cli/terminal_observer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TempStream = std::unique_ptr<std::FILE, FileCloser>;

std::string Contents(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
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
    observer.PlotPreviewPixel(0, 0, 0x00FFFFFF);
    observer.EndPreview();
    observer.StepProgress();
    observer.ShowStatus("Loading b.bm...");
    observer.StepProgress();
    observer.SetProgressPosition(0);
    observer.ShowStatus("Done.");
}

class TerminalObserverTest : public ::testing::Test {
protected:
    TempStream lines{std::tmpfile()};
    TempStream progress{std::tmpfile()};
};

TEST_F(TerminalObserverTest, LinesModePrintsEveryStatusAsALineAndNothingElse) {
    {
        TerminalObserver observer(TerminalObserver::Mode::lines, lines.get(), progress.get());
        ReportTwoFileRun(observer);
    }
    EXPECT_EQ(Contents(lines.get()),
              "Creating view palette...\nLoading a.bm...\nLoading b.bm...\nDone.\n");
    EXPECT_EQ(Contents(progress.get()), "");
}

TEST_F(TerminalObserverTest, ProgressModeRewritesOneLineAndEndsAtAllFilesDone) {
    {
        TerminalObserver observer(TerminalObserver::Mode::progress, lines.get(), progress.get());
        ReportTwoFileRun(observer);
    }
    const std::string shown = Contents(progress.get());
    EXPECT_EQ(Contents(lines.get()), "");
    EXPECT_EQ(shown.find('\n'), shown.size() - 1) << "one line, ended once";
    EXPECT_EQ(shown.front(), '\r');
    // Before the listing only the text; then the bar with the files done.
    EXPECT_NE(shown.find("\rCreating view palette..."), std::string::npos);
    EXPECT_NE(shown.find("\r[........................] 0/2 Loading a.bm..."), std::string::npos);
    EXPECT_NE(shown.find("\r[############............] 1/2 Loading b.bm..."), std::string::npos);
    // The run resets its indicator at the end; the line still says all were done.
    const std::string last = shown.substr(shown.rfind('\r'));
    EXPECT_EQ(last.rfind("\r[########################] 2/2 Done.", 0), 0u) << last;
}

TEST_F(TerminalObserverTest, ProgressModeBlanksTheRestOfALongerPreviousLine) {
    {
        TerminalObserver observer(TerminalObserver::Mode::progress, lines.get(), progress.get());
        observer.ShowStatus("A much longer status text");
        observer.ShowStatus("Short");
    }
    const std::string shown = Contents(progress.get());
    EXPECT_NE(shown.find("\rShort" + std::string(20, ' ') + "\n"), std::string::npos) << shown;
}

TEST_F(TerminalObserverTest, QuietModePrintsNothing) {
    {
        TerminalObserver observer(TerminalObserver::Mode::quiet, lines.get(), progress.get());
        ReportTwoFileRun(observer);
    }
    EXPECT_EQ(Contents(lines.get()), "");
    EXPECT_EQ(Contents(progress.get()), "");
}

}  // namespace
