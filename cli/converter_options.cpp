/*
 * Turns the converter's arguments into a ConverterOptions and words the --help text. One option
 * table serves both: OptionReader matches the arguments against it and OptionHelp prints it.
 * ReadConverterOptions hands each option read to Apply, which stores it by its long name, and
 * looks at the operands once the loop has ended. A request for help or the version leaves the loop
 * early, so callers must look at request before they use the other fields.
 */
#include "cli/converter_options.h"

#include "cmdline/colour_options.h"
#include "cmdline/decimal_number.h"
#include "cmdline/option_help.h"
#include "cmdline/option_reader.h"
#include "cmdline/option_values.h"
#include "cmdline/program_basics.h"
#include "cmdline/usage_error.h"
#include "core/conversion_settings.h"

namespace {

// Built on the first call and kept for the whole run, so the definition that a read option refers
// to stays valid. '\0' stands for no one-letter form and nullptr for an option without a value. A
// new entry also needs its line in Apply: without one the option is accepted and has no effect.
const std::vector<OptionDefinition>& OptionTable() {
    static const std::vector<OptionDefinition> definitions = {
        {'p', "palette", "FILE",
         "Dark Forces palette (PAL); default: Standard.pal in DIRECTORY, else beside this program"},
        {'c', "colormap", "FILE",
         "Jedi Knight colormap (CMP) whose palette the colours are matched to; default: "
         "Uicolorm.cmp in DIRECTORY, else beside this program"},
        {'m', "mipmaps", "N", "mipmap levels written per texture, a decimal integer (default: 1)"},
        {'w', "weight", "W",
         "how much red counts in the colour distance, a decimal number such as 2.5 or 1e-3; green "
         "counts (W + 1) / 2, blue 1 (default: 2.5)"},
        {'\0', "no-convert", nullptr, "keep the Dark Forces palette indices instead of matching colours"},
        {'\0', "match", "METHOD",
         "how the nearest colour is judged: weighted (the distance of --weight) or oklab (the distance "
         "in the perceptual OKLab space) (default: weighted)"},
        {'\0', "avoid-fullbright", nullptr,
         "never choose a colour that all of the colormap's light levels leave as it is, so that no "
         "ordinary texture glows in the dark"},
        {'\0', "mip-filter", "FILTER",
         "how the reduced mipmap levels are made: point (one pixel of each box) or box (the box's mean "
         "colour in linear light, matched again) (default: point)"},
        {'\0', "solid-colour", nullptr,
         "write each texture's mean colour as the colour the game draws it with untextured (default: 0)"},
        {'\0', "transparency", nullptr,
         "give pictures flagged see-through the colour key 0: their colour 0 stays 0, and no other colour "
         "becomes 0"},
        {'o', "output", "DIR|FILE.gob",
         "put the MAT files into DIR (made if missing) instead of beside the BMs, or into one Jedi Knight "
         "GOB, as mat\\NAME.mat, written only when the whole run succeeds; needed for an ARCHIVE"},
        {'q', "quiet", nullptr,
         "print no status and no warning about Jedi Knight's limits, only other warnings and errors"},
        {'h', "help", nullptr, "display this help and exit"},
        {'\0', "version", nullptr, "output version information and exit"},
    };
    return definitions;
}

// Applies one option; returns false when it ends the reading (--help, --version).
bool Apply(const ReadOption& option, ConverterOptions& options) {
    // The long name is the key because several options have no letter. The names differ, so at
    // most one of the tests below matches.
    const std::string name = option.definition->longName;
    // Filling the optional is what marks the file as named; while it is empty, the caller looks
    // for the default file.
    if (name == "palette") options.palettePath = FileOptionValue(option);
    if (name == "colormap") options.colormapPath = FileOptionValue(option);
    if (name == "mipmaps") options.mipmapCount = DecimalIntegerOption(option.Name(), option.value);
    // With W = 2.5, red counts 2.5, green (2.5 + 1) / 2 = 1.75 and blue 1.
    if (name == "weight") options.colourWeight = DecimalNumberOption(option.Name(), option.value);
    if (name == "no-convert") options.convertColours = false;
    if (name == "match") options.matchMethod = NamedOptionValue(option, MatchMethodNamed);
    if (name == "avoid-fullbright") options.avoidFullbright = true;
    if (name == "mip-filter") options.mipFilter = NamedOptionValue(option, MipFilterNamed);
    if (name == "solid-colour") options.solidColour = true;
    if (name == "transparency") options.transparency = true;
    if (name == "output") options.output = FileOptionValue(option);
    if (name == "quiet") options.quiet = true;
    if (name == "help") options.request = ConverterOptions::Request::help;
    if (name == "version") options.request = ConverterOptions::Request::version;
    // request starts as convert and only the two lines above change it, so every other option lets
    // the reading go on.
    return options.request == ConverterOptions::Request::convert;
}

}  // namespace

ConverterOptions ReadConverterOptions(const std::vector<std::string>& arguments) {
    ConverterOptions options;
    const ConversionSettings defaults;
    // ConversionSettings decides these defaults, replacing the initial values in ConverterOptions.
    // They must be set before the loop, or they would overwrite what was typed.
    options.mipmapCount = defaults.mipmapCount;
    options.colourWeight = defaults.colourWeight;

    OptionReader reader(arguments, OptionTable());
    while (const std::optional<ReadOption> option = reader.Next()) {
        // directory is still empty here, and a missing or extra operand is not reported:
        // vorlix-cli --help needs no DIRECTORY.
        if (!Apply(*option, options)) return options;
    }
    const std::vector<std::string>& operands = reader.Operands();
    if (operands.empty()) throw UsageError("missing directory operand");
    if (operands.size() > 1) throw UsageError("extra operand " + Quoted(operands[1]));
    options.directory = operands.front();
    return options;
}

std::string ConverterHelp() {
    // The leading std::string makes each + from left to right a string concatenation; two plain
    // character pointers could not be added. Adjacent literals are joined without +.
    return std::string("Usage: ") + programName + " [OPTION]... DIRECTORY\n" +
           "  or:  " + programName + " [OPTION]... --output=DIR|FILE.gob ARCHIVE\n" +
           "  or:  " + programName + " check [OPTION]... SOURCE...\n" +
           "  or:  " + programName + " png|sheet|info [OPTION]... ARGUMENT...\n"
           "Convert every Dark Forces BM texture in DIRECTORY, or in the GOB ARCHIVE, into\n"
           "a Jedi Knight MAT material beside it or where --output says, matching its\n"
           "colours to the palette of a colormap. A FILE may lie inside a GOB archive:\n"
           "DARK.GOB/SECBASE.PAL.\n"
           "\n" +
           OptionHelp(OptionTable()) +
           "\n"
           "The other commands, each with its own --help:\n"
           "  check SOURCE...    Jedi Knight's limits, checked without writing\n"
           "  png FILE...        PNG pictures of BM and MAT files\n"
           "  sheet DIRECTORY    a contact sheet: each BM beside its MAT\n"
           "  info FILE...       the header fields of BM, MAT, PAL and CMP files\n"
           "A command is taken only from the first argument: write ./png to convert a\n"
           "directory named png.\n"
           "\n"
           "Exit status: 0 when the run completed, 1 when it ended with an error,\n"
           "2 for a usage error or a DIRECTORY that cannot be used, 130 (143) when\n"
           "Ctrl-C (SIGTERM) stopped it.\n"
           "\n"
           "Full documentation: man vorlix-cli, or README.txt beside vorlix-cli.exe.\n";
}
