#include "core/conversion_run.h"

#include "core/box_filter.h"
#include "core/colour_matcher.h"
#include "core/colour_matching.h"
#include "core/conversion_table.h"
#include "core/fullbright.h"
#include "core/material_limits.h"
#include "core/preview.h"
#include "core/run_colormap.h"
#include "core/run_inputs.h"
#include "core/run_observer.h"
#include "core/run_outputs.h"
#include "core/solid_colour.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "formats/input_source.h"
#include "formats/mat_texture_extras.h"
#include "io/directory.h"
#include "io/exception.h"
#include "io/file.h"
#include "io/output_guard.h"
#include "io/quoted_name.h"

#include <memory>
#include <vector>

namespace {

// What a run does beyond copying pixels, decided once from its settings;
// each file's step reads this instead of the settings.
struct RunChoices {
    explicit RunChoices(const ConversionSettings& settings)
        : remapColours(settings.convertColours && !settings.keepColours),
          keepColours(settings.keepColours),
          keyTransparent(settings.transparency),
          solidColour(settings.solidColour),
          boxLevels(settings.mipFilter == MipFilter::box),
          mipmapCount(settings.mipmapCount),
          automaticMipmaps(settings.automaticMipmaps),
          strict(settings.strict) {}

    bool remapColours;    // into the colormap's palette, or the pixels kept as stored
    bool keepColours;     // kept as stored, and a colormap of the Dark Forces palette written
    bool keyTransparent;  // a see-through picture's colour 0 stays its key
    bool solidColour;     // each texture's solid colour: the picture's mean
    bool boxLevels;       // reduced levels as box means, not point samples
    std::int32_t mipmapCount;
    bool automaticMipmaps;  // each picture the most levels the engine reads right
    bool strict;            // a material the engine breaks on is refused

    bool AddsToTextures() const { return boxLevels || solidColour; }
    // A second table, for see-through pictures.
    bool KeyedTable() const { return keyTransparent && remapColours; }
    // A second filter, that keeps the key of see-through pictures.
    bool KeyedBoxLevels() const { return keyTransparent && boxLevels; }
};

// The box filters of a run: one for every picture, and one that keeps the
// key of see-through pictures (with --transparency and --mip-filter box).
struct TextureFilters {
    const BoxFilter* plain = nullptr;
    const BoxFilter* keyed = nullptr;
};

// What each picture's texture carries beyond its pixels, as the run chose:
// the solid colour, box-filtered levels, the colour key. A keyed picture's
// levels come from the keyed filter, so that no mean of its key and its
// other colours appears in them, and no other colour becomes the key.
// With automatic levels, each texture carries its own count.
std::vector<MatTextureExtras> ExtrasOf(const CBmImage& image, const RunChoices& choices,
                                       const std::vector<std::int32_t>& mipmapCounts, const TextureFilters& filters) {
    std::vector<MatTextureExtras> extras(image.m_cells.size());
    for (std::size_t k = 0; k < extras.size(); ++k) {
        const CImageCell& cell = *image.m_cells[k];
        extras[k].colourKeyed = choices.keyTransparent && IsTransparent(cell);
        if (choices.automaticMipmaps) extras[k].mipmapCount = mipmapCounts[k];
        if (filters.plain == nullptr) continue;
        if (choices.solidColour)
            extras[k].solidColour =
                extras[k].colourKeyed ? KeylessSolidColour(cell, *filters.plain) : SolidColour(cell, *filters.plain);
        if (choices.boxLevels) {
            const BoxFilter& filter = extras[k].colourKeyed ? *filters.keyed : *filters.plain;
            extras[k].reducedLevels = filter.ReducedLevels(cell, mipmapCounts[k]);
        }
    }
    return extras;
}

// The counts automatic levels chose, as the Writing status shows them:
// " (4 levels)", or one count a picture for several: " (levels 4, 2, 1)".
std::string LevelsText(const std::vector<std::int32_t>& mipmapCounts) {
    if (mipmapCounts.size() == 1)
        return " (" + std::to_string(mipmapCounts[0]) + (mipmapCounts[0] == 1 ? " level)" : " levels)");
    std::string text = " (levels";
    for (std::size_t k = 0; k < mipmapCounts.size(); ++k)
        text += (k == 0 ? " " : ", ") + std::to_string(mipmapCounts[k]);
    return text + ")";
}

// The colours a run chooses from, and how.
struct Matching {
    RgbPalette darkForces{};
    RgbPalette jediKnight{};
    ColourSet allowed;  // of the Jedi Knight colours
    MatchRule rule;
};

// What every file of a run shares, made once at its start.
struct RunTables {
    explicit RunTables(const ConversionSettings& settings) : choices(settings) {}

