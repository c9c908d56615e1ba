#include "view/command_options.h"

#include "cmdline/decimal_number.h"
#include "cmdline/program_basics.h"
#include "cmdline/usage_error.h"

#include <cstdio>

void AddPaletteOptions(CLI::App& app, PaletteOptions& options) {
    options.palettePath = DefaultPalettePath();
    options.colormapPath = DefaultColormapPath();
    app.add_option("-p,--palette", options.palettePath, "Dark Forces palette (PAL) for BM pictures")
        ->capture_default_str();
    app.add_option("-c,--colormap", options.colormapPath, "Jedi Knight colormap (CMP) for MAT pictures")
        ->capture_default_str();
}

std::optional<int> ParseCommandArguments(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc - 1, argv + 1);  // the command's name stands where a program name would
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        return ReportUsageError(app.get_name(), UsageError(error.what()));
    } catch (const UsageError& error) {  // an option whose callback reads its value strictly
        return ReportUsageError(app.get_name(), error);
    }
    return std::nullopt;
}

bool ParseDecimalOption(const CLI::App& app, const char* option, const std::string& text, std::int32_t minimum,
                        std::int32_t maximum, std::int32_t& value) {
    try {
        // Read as the converter reads its numbers; a value out of range is refused after.
        const std::int32_t parsed = DecimalIntegerOption(option, text);
        if (parsed < minimum || parsed > maximum)
            throw UsageError(std::string(option) + " must be from " + std::to_string(minimum) + " to " +
                             std::to_string(maximum) + ", not " + Quoted(text));
        value = parsed;
        return true;
    } catch (const UsageError& error) {
        ReportUsageError(app.get_name(), error);
        return false;
    }
}

bool RequireNonEmptyPath(const CLI::App& app, const char* option, const std::string& path) {
    if (!path.empty()) return true;
    ReportUsageError(app.get_name(), UsageError(std::string("empty file name for ") + option));
    return false;
}
