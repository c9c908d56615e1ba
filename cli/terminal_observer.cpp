#include "cli/terminal_observer.h"

#include <algorithm>

namespace {

constexpr int barWidth = 24;
constexpr std::size_t lineWidth = 79;  // leaves the cursor on the line in an 80-column terminal

}  // namespace

TerminalObserver::TerminalObserver(Mode mode, std::FILE* lineStream, std::FILE* progressStream)
    : m_mode(mode), m_lineStream(lineStream), m_progressStream(progressStream) {}

TerminalObserver::~TerminalObserver() { Finish(); }

void TerminalObserver::ShowStatus(const std::string& text) {
    m_status = text;
    if (m_mode == Mode::lines) {
        std::fputs(text.c_str(), m_lineStream);
        std::fputc('\n', m_lineStream);
        std::fflush(m_lineStream);
    } else if (m_mode == Mode::progress) {
        RedrawProgressLine();
    }
}

void TerminalObserver::SetProgressPosition(int position) {
    m_position = position;
    if (m_mode == Mode::progress) RedrawProgressLine();
}

void TerminalObserver::SetProgressStep(int step) { m_step = step; }

void TerminalObserver::SetProgressRange(std::uint16_t low, std::uint16_t high) {
    m_low = low;
    m_high = high;
    if (m_mode == Mode::progress) RedrawProgressLine();
}

void TerminalObserver::StepProgress() {
    m_position += m_step;
    if (m_mode == Mode::progress) RedrawProgressLine();
}

void TerminalObserver::RedrawProgressLine() {
    const int span = m_high - m_low;
    const int done = std::clamp(m_position - m_low, 0, std::max(span, 0));
    const int filled = span > 0 ? done * barWidth / span : 0;

    std::string line = "[" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "] " +
                       std::to_string(done) + "/" + std::to_string(std::max(span, 0)) + " ";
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
    if (!m_lineOpen) return;
    std::fputc('\n', m_progressStream);
    std::fflush(m_progressStream);
    m_lineOpen = false;
}
