/*
 * Gives a CLI11 command its palette options, turns a failed or help-seeking parse into an exit
 * status, and runs an action for one file so that its error becomes a reported message and a false
 * result.
 */
#include "view/options_and_errors.h"

#include "cmdline/program_basics.h"
#include "view/view_error.h"
#include "io/file_error.h"
#include "io/message_table.h"

#include <new>

void AddPaletteOptions(CLI::App& app, PaletteOptions& options) {
    // The defaults must be in place before the options are added, because capture_default_str
    // takes the text shown in the help from their current values. CLI11 keeps references to these
    // members, so options must outlive the parse.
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
        // CallForHelp derives from ParseError, so it has to be caught first, or a request for help
        // would be reported as a usage error.
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        return ReportUsageError(app, error);
    }
    return std::nullopt;
}

std::string MessageOf(CException& error, const std::string& path) {
    // Comes before any text is taken, so that the message built below can include the path.
    FillInMissingPath(error, path);
    if (const auto* viewError = dynamic_cast<const ViewError*>(&error)) {
        if (viewError->NamesNoFile()) return path + ": " + viewError->Text();
    }
    const std::string message = error.MessageText();
    return message.empty() ? VORLIX_TEXT_INTERNAL_ERROR : message;
}

bool ForFile(const std::string& path, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (CException& error) {
        ReportError(MessageOf(error, path));
    } catch (const std::bad_alloc&) {
        ReportError(VORLIX_TEXT_OUT_OF_MEMORY);
    }
    return false;
}
