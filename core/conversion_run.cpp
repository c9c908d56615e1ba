#include "core/conversion_run.h"

#include "core/box_filter.h"
#include "core/colour_matcher.h"
#include "core/colour_matching.h"
#include "core/conversion_table.h"
#include "core/fullbright.h"
#include "core/material_limits.h"
#include "core/preview.h"
#include "core/run_inputs.h"
#include "core/run_observer.h"
#include "core/run_outputs.h"
#include "core/solid_colour.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "formats/mat_texture_extras.h"
#include "io/directory.h"

#include <memory>
#include <vector>

namespace {

bool AddsToTextures(const ConversionSettings& settings) {
    return settings.mipFilter == MipFilter::box || settings.solidColour;
}

// Whether a picture's colour 0 is its key: see-through, and asked to stay so.
bool IsKeyed(const CImageCell& cell, const ConversionSettings& settings) {
    return settings.transparency && IsTransparent(cell);
}

// The box filters of a run: one for every picture, and one that keeps the
// key of see-through pictures (with --transparency and --mip-filter box).
struct TextureFilters {
    const BoxFilter* plain = nullptr;
    const BoxFilter* keyed = nullptr;
};

// What each picture's texture carries beyond its pixels, as the settings ask:
// the solid colour, box-filtered levels, the colour key. A keyed picture's
// levels come from the keyed filter, so that no mean of its key and its
// other colours appears in them, and no other colour becomes the key.
std::vector<MatTextureExtras> ExtrasOf(const CBmImage& image, const ConversionSettings& settings,
                                       const TextureFilters& filters) {
    std::vector<MatTextureExtras> extras(image.m_cells.size());
    for (std::size_t k = 0; k < extras.size(); ++k) {
        const CImageCell& cell = *image.m_cells[k];
        extras[k].colourKeyed = IsKeyed(cell, settings);
        if (filters.plain == nullptr) continue;
        if (settings.solidColour) extras[k].solidColour = SolidColour(cell, *filters.plain);
        if (settings.mipFilter == MipFilter::box) {
            const BoxFilter& filter = extras[k].colourKeyed ? *filters.keyed : *filters.plain;
            extras[k].reducedLevels = filter.ReducedLevels(cell, settings.mipmapCount);
        }
    }
    return extras;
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
    ViewPalette viewPalette{};
    ConversionTable table{};
    ConversionTable keyedTable{};  // for see-through pictures, with --transparency
    TextureFilters filters;
};

void ConvertFile(const ConversionSettings& settings, const RunInputs& inputs, RunOutputs& outputs,
                 std::size_t index, const RunTables& tables, RunObserver& observer) {
    auto image = std::make_unique<CBmImage>();
    const std::string inputPath = inputs.PathOf(index);
    observer.ShowStatus("Loading " + inputPath + "...");
    inputs.Load(index, *image);
    const std::string outputPath = outputs.PathFor(index);
    for (const std::string& warning : MaterialLimitWarnings(*image, settings.mipmapCount))
        observer.ShowWarning(inputPath, warning);
    if (observer.ShowsPreview()) DrawPreview(*image, tables.viewPalette, observer);
    if (settings.convertColours) {
        observer.ShowStatus("Converting Color Information...");
        if (settings.transparency)
            RemapColours(*image, tables.table, tables.keyedTable);
        else
            RemapColours(*image, tables.table);
    }
    observer.ShowStatus("Writing " + outputPath + "...");
    outputs.Write(index, *image, ExtrasOf(*image, settings, tables.filters));
    image.reset();
    observer.StepProgress();
}

std::unique_ptr<RunInputs> ListInputs(const ConversionSettings& settings) {
    if (!settings.archivePath.empty()) return ListArchiveInputs(settings.archivePath);
    // The run enters the directory and leaves the process there: a later run's
    // relative palette and colormap paths are read from it. A directory that
    // cannot be entered leaves the current one, which is then listed instead.
    ChangeCurrentDirectory(settings.directory);
    return ListDirectoryInputs(settings.directory, currentDirectory);
}

}  // namespace

void RunConversion(const ConversionSettings& settings, RunObserver& observer) {
    RunTables tables;
    observer.ShowStatus("Creating view palette...");
    tables.viewPalette = CreateViewPalette(settings.palettePath);

    Matching matching;
    matching.rule = {settings.matchMethod, settings.colourWeight};
    observer.ShowStatus("Loading Colormap " + settings.colormapPath + "...");
    // About 81 KB: kept off the stack, and gone once the table is built.
    auto colormap = std::make_unique<CColormap>();
    LoadColormap(settings.colormapPath, *colormap);
    for (const std::string& warning : ColormapLimitWarnings(*colormap))
        observer.ShowWarning(settings.colormapPath, warning);
    matching.jediKnight = PaletteFromBytes(colormap->m_palette);
    matching.allowed = MatchableColours(*colormap, settings.avoidFullbright);

    observer.ShowStatus("Loading Dark Forces Palette " + settings.palettePath + "...");
    LoadDarkForcesPalette(settings.palettePath, matching.darkForces);

    observer.ShowStatus("Creating Conversion Table (may take a minute)...");
    tables.table = BuildRunTable(matching.darkForces, *colormap, settings);
    if (settings.transparency && settings.convertColours)
        tables.keyedTable = BuildKeyedRunTable(matching.darkForces, *colormap, settings);
    colormap.reset();

    // Box levels and solid colours are matched in the palette the pixels are
    // in when they are written: Jedi Knight's, or with the conversion off Dark
    // Forces', all of whose colours may be chosen.
    // A see-through picture's levels choose among the same colours but its key.
    std::unique_ptr<ColourMatcher> textureMatcher, keyedMatcher;
    std::unique_ptr<BoxFilter> filter, keyedFilter;
    if (AddsToTextures(settings)) {
        const RgbPalette& palette = settings.convertColours ? matching.jediKnight : matching.darkForces;
        const ColourSet allowed = settings.convertColours ? matching.allowed : ColourSet().set();
        textureMatcher = std::make_unique<ColourMatcher>(palette, allowed, matching.rule);
        filter = std::make_unique<BoxFilter>(palette, *textureMatcher);
        tables.filters.plain = filter.get();
        if (settings.transparency && settings.mipFilter == MipFilter::box) {
            keyedMatcher = std::make_unique<ColourMatcher>(palette, KeyedMatchableColours(allowed), matching.rule);
            keyedFilter = std::make_unique<BoxFilter>(palette, *keyedMatcher, BoxFilter::Keyed{});
            tables.filters.keyed = keyedFilter.get();
        }
    }

    const std::unique_ptr<RunInputs> inputs = ListInputs(settings);
    const std::unique_ptr<RunOutputs> outputs = MakeRunOutputs(settings, *inputs);

    observer.SetProgressPosition(0);
    observer.SetProgressStep(1);
    // The indicator's bound is 16 bits wide: n modulo 65536.
    observer.SetProgressRange(0, static_cast<std::uint16_t>(inputs->Count()));

    for (std::size_t i = 0; i < inputs->Count(); ++i) ConvertFile(settings, *inputs, *outputs, i, tables, observer);
    // A GOB takes its place only now, with every MAT in it.
    outputs->Finish();

    observer.SetProgressPosition(0);
    observer.ShowStatus("Done.");
}
