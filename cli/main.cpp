// vorlix-cli: converts every BM file of a directory to a MAT file beside it.
//
//   vorlix-cli [--palette FILE] [--colormap FILE] [--mipmaps N] [--weight W]
//              [--no-convert] [--match weighted|oklab] [--avoid-fullbright]
//              [--mip-filter point|box] [--solid-colour] [--quiet] DIRECTORY
//   vorlix-cli png | sheet | info ...      (see view/view_commands.h)
//
// Exit status: 0 after "Done.", 1 when the run ended with an error, 2 for a
// usage error.
#include "cli/terminal_observer.h"
#include "cmdline/colour_options.h"
#include "cmdline/console_platform.h"
#include "cmdline/program_basics.h"
#include "view/view_commands.h"
#include "core/conversion_run.h"
#include "core/version.h"
#include "io/exception.h"
#include "io/file.h"
#include "io/message_table.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <new>
#include <string>

namespace {

// Decimal digits with an optional sign, so that "010" is ten and "0x10" is refused.
// Leading zeros are dropped before the conversion, which would read them as octal.
const CLI::Validator decimalInteger(
    [](std::string& text) -> std::string {
        std::size_t digits = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
        if (digits == text.size()) return "not a decimal integer: " + text;
        for (std::size_t i = digits; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return "not a decimal integer: " + text;
        }
        const std::size_t first = text.find_first_not_of('0', digits);
        text.erase(digits, (first == std::string::npos ? text.size() - 1 : first) - digits);
        return std::string();
    },
    "INTEGER");

struct CommandLine {
    ConversionSettings settings;
    std::string directory;
    bool quiet = false;
};

void DefineOptions(CLI::App& app, CommandLine& line) {
    line.settings.palettePath = DefaultPalettePath();
    line.settings.colormapPath = DefaultColormapPath();

    app.add_option("-p,--palette", line.settings.palettePath, "Dark Forces palette (PAL) file")
        ->capture_default_str();
    app.add_option("-c,--colormap", line.settings.colormapPath, "Jedi Knight colormap (CMP) file")
        ->capture_default_str();
    app.add_option("-m,--mipmaps", line.settings.mipmapCount, "mipmap levels written per texture")
        ->transform(decimalInteger)
        ->capture_default_str();
    app.add_option("-w,--weight", line.settings.colourWeight,
                   "weight of red in the colour distance (green counts (W + 1) / 2, blue 1)")
        ->capture_default_str();
    app.add_flag_callback(
        "--no-convert", [&line] { line.settings.convertColours = false; },
        "keep the Dark Forces palette indices instead of matching Jedi Knight colours");
    AddMatchOptions(app, line.settings);
    AddTextureOptions(app, line.settings);
    app.add_flag("-q,--quiet", line.quiet, "print nothing but errors");
    app.add_option("DIRECTORY", line.directory, "the directory whose BM files are converted")
        ->required();
    app.set_version_flag("--version", std::string(programName) + " " + VORLIX_VERSION_TEXT);
}

TerminalObserver::Mode ChooseMode(bool quiet) {
    if (quiet) return TerminalObserver::Mode::quiet;
    return IsTerminal(stdout) ? TerminalObserver::Mode::progress : TerminalObserver::Mode::lines;
}

// The one place where a run's errors are caught and turned into words.
int Convert(const ConversionSettings& settings, TerminalObserver::Mode mode) {
    TerminalObserver observer(mode);
    char message[messageCapacity] = {};
    try {
        RunConversion(settings, observer);
        return exitDone;
    } catch (const CException& error) {
        if (!error.GetErrorMessage(message, sizeof message))
            CopyMessageText(VORLIX_TEXT_INTERNAL_ERROR, message, sizeof message);
    } catch (const std::bad_alloc&) {
        CopyMessageText(VORLIX_TEXT_OUT_OF_MEMORY, message, sizeof message);
    }
    observer.Finish();
    ReportError(message);
    return exitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && IsViewCommand(argv[1])) return RunViewCommand(argc, argv);

    CLI::App app{"Converts every Dark Forces BM texture in DIRECTORY into a Jedi Knight MAT\n"
                 "material beside it, matching its colours to the colormap's palette.",
                 programName};
    app.footer("Other commands (each with its own --help):\n"
               "  vorlix-cli png FILE...        PNG pictures of BM and MAT files\n"
               "  vorlix-cli sheet DIRECTORY    a contact sheet: each BM beside its MAT\n"
               "  vorlix-cli info FILE...       the header fields of BM, MAT, PAL and CMP files\n"
               "A command is taken only from the first argument: write ./png to convert a\n"
               "directory named png.");
    CommandLine line;
    DefineOptions(app, line);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    } catch (const CLI::CallForVersion& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        return ReportUsageError(app, error);
    }

    if (!IsDirectory(line.directory)) {
        ReportError("not a directory: " + line.directory);
        return exitUsage;
    }
    // Absolute and with its separator, so that every listed name joins onto it.
    line.settings.directory = WithTrailingSeparator(MakeAbsolutePath(line.directory));
    return Convert(line.settings, ChooseMode(line.quiet));
}
