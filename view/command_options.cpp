#include "view/command_options.h"

#include "cmdline/program_basics.h"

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
        return ReportUsageError(app, error);
    }
    return std::nullopt;
}

namespace {

bool ReportOptionError(const CLI::App& app, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", programName, text.c_str());
    std::fprintf(stderr, "Run '%s --help' for usage.\n", app.get_name().c_str());
    return false;
}

}  // namespace

bool ParseDecimalOption(const CLI::App& app, const char* option, const std::string& text, std::int32_t minimum,
                        std::int32_t maximum, std::int32_t& value) {
    std::int64_t parsed = 0;
    bool valid = !text.empty();
    for (const char c : text) {
        if (c < '0' || c > '9') valid = false;
        // Past the maximum it is out of range whatever follows; stop before it could overflow.
        if (valid && parsed <= maximum) parsed = parsed * 10 + (c - '0');
    }
    if (!valid) return ReportOptionError(app, std::string("invalid number for ") + option + ": '" + text + "'");
    if (parsed < minimum || parsed > maximum)
        return ReportOptionError(app, std::string(option) + " must be from " + std::to_string(minimum) + " to " +
                                          std::to_string(maximum) + ", not " + text);
    value = static_cast<std::int32_t>(parsed);
    return true;
}

bool RequireNonEmptyPath(const CLI::App& app, const char* option, const std::string& path) {
    if (!path.empty()) return true;
    return ReportOptionError(app, std::string("the file name given to ") + option + " is empty");
}
