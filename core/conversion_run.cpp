#include "core/conversion_run.h"

#include "core/box_filter.h"
#include "core/colour_matcher.h"
#include "core/colour_matching.h"
#include "core/conversion_table.h"
#include "core/fullbright.h"
#include "core/preview.h"
#include "core/run_observer.h"
#include "core/solid_colour.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "formats/mat_texture_extras.h"
#include "io/directory.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool AddsToTextures(const ConversionSettings& settings) {
    return settings.mipFilter == MipFilter::box || settings.solidColour;
}

// The box-filtered levels and the solid colour of each picture, as the settings ask.
std::vector<MatTextureExtras> ExtrasOf(const CBmImage& image, const ConversionSettings& settings,
                                       const BoxFilter& filter) {
    std::vector<MatTextureExtras> extras(image.m_cells.size());
    for (std::size_t k = 0; k < extras.size(); ++k) {
        const CImageCell& cell = *image.m_cells[k];
        if (settings.solidColour) extras[k].solidColour = SolidColour(cell, filter);
        if (settings.mipFilter == MipFilter::box) extras[k].reducedLevels = filter.ReducedLevels(cell, settings.mipmapCount);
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

void ConvertFile(const ConversionSettings& settings, const std::string& name,
                 const ViewPalette& viewPalette, const ConversionTable& table,
                 const BoxFilter* filter, RunObserver& observer) {
    auto image = std::make_unique<CBmImage>();
    const std::string inputPath = settings.directory + name;
    observer.ShowStatus("Loading " + inputPath + "...");
    image->Load(inputPath);
    const std::string outputPath = MakeOutputName(inputPath, "bm", "mat");
    if (observer.ShowsPreview()) DrawPreview(*image, viewPalette, observer);
    if (settings.convertColours) {
        observer.ShowStatus("Converting Color Information...");
        RemapColours(*image, table);
    }
    observer.ShowStatus("Writing " + outputPath + "...");
    if (filter != nullptr)
        image->WriteMat(outputPath, settings.mipmapCount, ExtrasOf(*image, settings, *filter));
    else
        image->WriteMat(outputPath, settings.mipmapCount);
    image.reset();
    observer.StepProgress();
}

}  // namespace

std::string MakeOutputName(const std::string& inputPath, const std::string& oldExtension,
                           const std::string& newExtension) {
    std::string output = inputPath;
    const std::size_t blanked = std::min(oldExtension.size(), output.size());
    output.replace(output.size() - blanked, blanked, blanked, ' ');
    while (!output.empty() && IsTrailingSpace(output.back())) output.pop_back();
    return output + newExtension;
}

void RunConversion(const ConversionSettings& settings, RunObserver& observer) {
    observer.ShowStatus("Creating view palette...");
    const ViewPalette viewPalette = CreateViewPalette(settings.palettePath);

    Matching matching;
    matching.rule = {settings.matchMethod, settings.colourWeight};
    observer.ShowStatus("Loading Colormap " + settings.colormapPath + "...");
    // About 81 KB: kept off the stack, and gone once the table is built.
    auto colormap = std::make_unique<CColormap>();
    LoadColormap(settings.colormapPath, *colormap);
    matching.jediKnight = PaletteFromBytes(colormap->m_palette);
    matching.allowed = MatchableColours(*colormap, settings.avoidFullbright);

    observer.ShowStatus("Loading Dark Forces Palette " + settings.palettePath + "...");
    LoadDarkForcesPalette(settings.palettePath, matching.darkForces);

    observer.ShowStatus("Creating Conversion Table (may take a minute)...");
    const ConversionTable table = BuildRunTable(matching.darkForces, *colormap, settings);
    colormap.reset();

    // Box levels and solid colours are matched in the palette the pixels are
    // in when they are written: Jedi Knight's, or with the conversion off Dark
    // Forces', all of whose colours may be chosen.
    std::unique_ptr<ColourMatcher> textureMatcher;
    std::unique_ptr<BoxFilter> filter;
    if (AddsToTextures(settings)) {
        const RgbPalette& palette = settings.convertColours ? matching.jediKnight : matching.darkForces;
        textureMatcher = std::make_unique<ColourMatcher>(
            palette, settings.convertColours ? matching.allowed : ColourSet().set(), matching.rule);
        filter = std::make_unique<BoxFilter>(palette, *textureMatcher);
    }

    // The run enters the directory and leaves the process there: a later run's
    // relative palette and colormap paths are read from it. A directory that
    // cannot be entered leaves the current one, which is then listed instead.
    ChangeCurrentDirectory(settings.directory);
    const std::vector<std::string> names = ListBmFiles(currentDirectory);

    observer.SetProgressPosition(0);
    observer.SetProgressStep(1);
    // The indicator's bound is 16 bits wide: n modulo 65536.
    observer.SetProgressRange(0, static_cast<std::uint16_t>(names.size()));

    for (const std::string& name : names)
        ConvertFile(settings, name, viewPalette, table, filter.get(), observer);

    observer.SetProgressPosition(0);
    observer.ShowStatus("Done.");
}