    RunChoices choices;
    ViewPalette viewPalette{};
    ConversionTable table{};
    ConversionTable keyedTable{};  // for see-through pictures, with --transparency
    // The filters, with the matchers they search through.
    std::unique_ptr<ColourMatcher> textureMatcher, keyedMatcher;
    std::unique_ptr<BoxFilter> filter, keyedFilter;
    TextureFilters filters;
    std::unique_ptr<CColormap> keptColoursColormap;  // with keepColours, written after the last MAT
};

// Each stage names the file it has in hand on an error passing out of it,
// as its status text names it: the BM while it is loaded and checked, the
// MAT while it is written. False when the run's strictness refuses the file.
bool ConvertFile(const RunInputs& inputs, RunOutputs& outputs, std::size_t index, const RunTables& tables,
                 RunObserver& observer) {
    auto image = std::make_unique<CBmImage>();
    const std::string inputPath = inputs.PathOf(index);
    const std::string outputPath = outputs.PathFor(index);
    observer.ShowStatus("Loading " + QuotedName(inputPath) + "...");
    std::vector<std::int32_t> mipmapCounts;
    bool refused = false;
    WithFileInHand(inputPath, [&] {
        inputs.Load(index, *image);
        mipmapCounts = MipmapCounts(*image, tables.choices.mipmapCount, tables.choices.automaticMipmaps);
        for (const MaterialWarning& warning : MaterialLimitWarnings(*image, mipmapCounts)) {
            if (tables.choices.strict && warning.breaksEngine) {
                observer.ShowRefusal(inputPath, warning.text);
                refused = true;
            } else {
                observer.ShowWarning(inputPath, warning.text);
            }
        }
        if (!refused && observer.ShowsPreview()) DrawPreview(*image, tables.viewPalette, observer);
    });
    if (refused) {
        outputs.Skip(index);
        observer.StepProgress();
        return false;
    }
    if (tables.choices.remapColours) {
        observer.ShowStatus("Converting Color Information...");
        if (tables.choices.keyTransparent)
            RemapColours(*image, tables.table, tables.keyedTable);
        else
            RemapColours(*image, tables.table);
    }
    observer.ShowStatus("Writing " + QuotedName(outputPath) +
                        (tables.choices.automaticMipmaps ? LevelsText(mipmapCounts) : "") + "...");
    WithFileInHand(outputPath, [&] {
        outputs.Write(index, *image, ExtrasOf(*image, tables.choices, mipmapCounts, tables.filters));
    });
    image.reset();
    observer.StepProgress();
    return true;
}

// The colormap's palette, the table from the Dark Forces palette into it,
// and the Dark Forces palette.
void MakeConversionTables(const ConversionSettings& settings, RunTables& tables, Matching& matching,
                          const RgbPalette& firstReading, RunObserver& observer) {
    observer.ShowStatus("Loading Colormap " + QuotedName(settings.colormapPath) + "...");
    // About 81 KB: kept off the stack, and gone once the table is built.
    auto colormap = std::make_unique<CColormap>();
    WithFileInHand(settings.colormapPath, [&] {
        LoadColormap(settings.colormapPath, *colormap);
        for (const std::string& warning : ColormapLimitWarnings(*colormap))
            observer.ShowWarning(settings.colormapPath, warning);
    });
    matching.jediKnight = PaletteFromBytes(colormap->m_palette);
    matching.allowed = MatchableColours(*colormap, settings.avoidFullbright);

    observer.ShowStatus("Loading Dark Forces Palette " + QuotedName(settings.palettePath) + "...");
    // A palette that is no file of its own (a pipe, /dev/stdin) cannot be
    // read twice: its first reading serves.
    WithFileInHand(settings.palettePath, [&] {
        if (IsRegularFile(settings.palettePath) || !ArchiveOfInput(settings.palettePath).empty())
            LoadDarkForcesPalette(settings.palettePath, matching.darkForces);
        else
            matching.darkForces = firstReading;
    });

    observer.ShowStatus("Creating Conversion Table (may take a minute)...");
    tables.table = BuildRunTable(matching.darkForces, *colormap, settings);
    if (tables.choices.KeyedTable()) tables.keyedTable = BuildKeyedRunTable(matching.darkForces, *colormap, settings);
    colormap.reset();
}

// With keepColours no colormap is read: the pictures stay in the Dark Forces
// palette (its first reading), and the colormap made of it is written with them.
void MakeKeptColoursTables(const ConversionSettings& settings, RunTables& tables, Matching& matching,
                           const RgbPalette& firstReading, RunObserver& observer) {
    matching.darkForces = firstReading;
    tables.keptColoursColormap = MakeRunColormap(settings, matching.darkForces, observer);
}

void MakeFilters(RunTables& tables, const Matching& matching) {
    if (!tables.choices.AddsToTextures()) return;
    // Box levels and solid colours are matched in the palette the pixels are
    // in when they are written: Jedi Knight's, or with the conversion off Dark
    // Forces', all of whose colours may be chosen.
    // A see-through picture's levels choose among the same colours but its key.
    const RgbPalette& palette = tables.choices.remapColours ? matching.jediKnight : matching.darkForces;
    const ColourSet allowed = tables.choices.remapColours ? matching.allowed : ColourSet().set();
    tables.textureMatcher = std::make_unique<ColourMatcher>(palette, allowed, matching.rule);
    tables.filter = std::make_unique<BoxFilter>(palette, *tables.textureMatcher);
    tables.filters.plain = tables.filter.get();
    if (tables.choices.KeyedBoxLevels()) {
        tables.keyedMatcher = std::make_unique<ColourMatcher>(palette, KeyedMatchableColours(allowed), matching.rule);
        tables.keyedFilter = std::make_unique<BoxFilter>(palette, *tables.keyedMatcher, BoxFilter::Keyed{});
        tables.filters.keyed = tables.keyedFilter.get();
    }
}

// The view palette, the tables and the filters of a run, read and built
// before any input is touched.
void MakeTables(const ConversionSettings& settings, RunTables& tables, RunObserver& observer) {
    observer.ShowStatus("Creating view palette...");
    RgbPalette firstReading;
    WithFileInHand(settings.palettePath, [&] { LoadDarkForcesPalette(settings.palettePath, firstReading); });
    tables.viewPalette = CreateViewPalette(firstReading);

    Matching matching;
    matching.rule = {settings.matchMethod, settings.colourWeight};
    if (tables.choices.keepColours)
        MakeKeptColoursTables(settings, tables, matching, firstReading, observer);
    else
        MakeConversionTables(settings, tables, matching, firstReading, observer);
    MakeFilters(tables, matching);
}

// The run enters the directory and leaves the process there: a later run's
// relative palette and colormap paths are read from it. An archive run
// enters none.
void EnterDirectory(const ConversionSettings& settings) {
    if (settings.archivePath.empty()) ChangeCurrentDirectory(settings.directory);
}

void ConvertInputs(const ConversionSettings& settings, const RunInputs& inputs, const RunTables& tables,
                   RunObserver& observer) {
    const std::unique_ptr<RunOutputs> outputs = MakeRunOutputs(settings, inputs);

    observer.SetProgressPosition(0);
    observer.SetProgressStep(1);
    // The indicator's bound is 16 bits wide: n modulo 65536.
    observer.SetProgressRange(0, static_cast<std::uint16_t>(inputs.Count()));

    std::size_t refused = 0;
    for (std::size_t i = 0; i < inputs.Count(); ++i)
        if (!ConvertFile(inputs, *outputs, i, tables, observer)) ++refused;
    if (tables.keptColoursColormap) {
        const std::string path = ColormapOutputPath(settings);
        observer.ShowStatus("Writing " + path + "...");
        WithFileInHand(path, [&] { outputs->WriteColormap(*tables.keptColoursColormap); });
    }
    // A GOB takes its place only now, with every MAT in it.
    WithFileInHand(settings.outputPath, [&] { outputs->Finish(); });
    observer.OutputsPlaced();

    observer.SetProgressPosition(0);
    if (refused == 0)
        observer.ShowStatus("Done.");
    else
        observer.ShowStatus("Done. " + std::to_string(refused) + (refused == 1 ? " file" : " files") + " refused.");
}

// The files the run reads before its inputs, which no output may replace:
// the palette, the colormap or the light tables of --keep-colours, the
// archives they lie in, and an archive that is the source. Noted before the
// run enters its directory, from where their relative paths are read.
OutputGuard GuardOfSettings(const ConversionSettings& settings) {
    OutputGuard guard;
    GuardInput(guard, settings.palettePath);
    GuardInput(guard, settings.colormapPath);
    if (!settings.lightsPath.empty()) GuardInput(guard, settings.lightsPath);
    if (!settings.archivePath.empty()) guard.AddInput(settings.archivePath);
    return guard;
}

// Adds each BM file of a directory run (an archive run's lie in its
// archive) and refuses the run when an output would replace any input.
void RefuseRun(const ConversionSettings& settings, const RunInputs& inputs, OutputGuard& guard) {
    if (settings.archivePath.empty())
        for (std::size_t i = 0; i < inputs.Count(); ++i) guard.AddInput(inputs.PathOf(i));
    RefuseOutputsOverInputs(settings, inputs, guard);
}

}  // namespace

void RunConversion(const ConversionSettings& settings, RunObserver& observer) {
    OutputGuard guard = GuardOfSettings(settings);
    RunTables tables(settings);
    MakeTables(settings, tables, observer);
    EnterDirectory(settings);
    // A directory that cannot be entered leaves the current one, which is
    // then listed instead.
    const std::unique_ptr<RunInputs> inputs = settings.archivePath.empty()
                                                  ? ListDirectoryInputs(settings.directory, currentDirectory)
                                                  : ListArchiveInputs(settings.archivePath);
    RefuseRun(settings, *inputs, guard);
    ConvertInputs(settings, *inputs, tables, observer);
}

void RunConversion(const ConversionSettings& settings, const RunInputs& inputs, RunObserver& observer) {
    OutputGuard guard = GuardOfSettings(settings);
    RefuseRun(settings, inputs, guard);
    RunTables tables(settings);
    MakeTables(settings, tables, observer);
    EnterDirectory(settings);
    ConvertInputs(settings, inputs, tables, observer);
}
