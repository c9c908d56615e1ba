// vorlix-cli: converts every BM file of a directory, or of a GOB archive, to a
// MAT file beside it, in an output directory or in one Jedi Knight GOB.
//
//   vorlix-cli [OPTION]... DIRECTORY|ARCHIVE
//   vorlix-cli check | png | sheet | info ...   (see cli/commands.h)
//
// Exit status: 0 when the run completed, 1 when it ended with an error (or
// standard output could not be written), 2 for a usage error, a DIRECTORY
// that cannot be used or an output that would replace an input, 128 + the
// signal's number when SIGINT or SIGTERM stopped it.
#include "cli/colormap_inputs.h"
#include "cli/commands.h"
#include "cli/converter_options.h"
#include "cmdline/default_inputs.h"
#include "cli/input_warnings.h"
#include "cli/run_error_text.h"
#include "cli/terminal_observer.h"
#include "cmdline/console_platform.h"
#include "cmdline/program_basics.h"
#include "cmdline/standard_streams.h"
#include "cmdline/stop_signals.h"
#include "cmdline/usage_error.h"
#include "core/conversion_run.h"
#include "core/output_name.h"
#include "core/run_inputs.h"
#include "core/run_outputs.h"
#include "core/version.h"
#include "formats/gob_archive.h"
#include "formats/kind_warnings.h"
#include "io/exception.h"
#include "io/file_error.h"
#include "io/file.h"
#include "io/input_file.h"
#include "io/message_table.h"
#include "io/output_guard.h"
#include "io/quoted_name.h"

#include <cstdio>
#include <new>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

void Warn(const std::string& text) { ReportError("warning: " + text); }

// Lines for a script or a log when standard output goes to one; the bar
// only where it is drawn, on a terminal's standard error.
TerminalObserver::Mode ChooseMode(bool quiet) {
    if (quiet) return TerminalObserver::Mode::quiet;
    if (IsTerminal(stdout) && IsTerminal(stderr)) return TerminalObserver::Mode::progress;
    return TerminalObserver::Mode::lines;
}

// The palette or colormap to read: the one named, or the default one found;
// nothing (after saying why) when the default is in neither place.
std::optional<std::string> InputPath(const std::string& named, const char* defaultName,
                                     const std::string& directory, const char* optionName) {
    if (!named.empty()) return named;
    if (std::optional<std::string> found = FindDefaultInput(defaultName, directory)) return found;
    ReportError(DefaultInputMissing(defaultName, directory, optionName));
    return std::nullopt;
}

// An input that cannot be opened gets no warning: the run says why.
void WarnAboutTexture(const RunInputs& inputs, std::size_t index) {
    try {
        const std::unique_ptr<File> file = inputs.Open(index);
        if (const std::optional<std::string> warning = TextureWarning(inputs.PathOf(index), *file)) Warn(*warning);
    } catch (const CException&) {
    }
}

void WarnAboutInputs(const ConversionSettings& settings, const RunInputs& inputs) {
    if (const std::optional<std::string> warning = PaletteWarning(settings.palettePath)) Warn(*warning);
    if (!settings.keepColours)
        if (const std::optional<std::string> warning = ColormapWarning(settings.colormapPath)) Warn(*warning);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < inputs.Count(); ++i) {
        names.push_back(inputs.NameOf(i));
        WarnAboutTexture(inputs, i);
    }
    for (const std::string& warning : SharedOutputWarnings(names, settings.lowerCaseNames)) Warn(warning);
}

// Where the MAT files go, as the run takes it: absolute, a directory with its
// separator.
std::string OutputPath(const std::string& output) {
    if (output.empty()) return output;
    const std::string absolute = MakeAbsolutePath(output);
    return IsGobOutput(absolute) ? absolute : WithTrailingSeparator(absolute);
}

// The folder that holds path, with its separator.
std::string FolderOf(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !IsPathSeparator(path[end - 1])) --end;
    return path.substr(0, end);
}

// The last line of a run with --keep-colours: what its author must do with
// the colormap written, so that the level shows the textures in it.
std::string KeptColoursLine(const ConversionSettings& settings) {
    const std::string name = ColormapName(settings.palettePath);
    const std::string naming = "the level must name " + name + " among its colormaps";
    const std::string written = "Wrote the colormap " + QuotedName(ColormapOutputPath(settings));
    if (IsGobOutput(settings.outputPath)) return written + ": " + naming;
    return written + ": it goes into the level's GOB as misc\\cmp\\" +
           name + ", and " + naming;
}

