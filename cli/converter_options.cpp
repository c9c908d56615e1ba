#include "cli/converter_options.h"

#include "cmdline/decimal_number.h"
#include "cmdline/option_help.h"
#include "cmdline/option_reader.h"
#include "cmdline/program_basics.h"
#include "cmdline/usage_error.h"
#include "core/conversion_settings.h"

namespace {

const std::vector<OptionSpec>& Specs() {
    static const std::vector<OptionSpec> specs = {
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
        {'q', "quiet", nullptr, "print no status, only warnings and errors"},
        {'h', "help", nullptr, "display this help and exit"},
        {'\0', "version", nullptr, "output version information and exit"},
    };
    return specs;
}

std::string FileOption(const ReadOption& option) {
    if (option.value.empty()) throw UsageError("empty file name for " + option.Name());
    return option.value;
}

// Applies one option; returns false when it ends the reading (--help, --version).
bool Apply(const ReadOption& option, ConverterOptions& options) {
    const std::string name = option.spec->longName;
    if (name == "palette") options.palettePath = FileOption(option);
    if (name == "colormap") options.colormapPath = FileOption(option);
    if (name == "mipmaps") options.mipmapCount = DecimalIntegerOption(option.Name(), option.value);
    if (name == "weight") options.colourWeight = DecimalNumberOption(option.Name(), option.value);
    if (name == "no-convert") options.convertColours = false;
    if (name == "quiet") options.quiet = true;
    if (name == "help") options.request = ConverterOptions::Request::help;
    if (name == "version") options.request = ConverterOptions::Request::version;
    return options.request == ConverterOptions::Request::convert;
}

}  // namespace

ConverterOptions ReadConverterOptions(const std::vector<std::string>& arguments) {
    ConverterOptions options;
    const ConversionSettings defaults;
    options.mipmapCount = defaults.mipmapCount;
    options.colourWeight = defaults.colourWeight;

    OptionReader reader(arguments, Specs());
    while (const std::optional<ReadOption> option = reader.Next()) {
        if (!Apply(*option, options)) return options;
    }
    const std::vector<std::string>& operands = reader.Operands();
    if (operands.empty()) throw UsageError("missing directory operand");
    if (operands.size() > 1) throw UsageError("extra operand " + Quoted(operands[1]));
    options.directory = operands.front();
    return options;
}

std::string ConverterHelp() {
    return std::string("Usage: ") + programName + " [OPTION]... DIRECTORY\n" +
           "  or:  " + programName + " png|sheet|info [OPTION]... ARGUMENT...\n"
           "Convert every Dark Forces BM texture in DIRECTORY into a Jedi Knight MAT\n"
           "material beside it, matching its colours to the palette of a colormap.\n"
           "\n" +
           OptionHelp(Specs()) +
           "\n"
           "The other commands, each with its own --help:\n"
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
