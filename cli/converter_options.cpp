/*
 * Turns the converter's arguments into a ConverterOptions and writes its help text. One option
 * table serves both, so what is accepted and what is documented stay together.
 * ReadConverterOptions passes each option to Apply as it is read, and checks combinations and
 * operands only once the reading is over. Faults leave as UsageError; no file is looked at here.
 */
#include "cli/converter_options.h"

#include "cli/commands.h"
#include "cmdline/option_help.h"
#include "cmdline/option_reader.h"
#include "cmdline/option_values.h"
#include "cmdline/shared_options.h"
#include "cmdline/usage_error.h"

namespace {

const OptionDefinition outputOption = {
    'o', "output", "DIR|FILE.gob",
    "put the MAT files into DIR (made if missing) instead of beside the BMs, or into one Jedi Knight GOB, as "
    "mat\\name.mat in lower case, written only when the whole run succeeds; needed for an ARCHIVE"};
const OptionDefinition versionOption = {'\0', "version", nullptr, "output version information and exit"};

// An option added here also needs a branch in Apply, unless ApplyConversionOption takes it:
// otherwise it is accepted and has no effect.
const std::vector<OptionLine>& OptionTable() {
    static const std::vector<OptionLine> table = {
        paletteOption, colormapOption, mipmapsOption, weightOption, noConvertOption, matchOption,
        avoidFullbrightOption, mipFilterOption, solidColourOption, transparencyOption, keepColoursOption,
        lightsOption, outputOption, lowerCaseOption, strictOption, quietOption, helpOption, versionOption,
    };
    return table;
}

// Applies one option; returns false when it ends the reading (--help, --version).
bool Apply(const ReadOption& option, ConverterOptions& options) {
    // The options that fill the conversion settings are tried first; true means the option was one
    // of them and reading goes on. The branches below handle those that belong to the converter's
    // own command line.
    if (ApplyConversionOption(option, options.settings)) return true;
    if (option.Is(outputOption)) options.output = FileOptionValue(option);
    else if (option.Is(lightsOption)) options.lights = FileOptionValue(option);
    else if (option.Is(quietOption)) options.quiet = true;
    else if (option.Is(helpOption)) options.request = ConverterOptions::Request::help;
    else if (option.Is(versionOption)) options.request = ConverterOptions::Request::version;
    // request leaves its initial value only for --help and --version, so every other option lets
    // the reading continue.
    return options.request == ConverterOptions::Request::convert;
}

// --keep-colours makes the colormap of the palette and writes the indices as
// they are: a colormap to match to, or no colormap at all, contradicts it.
void CheckKeptColours(const ConversionSettings& settings) {
    if (!settings.keepColours) return;
    if (!settings.convertColours) throw UsageError("--keep-colours cannot be combined with --no-convert");
    // An empty colormapPath means that no colormap was named. This check therefore has to come
    // before a default path is filled in, which the caller does later.
    if (!settings.colormapPath.empty())
        throw UsageError("--keep-colours cannot be combined with --colormap: the colormap is made from the palette");
}

}  // namespace

ConverterOptions ReadConverterOptions(const std::vector<std::string>& arguments) {
    ConverterOptions options;
    OptionReader reader(arguments, OptionTable());
    while (const std::optional<ReadOption> option = reader.Next()) {
        // Returning here skips the checks below, so --help works without a directory and even
        // after options that contradict each other.
        if (!Apply(*option, options)) return options;
    }
    // Done after the loop, so that the two options are caught in either order, and before the
    // operands, so that a contradiction is reported ahead of a missing directory.
    CheckKeptColours(options.settings);
    const std::vector<std::string>& operands = reader.Operands();
    if (operands.empty()) throw UsageError("missing directory operand");
    // With operands a b c the message names b, the first one too many.
    if (operands.size() > 1) throw UsageError("extra operand " + Quoted(operands[1]));
    options.directory = operands.front();
    return options;
}

std::string ConverterHelp() {
    // The usage lines, options and commands come from their tables; the prose between them has to
    // be kept in step by hand.
    return UsageLines() +
           "Convert every Dark Forces BM texture in DIRECTORY, or in the GOB ARCHIVE, into\n"
           "a Jedi Knight MAT material beside it or where --output says, matching its\n"
           "colours to the palette of a colormap. A FILE may lie inside a GOB archive:\n"
           "DARK.GOB/SECBASE.PAL.\n"
           "\n" +
           OptionHelp(OptionTable()) +
           "\n"
           "The other commands, each with its own --help:\n" +
           CommandList() +
           "A command is taken only from the first argument: write ./png to convert a\n"
           "directory named png.\n"
           "\n"
           "Exit status: 0 when the run completed, 1 when it ended with an error or\n"
           "--strict refused a file,\n"
           "2 for a usage error or a DIRECTORY that cannot be used, 130 (143) when\n"
           "Ctrl-C (SIGTERM) stopped it.\n"
           "\n"
           "Full documentation: man vorlix-cli, or README.txt beside vorlix-cli.exe.\n";
}
