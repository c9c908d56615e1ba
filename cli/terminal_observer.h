// The command line's RunObserver.
#pragma once

#include "core/run_observer.h"

#include <chrono>
#include <cstdio>
#include <string>

class TerminalObserver : public RunObserver {
public:
    enum class Mode {
        lines,     // every status text as its own line on standard output
        progress,  // one status line with a progress bar, rewritten in place
        quiet,     // nothing
    };

    explicit TerminalObserver(Mode mode, std::FILE* lineStream = stdout,
                              std::FILE* progressStream = stderr);
    ~TerminalObserver() override;

    TerminalObserver(const TerminalObserver&) = delete;
    TerminalObserver& operator=(const TerminalObserver&) = delete;

    void ShowStatus(const std::string& text) override;
    void SetProgressPosition(int position) override;
    void SetProgressStep(int step) override;
    void SetProgressRange(std::uint16_t low, std::uint16_t high) override;
    void StepProgress() override;

    // "vorlix-cli: warning: PATH: TEXT" on standard error, one line each,
    // unless quiet; a progress line is cleared for it and drawn again after.
    void ShowWarning(const std::string& path, const std::string& text) override;

    // A terminal shows no pictures.
    bool ShowsPreview() const override { return false; }
    void BeginPreview() override {}
    void PlotPreviewPixel(std::int32_t, std::int32_t, std::uint32_t) override {}
    void EndPreview() override {}

    // Writes out the status lines still buffered, and ends the rewritten
    // status line, so that what follows starts afresh.
    void Finish();

private:
    void RedrawProgressLine();

    Mode m_mode;
    std::FILE* m_lineStream;
    std::FILE* m_progressStream;
    std::string m_status;
    bool m_rangeKnown = false;
    int m_fileCount = 0;
    int m_filesDone = 0;
    std::size_t m_lastLineLength = 0;
    bool m_lineOpen = false;
    std::chrono::steady_clock::time_point m_lastFlush{};
};
