/*
 * Shows a run's progress in one of three modes and turns a stop signal into the exception
 * RunStopped at the calls between files. Status, count and range are kept in members, from which
 * RedrawProgressLine lays out the whole line anew and Draw writes it over the last one. m_lineOpen
 * says that the cursor still stands on that line, so warnings and refusals clear and redraw it,
 * and whoever ends the line must write the newline.
 */
#include "cli/terminal_observer.h"

#include "cmdline/program_basics.h"
#include "cmdline/standard_streams.h"
#include "io/quoted_name.h"

#include <cerrno>
#include <utility>

TerminalObserver::TerminalObserver(Mode mode, std::FILE* lineStream, std::FILE* progressStream,
                                   std::function<int()> columns, std::function<int()> stopSignal)
    : m_mode(mode),
      m_lineStream(lineStream),
      m_progressStream(progressStream),
      m_columns(std::move(columns)),
      m_stopSignal(std::move(stopSignal)) {}

TerminalObserver::~TerminalObserver() {
    // Ends the line when an exception skipped Finish; after Finish the flag is down and no second
    // newline follows.
    if (m_lineOpen) std::fputc('\n', m_progressStream);
}

void TerminalObserver::StopIfAsked() const {
    if (const int signal = m_stopSignal()) throw RunStopped{signal};
}

void TerminalObserver::ShowStatus(const std::string& text) {
    m_status = text;
    StopIfAsked();
    if (m_mode == Mode::lines) {
        // One write per line: the step after a status may take long (a
        // large file), and a reader of the stream must see the line first.
        errno = 0;
        // The chain stops at the first call that fails, so errno still holds its reason for
        // OutputError.
        if (std::fputs(text.c_str(), m_lineStream) == EOF || std::fputc('\n', m_lineStream) == EOF ||
            std::fflush(m_lineStream) != 0)
            throw OutputError(errno);
    } else if (m_mode == Mode::progress) {
        RedrawProgressLine();
    }
}

void TerminalObserver::SetProgressRange(std::uint16_t low, std::uint16_t high) {
    const std::size_t reported = static_cast<std::uint16_t>(high - low);
    // With 65541 files expected and a reported range of 5, 65541 % 65536 is 5 and 65541 is shown;
    // a reported 6 disagrees with the listing, and 6 is shown.
    m_fileTotal = m_expectedFiles && *m_expectedFiles % 65536 == reported ? *m_expectedFiles : reported;
    m_filesDone = 0;
    m_rangeKnown = true;
    if (m_mode == Mode::progress) RedrawProgressLine();
}

void TerminalObserver::StepProgress() {
    ++m_filesDone;
    if (m_mode == Mode::progress) RedrawProgressLine();
    StopIfAsked();
}

void TerminalObserver::ShowWarning(const std::string& path, const std::string& text) {
    if (m_mode == Mode::quiet) return;
    if (m_lineOpen) std::fprintf(m_progressStream, "\r%s\r", std::string(m_lastLineLength, ' ').c_str());
    ReportError("warning: " + QuotedName(path) + ": " + text);  // after the status lines already written
    if (m_lineOpen) RedrawProgressLine();
}

void TerminalObserver::ShowRefusal(const std::string& path, const std::string& text) {
    if (m_lineOpen) std::fprintf(m_progressStream, "\r%s\r", std::string(m_lastLineLength, ' ').c_str());
    ReportError(QuotedName(path) + ": " + text);
    if (m_lineOpen) RedrawProgressLine();
    // A file refused for several reasons counts once.
    if (path != m_lastRefused) ++m_filesRefused;
    // Only the last path is kept, so one file's reasons must come in a row: A, A, B counts two,
    // but A, B, A counts three.
    m_lastRefused = path;
}

void TerminalObserver::RedrawProgressLine() {
    std::optional<FileCount> files;
    if (m_rangeKnown) files = FileCount{m_filesDone, m_fileTotal};
    Draw(ProgressLine(m_status, files, m_columns()));
}

void TerminalObserver::Draw(std::string line) {
    const std::size_t length = ColumnCount(line);
    // Blank out what is left of a longer previous line.
    if (length < m_lastLineLength) line.append(m_lastLineLength - length, ' ');
    // The width without the blanks is kept: a 30-column line after one of 40 gets 10 blanks, and
    // the next line need cover only 30.
    m_lastLineLength = length;

    std::fputc('\r', m_progressStream);
    std::fputs(line.c_str(), m_progressStream);
    std::fflush(m_progressStream);
    m_lineOpen = true;
}

void TerminalObserver::Finish(bool completed) {
    if (m_mode == Mode::progress && completed) {
        const std::size_t written = FilesWritten();
        m_status += " " + std::to_string(written) + (written == 1 ? " MAT file" : " MAT files") +
                    " written.";
        Draw(SummaryLine(m_status, FileCount{m_filesDone, m_fileTotal}, m_columns()));
    }
    if (!m_lineOpen) return;
    std::fputc('\n', m_progressStream);
    std::fflush(m_progressStream);
    m_lineOpen = false;
}
