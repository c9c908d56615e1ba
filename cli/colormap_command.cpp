/*
 * Builds a Jedi Knight colormap from a Dark Forces palette and saves it. The arguments become a
 * ColormapOptions, from which ColormapMaker settles where the light tables come from, loads the
 * inputs, fills a recipe for MakeColormap and saves the result. The output is checked against the
 * inputs before anything is loaded and written only after everything is built. Errors are not
 * handled on the way: they rise to RunColormapCommand, which turns them into a message and an exit
 * status.
 */
#include "cli/colormap_command.h"

#include "cli/colormap_inputs.h"
#include "cmdline/option_help.h"
#include "cmdline/option_reader.h"
#include "cmdline/option_values.h"
#include "cmdline/program_basics.h"
#include "cmdline/shared_options.h"
#include "cmdline/standard_streams.h"
#include "cmdline/usage_error.h"
#include "core/colormap_tables.h"
#include "formats/colormap.h"
#include "formats/colormap_writer.h"
#include "formats/dark_forces_colormap.h"
#include "formats/dark_forces_palette.h"
#include "formats/input_source.h"
#include "io/exception.h"
#include "view/input_errors.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct ColormapOptions {
    std::string lights = "auto";  // a file, "auto" or "none"
    ConversionSettings match;     // --match and --weight, read as a conversion reads them
    bool transparencyTable = true;
    bool quiet = false;
    // ReadColormapOptions refuses empty operands, so both paths are non-empty by the time
    // ColormapMaker uses them.
    std::string palettePath;
    std::string outputPath;
};

// A named constant because the option table and the Is test in ReadColormapOptions must mean the
// same option.
const OptionDefinition noTransparencyTableOption = {'\0', "no-transparency-table", nullptr,
                                                    "write no 256 x 256 transparency table"};

const std::vector<OptionLine>& OptionTable() {
    static const std::vector<OptionLine> table = {
        {lightsOption,
         "where the light tables come from: a Dark Forces colormap (CMP), auto (the CMP of the palette's name "
         "beside it, or in its archive) or none (computed) (default: auto)"},
        {matchOption, "how computed tables choose colours: weighted or oklab (default: weighted)"},
        {weightOption, "the weighted match's weight of red, a decimal number (default: 2.5)"},
        noTransparencyTableOption,
        {quietOption, "print no status lines"},
        helpOption,
    };
    return table;
}

std::string ColormapHelp() {
    return std::string("Usage: ") + programName + " colormap [OPTION]... PALETTE OUTPUT.cmp\n" +
           "Write a Jedi Knight colormap whose palette is the Dark Forces PALETTE, so that\n"
           "materials converted with --keep-colours show their Dark Forces colours\n"
           "exactly. PALETTE may lie inside an archive: DARK.GOB/SECBASE.PAL.\n"
           "\n" +
           OptionHelp(OptionTable()) +
           "\n"
           "Exit status: 0 when the colormap was written, 1 when an input could not be\n"
           "read or the output written, 2 for a usage error or an output that would\n"
           "replace an input.\n";
}

// Reads the arguments after "colormap"; nothing when --help asks for the help.
std::optional<ColormapOptions> ReadColormapOptions(const std::vector<std::string>& arguments) {
    ColormapOptions options;
    OptionReader reader(arguments, OptionTable());
    while (const std::optional<ReadOption> option = reader.Next()) {
        // Leaves before the operands are counted, so --help works without a palette or an output.
        if (option->Is(helpOption)) return std::nullopt;
        if (option->Is(lightsOption)) options.lights = FileOptionValue(*option);
        if (option->Is(noTransparencyTableOption)) options.transparencyTable = false;
        if (option->Is(quietOption)) options.quiet = true;
        ApplyConversionOption(*option, options.match);  // --match, --weight
    }
    const std::vector<std::string>& operands = reader.Operands();
    // The counts are tested in this order so that each message quotes an operand that exists: with
    // one operand it is that one, with three or more it is operands[2], the first too many.
    if (operands.empty()) throw UsageError("missing palette operand");
    if (operands.size() == 1) throw UsageError("missing output operand after " + Quoted(operands[0]));
    if (operands.size() > 2) throw UsageError("extra operand " + Quoted(operands[2]));
    // An empty argument still counts as an operand and passes the tests above, so it needs a test
    // of its own.
    for (const std::string& operand : operands)
        if (operand.empty()) throw UsageError("empty file name operand");
    options.palettePath = operands[0];
    options.outputPath = operands[1];
    return options;
}

class ColormapMaker {
public:
    explicit ColormapMaker(const ColormapOptions& options) : m_options(options) {}

    int Run() {
        // The light source is settled first because it is an input too. For SECBASE.PAL, auto may
        // choose the SECBASE.CMP beside it, and an output of that name would then replace the very
        // file the tables come from.
        const std::optional<std::string> lights = ChosenLights(m_options.lights, m_options.palettePath);
        std::vector<std::string> inputs = {m_options.palettePath};
        if (lights) inputs.push_back(*lights);
        RefuseOutputOverInputs(m_options.outputPath, inputs);
        RgbPalette palette;
        WithFileInHand(m_options.palettePath, [&] { LoadDarkForcesPalette(m_options.palettePath, palette); });
        // Lives outside the branch below because recipe.lights is a plain pointer to it, which
        // must stay valid until MakeColormap returns.
        auto darkForces = std::make_unique<CDarkForcesColormap>();
        ColormapRecipe recipe;
        recipe.rule = {m_options.match.matchMethod, m_options.match.colourWeight};
        recipe.transparencyTable = m_options.transparencyTable;
        if (lights) {
            WithFileInHand(*lights, [&] { LoadDarkForcesColormap(*lights, *darkForces); });
            // A file that is not of whole length only earns a warning and its tables are still
            // used. The warning goes through ReportError, so --quiet does not hide it.
            if (!darkForces->m_bWholeLength)
                ReportError("warning: " + *lights + ": " + notWholeLengthWarning);
            recipe.lights = darkForces.get();
            Status("Light tables from " + *lights);
        } else {
            // recipe.lights keeps its default here, and MakeColormap computes the tables by
            // recipe.rule.
            Status("Light tables computed from " + m_options.palettePath);
        }
        const std::unique_ptr<CColormap> colormap = MakeColormap(palette, recipe);
        WithFileInHand(m_options.outputPath, [&] { SaveColormap(m_options.outputPath, *colormap); });
        // Reached only when SaveColormap returned without throwing, so the line is never printed
        // for a failed save.
        Status("Wrote " + m_options.outputPath);
        return exitDone;
    }

private:
    void Status(const std::string& text) const {
        if (!m_options.quiet) std::printf("%s\n", text.c_str());
    }

    // Only a reference; the temporary maker in RunColormapCommand ends before the options do.
    const ColormapOptions& m_options;
};

}  // namespace

int RunColormapCommand(int argc, char** argv) {
    const std::string command = std::string(programName) + " colormap";
    std::optional<ColormapOptions> options;
    try {
        options = ReadColormapOptions(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const UsageError& error) {
        return ReportUsageError(command, error);
    }
    if (!options) {
        PutStandardOutput(ColormapHelp());
        return exitDone;
    }
    try {
        return ColormapMaker(*options).Run();
    } catch (const OutputOverInput& error) {
        // Handlers are tried in order, so this one must stay ahead of the CException one for a
        // refused output to keep the usage status.
        ReportError(error.MessageText());
        return exitUsage;
    } catch (const CException&) {
        // Takes its text from the exception being handled, so it has to be called inside the
        // handler.
        ReportError(MessageOfCaughtError(options->palettePath));
        return exitFailed;
    }
}
