#include "cli/terminal_observer.h"

#include "cmdline/program_basics.h"

#include <algorithm>

namespace {

constexpr int barWidth = 24;
constexpr std::size_t lineWidth = 79;  // leaves the cursor on the line in an 80-column terminal

}  // namespace

TerminalObserver::TerminalObserver(Mode mode, std::FILE* lineStream, std::FILE* progressStream)
    : m_mode(mode), m_lineStream(lineStream), m_progressStream(progressStream) {}

TerminalObserver::~TerminalObserver() { Finish(); }

void TerminalObserver::ShowStatus(const std::string& text) {
    if (m_mode == Mode::lines) {
        std::fputs(text.c_str(), m_lineStream);
        std::fputc('\n', m_lineStream);
        // Three lines a file would be three writes a file; a reader of the
        // stream still sees every line within a tenth of a second, and all
        // of them at the end.
        const auto now = std::chrono::steady_clock::now();
        if (now - m_lastFlush >= std::chrono::milliseconds(100)) {
            std::fflush(m_lineStream);
            m_lastFlush = now;
        }
    } else if (m_mode == Mode::progress) {
        m_status = text;
        RedrawProgressLine();
    }
}

// The run returns its indicator to 0 when it completes; the terminal shows
// the files done instead, which stays at n/n after "Done.".
void TerminalObserver::SetProgressPosition(int) {}

void TerminalObserver::SetProgressStep(int) {}

void TerminalObserver::SetProgressRange(std::uint16_t low, std::uint16_t high) {
    m_fileCount = high - low;
    m_filesDone = 0;
    m_rangeKnown = true;
    if (m_mode == Mode::progress) RedrawProgressLine();
}

void TerminalObserver::StepProgress() {
    ++m_filesDone;
    if (m_mode == Mode::progress) RedrawProgressLine();
}

void TerminalObserver::ShowWarning(const std::string& path, const std::string& text) {
    if (m_mode == Mode::quiet) return;
    if (m_mode == Mode::lines) std::fflush(m_lineStream);  // the status lines before it come first
    if (m_lineOpen) std::fprintf(m_progressStream, "\r%s\r", std::string(m_lastLineLength, ' ').c_str());
    std::fprintf(stderr, "%s: warning: %s: %s\n", programName, path.c_str(), text.c_str());
    std::fflush(stderr);
    if (m_lineOpen) RedrawProgressLine();
}

void TerminalObserver::RedrawProgressLine() {
    std::string line;
    if (m_rangeKnown) {
        const int done = std::clamp(m_filesDone, 0, std::max(m_fileCount, 0));
        const int filled = m_fileCount > 0 ? done * barWidth / m_fileCount : barWidth;
        line = "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "] " +
               std::to_string(done) + "/" + std::to_string(m_fileCount) + " ";
    }
    line += m_status;
    if (line.size() > lineWidth) line = line.substr(0, lineWidth - 3) + "...";
    const std::size_t length = line.size();
    // Blank out what is left of a longer previous line.
    if (length < m_lastLineLength) line.append(m_lastLineLength - length, ' ');
    m_lastLineLength = length;

    std::fputc('\r', m_progressStream);
    std::fputs(line.c_str(), m_progressStream);
    std::fflush(m_progressStream);
    m_lineOpen = true;
}

void TerminalObserver::Finish() {
    if (m_mode == Mode::lines) std::fflush(m_lineStream);
    if (!m_lineOpen) return;
    std::fputc('\n', m_progressStream);
    std::fflush(m_progressStream);
    m_lineOpen = false;
}
