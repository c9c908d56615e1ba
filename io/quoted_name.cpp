#include "io/quoted_name.h"

#include <cstddef>

namespace {

// The length of the control character at position: 1 for C0 and DEL, 2 for
// a C1 control in UTF-8 (U+0080 to U+009F, which some terminals obey); 0
// when there is none.
std::size_t ControlLength(const std::string& text, std::size_t position) {
    const unsigned char c = static_cast<unsigned char>(text[position]);
    if (c < 0x20 || c == 0x7F) return 1;
    if (c == 0xC2 && position + 1 < text.size()) {
        const unsigned char next = static_cast<unsigned char>(text[position + 1]);
        if (next >= 0x80 && next <= 0x9F) return 2;
    }
    return 0;
}

// A byte inside $'...': the usual letter escapes, else three octal digits.
std::string Escaped(unsigned char c) {
    switch (c) {
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\v': return "\\v";
    case '\f': return "\\f";
    case '\r': return "\\r";
    default: break;
    }
    return std::string{'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                       static_cast<char>('0' + (c & 7))};
}

}  // namespace

std::string QuotedName(const std::string& name) {
    bool needed = false;
    for (std::size_t i = 0; i < name.size() && !needed; ++i) needed = ControlLength(name, i) > 0;
    if (!needed) return name;

    // Plain runs go inside '...', control characters inside $'...'.
    std::string quoted = "'";
    bool inPlain = true;
    for (std::size_t i = 0; i < name.size();) {
        if (const std::size_t length = ControlLength(name, i)) {
            if (inPlain) quoted += "'$'";
            inPlain = false;
            for (std::size_t k = 0; k < length; ++k) quoted += Escaped(static_cast<unsigned char>(name[i + k]));
            i += length;
            continue;
        }
        if (!inPlain) quoted += "''";
        inPlain = true;
        quoted += name[i] == '\'' ? std::string("'\\''") : std::string(1, name[i]);
        ++i;
    }
    quoted += "'";
    return quoted;
}
