#include "view/sheet_command.h"

#include "cmdline/console_platform.h"
#include "cmdline/program_basics.h"
#include "view/contact_sheet.h"
#include "view/options_and_errors.h"
#include "view/palettes.h"
#include "view/png_file.h"
#include "view/sheet_conversion.h"
#include "view/texture_pictures.h"
#include "view/view_error.h"
#include "core/conversion_run.h"
#include "formats/bm_image.h"
#include "formats/mat_reader.h"
#include "io/directory.h"
#include "io/file.h"
#include "io/file_error.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

struct SheetOptions {
    PaletteOptions palettes;
    std::string output;
    std::int32_t columns = 4;
    std::int32_t maxBox = 128;
    std::string directory;
    ConversionSettings conversion;  // used when the command line gives its options
};

// The entries of one BM file and its MAT file, or, with converted colours,
// of the BM file and what a conversion writes of it.
void AddFileEntries(const std::string& directory, const std::string& name, Palettes& palettes,
                    const std::optional<RgbPalette>& converted, std::vector<SheetEntry>& entries) {
    const std::string bmPath = directory + name;
    CBmImage image;
    if (!ForFile(bmPath, [&] { image.Load(bmPath); })) {
        SheetEntry entry;
        entry.label = name;
        entry.problem = "BM unreadable";
        entries.push_back(std::move(entry));
        return;
    }
    const std::string matPath = MakeOutputName(bmPath, "bm", "mat");
    CMatFile mat;
    std::string matProblem;
    try {
        if (!converted) LoadMat(matPath, mat);
    } catch (FileError& error) {
        if (error.kind == FileError::fileNotFound) {
            matProblem = "no MAT";
        } else {
            ReportError(MessageOf(error, matPath));
            matProblem = "MAT unreadable";
        }
    }
    const std::size_t count = image.m_cells.size();
    if (count == 0) {
        SheetEntry entry;
        entry.label = name;
        entry.problem = "no pictures";
        entry.problemIsEmpty = true;
        entries.push_back(std::move(entry));
    }
    for (std::size_t k = 0; k < count; ++k) {
        SheetEntry entry;
        const bool multiple = IsMultiple(image);
        entry.label = multiple ? name + ":" + std::to_string(k) : name;
        const CImageCell& cell = *image.m_cells[k];
        if (IsDrawable(cell.m_nWidth, cell.m_nHeight)) {
            entry.hasBefore = true;
            entry.before = PictureOfCell(cell, palettes.DarkForces());
        }
        if (converted) {
            // Level 0 of a conversion: each index through the table, drawn
            // in Jedi Knight colours.
            entry.hasAfter = entry.hasBefore;
            if (entry.hasAfter) entry.after = PictureOfCell(cell, *converted);
        } else if (matProblem.empty() && k < mat.m_textures.size() && !mat.m_textures[k].m_levels.empty()) {
            entry.hasAfter = true;
            entry.after = PictureOfLevel(mat.m_textures[k].m_levels.front(), palettes.JediKnight());
        }
        if (!entry.hasBefore) {
            entry.problem = "empty picture";
            entry.problemIsEmpty = true;
        } else if (!matProblem.empty()) {
            entry.problem = matProblem;
        } else if (!converted && k >= mat.m_textures.size()) {
            entry.problem = "no texture " + std::to_string(k);
        } else if (!entry.hasAfter) {
            entry.problem = "no level 0";
        }
        MeasureEntry(entry);
        entries.push_back(std::move(entry));
    }
}

// As AddFileEntries; a picture that cannot be drawn makes the whole file one
// entry with that problem, reported on standard error.
void AddEntries(const std::string& directory, const std::string& name, Palettes& palettes,
                const std::optional<RgbPalette>& converted, std::vector<SheetEntry>& entries) {
    std::vector<SheetEntry> added;
    if (ForFile(directory + name, [&] { AddFileEntries(directory, name, palettes, converted, added); })) {
        for (SheetEntry& entry : added) entries.push_back(std::move(entry));
        return;
    }
    SheetEntry entry;
    entry.label = name;
    entry.problem = "not drawable";
    entries.push_back(std::move(entry));
}

}  // namespace

int RunSheet(int argc, char** argv) {
    CLI::App app{"Writes one PNG contact sheet of a converted DIRECTORY: each BM picture in\n"
                 "Dark Forces colours beside its MAT texture in Jedi Knight colours, worst\n"
                 "colour match first.",
                 std::string(programName) + " sheet"};
    SheetOptions options;
    AddPaletteOptions(app, options.palettes);
    app.add_option("-o,--output", options.output, "the PNG file (default: sheet.png in DIRECTORY)");
    app.add_option("--columns", options.columns, "tiles per row")->check(CLI::Range(1, 1000))->capture_default_str();
    app.add_option("--box", options.maxBox, "largest picture side shown; larger pictures are shown reduced")
        ->check(CLI::Range(8, 4096))
        ->capture_default_str();
    AddSheetConversionOptions(app, options.conversion);
    app.add_option("DIRECTORY", options.directory, "a directory of BM files and the MAT files made from them")
        ->required();
    if (const std::optional<int> status = ParseCommandArguments(app, argc, argv)) return *status;
    if (!IsDirectory(options.directory)) {
        ReportError("not a directory: " + options.directory);
        return exitUsage;
    }

    const std::string directory = WithTrailingSeparator(MakeAbsolutePath(options.directory));
    const std::string output = options.output.empty() ? directory + "sheet.png" : MakeAbsolutePath(options.output);
    PaletteOptions absolute{MakeAbsolutePath(options.palettes.palettePath),
                            MakeAbsolutePath(options.palettes.colormapPath)};
    Palettes palettes(absolute);
    // Both palettes first: without them no tile can be drawn.
    if (!ForFile(absolute.palettePath, [&] { palettes.DarkForces(); }) ||
        !ForFile(absolute.colormapPath, [&] { palettes.JediKnight(); }))
        return exitFailed;
    std::optional<RgbPalette> converted;
    if (GivesConversionOptions(app)) {
        options.conversion.palettePath = absolute.palettePath;
        options.conversion.colormapPath = absolute.colormapPath;
        if (!ForFile(absolute.colormapPath, [&] { converted = ConvertedColours(options.conversion); }))
            return exitFailed;
    }
    std::vector<SheetEntry> entries;
    const bool written = ForFile(output, [&] {
        // The same listing as a conversion run, so the sheet shows what a run converts.
        for (const std::string& name : ListBmFiles(directory)) AddEntries(directory, name, palettes, converted, entries);
        if (entries.empty()) throw ViewError("no BM files in " + directory);
        SortForSheet(entries);
        const SheetLayout layout = LayOutSheet(entries, options.columns, options.maxBox);
        const RgbPicture sheet = DrawSheet(entries, layout, options.maxBox);
        WritePng(output, sheet);
        for (const SheetEntry& entry : entries) {
            if (entry.problem.empty())
                std::printf("%7.1f  %s\n", entry.error, entry.label.c_str());
            else
                std::printf("%7s  %s: %s\n", "-", entry.label.c_str(), entry.problem.c_str());
        }
        std::printf("Wrote %s (%d x %d, %zu pictures, worst colour match first)\n", output.c_str(), sheet.Width(),
                    sheet.Height(), entries.size());
    });
    return written ? exitDone : exitFailed;
}
