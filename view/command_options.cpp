/*
 * Turns command line text into settings for the viewing commands and gives a bad line one way out.
 * ReadCommandLine runs the command's own read callback, which can hand options to
 * ApplyPaletteOption and DecimalIntegerWithin. A UsageError thrown below it unwinds to its handler
 * and becomes an exit status, while an empty result lets the command run.
 */
#include "view/command_options.h"

#include "cmdline/decimal_number.h"
#include "cmdline/option_values.h"
#include "cmdline/program_basics.h"
#include "cmdline/shared_options.h"
#include "cmdline/usage_error.h"

#include <cstdio>

const OptionLine paletteOptionLine = {
    paletteOption, "Dark Forces palette (PAL) for BM pictures (default: Standard.pal beside the input, else beside this program or in its share/vorlix/)"};
const OptionLine colormapOptionLine = {
    colormapOption, "Jedi Knight colormap (CMP) for MAT pictures (default: Uicolorm.cmp beside the input, else beside this program or in its share/vorlix/)"};

bool ApplyPaletteOption(const ReadOption& option, PaletteOptions& options) {
    if (option.Is(paletteOption)) {
        options.palettePath = FileOptionValue(option);
        return true;
    }
    if (option.Is(colormapOption)) {
        options.colormapPath = FileOptionValue(option);
        return true;
    }
    return false;
}

std::int32_t DecimalIntegerWithin(const ReadOption& option, std::int32_t minimum, std::int32_t maximum) {
    // Read as the converter reads its numbers; a value out of range is refused after.
    const std::int32_t value = DecimalIntegerOption(option.Name(), option.value);
    // Both bounds are allowed: with 1 to 1000, 1 and 1000 pass and 0 throws. The message quotes
    // the text as typed, not the number read from it.
    if (value < minimum || value > maximum)
        throw UsageError(option.Name() + " must be from " + std::to_string(minimum) + " to " +
                         std::to_string(maximum) + ", not " + Quoted(option.value));
    return value;
}

// argc must be at least 2; at exactly 2, read gets an empty vector. Exceptions other than
// UsageError pass through to the caller.
std::optional<int> ReadCommandLine(const char* command, int argc, char** argv,
                                   const std::function<bool(const std::vector<std::string>&)>& read,
                                   std::string (*help)()) {
    try {
        // argv[1] is the command's name; its arguments follow.
        if (read(std::vector<std::string>(argv + 2, argv + argc))) return std::nullopt;
    } catch (const UsageError& error) {
        return ReportUsageError(std::string(programName) + " " + command, error);
    }
    std::fputs(help().c_str(), stdout);
    return exitDone;
}
