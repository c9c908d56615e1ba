// The numbers of a command line, read strictly and alike for every option:
// the whole text, decimal digits only, no blanks anywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// An optional sign and decimal digits, within 32 bits: "4", "-1", "+2" and
// "010" (ten). "0x10", " 4", "4 ", "1.0", "1e3" and "" give nothing.
std::optional<std::int32_t> ParseDecimalInteger(const std::string& text);

// An optional sign, digits with or without a fractional part ("2", "2.5",
// "2.", ".5") and an optional exponent ("1e-3", "2.5E2"), whose value a
// double holds. "inf", "nan", "0x10", "1,5", " 2.5", "1e", "1e999" and
// "1e-999" (beyond the double's range either way) give nothing.
std::optional<double> ParseDecimalNumber(const std::string& text);

// The same, for the value of a command-line option; a value that is not such
// a number raises UsageError "invalid number for --mipmaps: 'abc'".
std::int32_t DecimalIntegerOption(const std::string& optionName, const std::string& text);
double DecimalNumberOption(const std::string& optionName, const std::string& text);
