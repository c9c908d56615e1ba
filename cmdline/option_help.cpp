#include "cmdline/option_help.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr std::size_t lineWidth = 79;
constexpr std::size_t widestOptionColumn = 30;  // a longer option starts its description below

std::string OptionColumn(const OptionDefinition& definition) {
    // Six blanks are as wide as "  -p, ", so long names line up whether or not there is a short
    // one.
    std::string column = definition.shortName != '\0' ? std::string("  -") + definition.shortName + ", " : "      ";
    column += std::string("--") + definition.longName;
    if (definition.valueName != nullptr) column += std::string("=") + definition.valueName;
    return column;
}

// text cut into lines of at most width characters at its blanks (a word
// longer than width stands alone).
std::vector<std::string> Wrapped(const std::string& text, std::size_t width) {
    // Starting with one empty line means that an option with an empty description is still
    // printed.
    std::vector<std::string> lines(1);
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // The 1 is the joining blank. An empty line is never closed, so an overlong word leaves no
        // blank line before it.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word;
    }
    return lines;
}

}  // namespace

std::string OptionHelp(const std::vector<OptionLine>& table) {
    std::size_t column = 0;
    for (const OptionLine& line : table) column = std::max(column, OptionColumn(*line.definition).size() + 2);
    column = std::min(column, widestOptionColumn);
    const std::size_t continuation = column + 2;  // GNU indents a description's later lines a little more

    std::string help;
    for (const OptionLine& option : table) {
        std::string line = OptionColumn(*option.definition);
        if (line.size() + 2 > column) {
            help += line + "\n";
            line.clear();
        }
        line.resize(column, ' ');
        const std::vector<std::string> lines = Wrapped(option.description, lineWidth - continuation);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) line = std::string(continuation, ' ');
            help += line + lines[i] + "\n";
        }
    }
    return help;
}