// The one place where a run's errors are caught and turned into words. The
// inputs are listed once, for the warnings and the count before the run and
// for the run itself.
int Convert(const ConversionSettings& settings, const std::string& typedDirectory, bool quiet) {
    TerminalObserver observer(ChooseMode(quiet), stdout, stderr, [] { return TerminalColumns(stderr); },
                              StopSignal);
    std::size_t total = 0;
    std::string failure;
    // A stop between two files, or while an input was waited for.
    const auto Stopped = [&](int signal) {
        observer.Finish(false);
        if (IsGobOutput(settings.outputPath) && !observer.PlacedOutputs())
            ReportError(StoppedGobRunText(SignalName(signal), settings.outputPath,
                                          IsRegularFile(settings.outputPath)));
        else
            ReportError(StoppedRunText(SignalName(signal), observer.FilesWritten(), total));
        return ExitStatusAfterSignal(signal);
    };
    try {
        const std::unique_ptr<RunInputs> inputs = ListRunInputs(settings);
        total = inputs->Count();
        WarnAboutInputs(settings, *inputs);
        observer.ExpectFiles(total);
        RunConversion(settings, *inputs, observer);
        observer.Finish(true);
        if (observer.FilesWritten() + observer.FilesRefused() == 0) Warn("no BM files in " + QuotedName(typedDirectory));
        if (settings.keepColours && !quiet) std::printf("%s\n", KeptColoursLine(settings).c_str());
        return observer.FilesRefused() == 0 ? exitDone : exitFailed;
    } catch (const RunStopped& stop) {
        return Stopped(stop.signal);
    } catch (const InputStopped& stop) {
        return Stopped(stop.signal);
    } catch (const OutputError& error) {
        observer.Finish(false);
        ReportOutputError(error);
        return exitFailed;
    } catch (const OutputOverInput& error) {
        observer.Finish(false);
        ReportError(error.MessageText());
        return exitUsage;
    } catch (FileError& error) {
        failure = RunErrorText(error);
    } catch (const CException& error) {
        failure = RunErrorText(error);
    } catch (const std::bad_alloc&) {
        failure = VORLIX_TEXT_OUT_OF_MEMORY;
    }
    observer.Finish(false);
    ReportError(failure);
    return exitFailed;
}

// With --keep-colours no colormap is looked for: the Dark Forces CMP of the
// light tables is (the run's guard keeps the colormap written off it).
int ConvertKeepingColours(ConversionSettings& settings, const ConverterOptions& options) {
    const std::optional<std::string> lights = ChosenLights(options.lights, settings.palettePath);
    settings.lightsPath = lights.value_or("");
    return Convert(settings, options.directory, options.quiet);
}

int ConvertCommand(const std::vector<std::string>& arguments) {
    ConverterOptions options;
    try {
        options = ReadConverterOptions(arguments);
    } catch (const UsageError& error) {
        return ReportUsageError(programName, error);
    }
    if (options.request == ConverterOptions::Request::help) {
        PutStandardOutput(ConverterHelp());
        return exitDone;
    }
    if (options.request == ConverterOptions::Request::version) {
        std::printf("%s %s\n", programName, VORLIX_VERSION_TEXT);
        return exitDone;
    }

    ConversionSettings settings = options.settings;
    settings.outputPath = OutputPath(options.output);
    // Where the palette and colormap of their default names are looked for.
    std::string inputsFolder;
    if (IsArchiveSource(options.directory)) {
        // An archive's BMs have no folder to lie beside.
        if (options.output.empty()) {
            ReportError(QuotedName(options.directory) + ": a GOB archive as the source needs --output DIR or --output FILE.gob");
            return exitUsage;
        }
        settings.archivePath = MakeAbsolutePath(options.directory);
        inputsFolder = FolderOf(settings.archivePath);
    } else {
        const std::string reason = UnusableDirectoryReason(options.directory);
        if (!reason.empty()) {
            ReportError(QuotedName(options.directory) + ": " + reason);
            return exitUsage;
        }
        // Absolute and with its separator, so that every listed name joins onto it.
        settings.directory = WithTrailingSeparator(MakeAbsolutePath(options.directory));
        inputsFolder = settings.directory;
    }
    const std::optional<std::string> palette =
        InputPath(settings.palettePath, defaultPaletteName, inputsFolder, "--palette");
    if (settings.keepColours) {
        if (!palette) return exitFailed;
        settings.palettePath = *palette;
        return ConvertKeepingColours(settings, options);
    }
    const std::optional<std::string> colormap =
        InputPath(settings.colormapPath, defaultColormapName, inputsFolder, "--colormap");
    if (!palette || !colormap) return exitFailed;
    settings.palettePath = *palette;
    settings.colormapPath = *colormap;
    return Convert(settings, options.directory, options.quiet);
}

}  // namespace

int RunConverter(int argc, char** argv) {
    CatchStopSignals();
    return ConvertCommand(std::vector<std::string>(argv + 1, argv + argc));
}

int main(int argc, char** argv) { return FinishStandardStreams(RunCommand(argc, argv)); }
