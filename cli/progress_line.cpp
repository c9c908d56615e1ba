#include "cli/progress_line.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int assumedColumns = 80;
constexpr std::size_t fullBar = 24;
const std::string ellipsis = "...";

// The byte length of the UTF-8 sequence that starts at position, or 1 when
// none does there.
std::size_t CharacterLength(const std::string& text, std::size_t position) {
    const unsigned char lead = static_cast<unsigned char>(text[position]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (position + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[position + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

// Where each character of text begins, and text.size() at the end.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t position = 0; position < text.size(); position += CharacterLength(text, position))
        starts.push_back(position);
    starts.push_back(text.size());
    return starts;
}

std::string Printable(std::string text) {
    for (char& c : text) {
        if ((c >= 0 && c < ' ') || c == 0x7F) c = '?';
    }
    return text;
}

std::string Bar(FileCount files, std::size_t width) {
    const std::size_t done = std::min(files.done, files.total);
    const std::size_t filled = files.total > 0 ? done * width / files.total : width;
    return "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] ";
}

}  // namespace

std::size_t CharacterCount(const std::string& text) { return CharacterStarts(text).size() - 1; }

std::string ShortenedInTheMiddle(const std::string& text, std::size_t width) {
    const std::vector<std::size_t> starts = CharacterStarts(text);
    const std::size_t count = starts.size() - 1;
    if (count <= width) return text;
    if (width <= ellipsis.size()) return text.substr(0, starts[width]);
    // A third before the cut and two thirds after it: the end of a path
    // tells more than its beginning.
    const std::size_t kept = width - ellipsis.size();
    const std::size_t head = kept / 3;
    const std::size_t tail = kept - head;
    return text.substr(0, starts[head]) + ellipsis + text.substr(starts[count - tail]);
}

std::string ProgressLine(const std::string& status, std::optional<FileCount> files, int columns) {
    const std::size_t width = static_cast<std::size_t>(std::max(columns > 0 ? columns : assumedColumns, 2) - 1);
    std::string line;
    if (files) {
        const std::string count = std::to_string(std::min(files->done, files->total)) + "/" +
                                  std::to_string(files->total) + " ";
        // The status keeps room for 45 characters: the bar shrinks first,
        // and goes when it would be shorter than 8; the count always stays.
        const std::size_t room = width > count.size() ? width - count.size() : 0;
        const std::size_t statusRoom = 45;
        const std::size_t bar = room > statusRoom + 3 ? std::min(fullBar, room - statusRoom - 3) : 0;
        if (bar >= 8) line = Bar(*files, bar);
        line += count;
    }
    const std::size_t used = CharacterCount(line);
    if (used >= width) return ShortenedInTheMiddle(line, width);
    return line + ShortenedInTheMiddle(Printable(status), width - used);
}
