#include "view/sheet_conversion.h"

#include "cmdline/colour_options.h"
#include "core/conversion_table.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"

#include <memory>

void AddSheetConversionOptions(CLI::App& app, ConversionSettings& settings) {
    app.add_option("-w,--weight", settings.colourWeight,
                   "convert with this weight of red in the colour distance instead of reading the MAT files")
        ->capture_default_str();
    app.add_option_function<std::string>(
           "--match",
           [&settings](const std::string& name) { settings.matchMethod = *MatchMethodNamed(name); },
           "convert with this match instead of reading the MAT files: weighted (the weighted RGB "
           "distance of --weight) or oklab (the distance in the perceptual OKLab space)")
        ->check(CLI::IsMember({"weighted", "oklab"}))
        ->type_name("METHOD");
    app.add_flag("--avoid-fullbright", settings.avoidFullbright,
                 "convert without the colours that all of the colormap's light levels leave unchanged, "
                 "instead of reading the MAT files");
}

bool GivesConversionOptions(const CLI::App& app) {
    return app.count("--weight") + app.count("--match") + app.count("--avoid-fullbright") > 0;
}

RgbPalette ConvertedColours(const ConversionSettings& settings) {
    RgbPalette darkForces;
    LoadDarkForcesPalette(settings.palettePath, darkForces);
    const auto colormap = std::make_unique<CColormap>();
    LoadColormap(settings.colormapPath, *colormap);
    const ConversionTable table = BuildRunTable(darkForces, *colormap, settings);
    const RgbPalette jediKnight = PaletteFromBytes(colormap->m_palette);
    RgbPalette converted;
    for (int p = 0; p < 256; ++p) converted[p] = jediKnight[table[p] & 0xFF];
    return converted;
}
