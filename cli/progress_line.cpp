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

// The code point of the valid sequence of length bytes at position.
char32_t CodePoint(const std::string& text, std::size_t position, std::size_t length) {
    static const unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t point = static_cast<unsigned char>(text[position]) & leadBits[length];
    for (std::size_t i = 1; i < length; ++i)
        point = (point << 6) | (static_cast<unsigned char>(text[position + i]) & 0x3F);
    return point;
}

// Terminals draw the East Asian wide and full-width characters, and the
// emoji among them, two columns wide.
std::size_t Columns(char32_t point) {
    const bool wide = (point >= 0x1100 && point <= 0x115F) || point == 0x2329 || point == 0x232A ||
                      (point >= 0x2E80 && point <= 0xA4CF && point != 0x303F) ||
                      (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF) ||
                      (point >= 0xFE10 && point <= 0xFE19) || (point >= 0xFE30 && point <= 0xFE6F) ||
                      (point >= 0xFF00 && point <= 0xFF60) || (point >= 0xFFE0 && point <= 0xFFE6) ||
                      (point >= 0x1F300 && point <= 0x1F64F) || (point >= 0x1F900 && point <= 0x1F9FF) ||
                      (point >= 0x20000 && point <= 0x3FFFD);
    return wide ? 2 : 1;
}

struct Character {
    std::size_t start;
    std::size_t length;   // in bytes
    std::size_t columns;  // on the terminal
};

std::vector<Character> Characters(const std::string& text) {
    std::vector<Character> characters;
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t length = CharacterLength(text, position);
        characters.push_back({position, length, Columns(CodePoint(text, position, length))});
        position += length;
    }
    return characters;
}

std::size_t ColumnsOf(const std::vector<Character>& characters) {
    std::size_t columns = 0;
    for (const Character& character : characters) columns += character.columns;
    return columns;
}

// The longest run of whole characters from the beginning (or, with
// fromTheEnd, up to the end) of text that takes at most width columns.
std::string Kept(const std::string& text, const std::vector<Character>& characters, std::size_t width,
                 bool fromTheEnd) {
    std::size_t used = 0;
    std::size_t count = 0;
    for (; count < characters.size(); ++count) {
        const Character& next = characters[fromTheEnd ? characters.size() - 1 - count : count];
        if (used + next.columns > width) break;
        used += next.columns;
    }
    if (count == 0) return std::string();
    if (!fromTheEnd) return text.substr(0, characters[count - 1].start + characters[count - 1].length);
    return text.substr(characters[characters.size() - count].start);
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

std::size_t ColumnCount(const std::string& text) { return ColumnsOf(Characters(text)); }

std::string ShortenedInTheMiddle(const std::string& text, std::size_t width) {
    const std::vector<Character> characters = Characters(text);
    if (ColumnsOf(characters) <= width) return text;
    if (width <= ellipsis.size()) return Kept(text, characters, width, false);
    // A third before the cut and two thirds after it: the end of a path
    // tells more than its beginning.
    const std::size_t kept = width - ellipsis.size();
    const std::string head = Kept(text, characters, kept / 3, false);
    return head + ellipsis + Kept(text, characters, kept - ColumnCount(head), true);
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
    const std::size_t used = ColumnCount(line);
    if (used >= width) return ShortenedInTheMiddle(line, width);
    return line + ShortenedInTheMiddle(Printable(status), width - used);
}

std::string SummaryLine(const std::string& summary, FileCount files, int columns) {
    const std::string line = ProgressLine(summary, files, columns);
    const bool whole =
        line.size() >= summary.size() && line.compare(line.size() - summary.size(), summary.size(), summary) == 0;
    return whole ? line : ProgressLine(summary, std::nullopt, columns);
}
