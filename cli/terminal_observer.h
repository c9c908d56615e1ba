// The command line's RunObserver: plain lines for scripts and logs, one
// rewritten progress line for a terminal, or nothing.
#pragma once

#include "cli/progress_line.h"
#include "core/run_observer.h"

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

// Raised from the observer once a stop signal has come: the run then ends
// between two files, never inside one, and passes it out like any error.
struct RunStopped {
    int signal;
};

class TerminalObserver : public RunObserver {
public:
    enum class Mode {
        lines,     // every status text as its own line on the line stream
        progress,  // one status line with a progress bar on the progress stream, rewritten in place
        quiet,     // nothing
    };

    // columns gives the terminal's width (0: unknown) and is asked at every
    // redraw; stopSignal gives the signal that asked the run to stop, or 0.
    TerminalObserver(Mode mode, std::FILE* lineStream, std::FILE* progressStream,
                     std::function<int()> columns, std::function<int()> stopSignal);
    ~TerminalObserver() override;

    TerminalObserver(const TerminalObserver&) = delete;
    TerminalObserver& operator=(const TerminalObserver&) = delete;

    // The number of files a listing before the run found. The run reports
    // its count modulo 65536; with this the line shows the real one.
    void ExpectFiles(std::size_t count) { m_expectedFiles = count; }

    // Every line reaches the line stream before the step it announces.
    // Raises OutputError when the stream refuses it, and RunStopped instead
    // of showing it once a stop was asked for.
    void ShowStatus(const std::string& text) override;
    void SetProgressRange(std::uint16_t low, std::uint16_t high) override;
    // Raises RunStopped after counting the file when a stop was asked for.
    void StepProgress() override;

    // "vorlix-cli: warning: PATH: TEXT" on standard error, one line each,
    // unless quiet; a progress line is cleared for it and drawn again after.
    void ShowWarning(const std::string& path, const std::string& text) override;
    // "vorlix-cli: PATH: TEXT" on standard error, quiet or not; the file is
    // counted as refused, not written.
    void ShowRefusal(const std::string& path, const std::string& text) override;

    void OutputsPlaced() override { m_outputsPlaced = true; }

    // A terminal shows no pictures.
    bool ShowsPreview() const override { return false; }

    // Ends the rewritten line, so that what follows starts afresh; after a
    // completed run it first says how many files were written.
    void Finish(bool completed);

    std::size_t FilesWritten() const { return m_filesDone - m_filesRefused; }
    std::size_t FilesRefused() const { return m_filesRefused; }
    // The count the line shows: the real one when ExpectFiles agreed with the run.
    std::size_t FileTotal() const { return m_fileTotal; }
    // Whether the run put its outputs in place (a GOB: wrote it) before it ended.
    bool PlacedOutputs() const { return m_outputsPlaced; }

private:
    void StopIfAsked() const;
    void RedrawProgressLine();
    void Draw(std::string line);

    Mode m_mode;
    std::FILE* m_lineStream;
    std::FILE* m_progressStream;
    std::function<int()> m_columns;
    std::function<int()> m_stopSignal;
    std::string m_status;
    std::optional<std::size_t> m_expectedFiles;
    bool m_rangeKnown = false;
    std::size_t m_fileTotal = 0;
    std::size_t m_filesDone = 0;  // written or refused
    std::size_t m_filesRefused = 0;
    std::string m_lastRefused;
    std::size_t m_lastLineLength = 0;
    bool m_lineOpen = false;
    bool m_outputsPlaced = false;
};
