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
    AddMatchOptions(app, settings);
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
