/*
 * Reads numbers in two stages: a scan by hand checks the form of the whole text, then Convert lets
 * std::from_chars compute the value and refuse one out of range. The Parse functions answer a bad
 * text with nullopt; the Option functions call them and raise a UsageError that names the option.
 * from_chars ignores the locale, so the decimal separator is a point everywhere.
 */
#include "cmdline/decimal_number.h"

#include "cmdline/usage_error.h"

#include <charconv>
#include <cmath>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the run of digits that starts at position.
std::size_t DigitsAt(const std::string& text, std::size_t position) {
    // A position at the end of text is allowed and gives 0, which the callers use to detect
    // missing digits.
    std::size_t end = position;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end - position;
}

std::size_t SignLength(const std::string& text) {
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// from_chars takes no '+', and reads its own spellings ("inf") that the
// checks above have already kept out.
template <typename Number>
std::optional<Number> Convert(const std::string& text) {
    // Reading text[0] needs a text that is not empty; both callers have found at least one digit
    // before they come here.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    Number value{};
    const std::from_chars_result result = std::from_chars(first, last, value);
    // "2147483648" passes the scan but exceeds 32 bits, so ec is set and nothing is returned.
    if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
    return value;
}

UsageError InvalidNumber(const std::string& optionName, const std::string& text) {
    return UsageError("invalid number for " + optionName + ": " + Quoted(text));
}

}  // namespace

std::optional<std::int32_t> ParseDecimalInteger(const std::string& text) {
    const std::size_t sign = SignLength(text);
    const std::size_t digits = DigitsAt(text, sign);
    // For "4 " the sign is 0 and the digits 1, which falls short of the size 2, so the trailing
    // blank is refused.
    if (digits == 0 || sign + digits != text.size()) return std::nullopt;
    return Convert<std::int32_t>(text);
}

std::optional<double> ParseDecimalNumber(const std::string& text) {
    std::size_t position = SignLength(text);
    const std::size_t whole = DigitsAt(text, position);
    position += whole;
    std::size_t fraction = 0;
    if (position < text.size() && text[position] == '.') {
        fraction = DigitsAt(text, position + 1);
        position += 1 + fraction;
    }
    // One side of the point may be empty, as in "2." or ".5", but not both: "." and "+" stop here.
    if (whole + fraction == 0) return std::nullopt;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        const std::size_t exponentSign =
            position + 1 < text.size() && (text[position + 1] == '+' || text[position + 1] == '-') ? 1 : 0;
        const std::size_t exponent = DigitsAt(text, position + 1 + exponentSign);
        if (exponent == 0) return std::nullopt;
        // For "2.5E2" position goes from 1 after the whole part to 3 after the fraction and 5
        // after the exponent, which is the size, so the text is accepted.
        position += 1 + exponentSign + exponent;
    }
    if (position != text.size()) return std::nullopt;
    const std::optional<double> value = Convert<double>(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::int32_t DecimalIntegerOption(const std::string& optionName, const std::string& text) {
    const std::optional<std::int32_t> value = ParseDecimalInteger(text);
    if (!value) throw InvalidNumber(optionName, text);
    return *value;
}

double DecimalNumberOption(const std::string& optionName, const std::string& text) {
    const std::optional<double> value = ParseDecimalNumber(text);
    if (!value) throw InvalidNumber(optionName, text);
    return *value;
}
