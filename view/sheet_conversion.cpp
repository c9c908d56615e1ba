/*
 * Turns the settings' palette and colormap into conversion tables, then passes a cell's pixels
 * through one of them to get the level that a conversion would give. SheetConversionTables has to
 * run first; ConvertedLevel only reads its result, so one SheetConversion serves any number of
 * cells. The option lines are a separate static table, built on first use.
 */
#include "view/sheet_conversion.h"

#include "cmdline/shared_options.h"
#include "core/conversion_table.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"

#include <memory>

const std::vector<OptionLine>& SheetConversionLines() {
    static const std::vector<OptionLine> table = {
        {weightOption,
         "convert with this weight of red in the colour distance instead of reading the MAT files, a "
         "decimal number as for a conversion (default: 2.5)"},
        {matchOption,
         "convert with this match instead of reading the MAT files: weighted (the weighted RGB distance "
         "of --weight) or oklab (the distance in the perceptual OKLab space) (default: weighted)"},
        {avoidFullbrightOption,
         "convert without the colours that all of the colormap's light levels leave unchanged, instead "
         "of reading the MAT files"},
    };
    return table;
}

SheetConversion SheetConversionTables(const ConversionSettings& settings) {
    RgbPalette darkForces;
    LoadDarkForcesPalette(settings.palettePath, darkForces);
    const auto colormap = std::make_unique<CColormap>();
    LoadColormap(settings.colormapPath, *colormap);
    SheetConversion conversion;
    conversion.table = BuildRunTable(darkForces, *colormap, settings);
    conversion.keyTransparent = settings.transparency;
    // Otherwise the keyed table stays zero-filled, and ConvertedLevel does not select it because
    // it tests keyTransparent first.
    if (settings.transparency) conversion.keyedTable = BuildKeyedRunTable(darkForces, *colormap, settings);
    return conversion;
}

MatLevel ConvertedLevel(const CImageCell& cell, const SheetConversion& conversion) {
    const ConversionTable& table =
        conversion.keyTransparent && IsTransparent(cell) ? conversion.keyedTable : conversion.table;
    MatLevel level;
    const std::int32_t w = cell.m_nWidth, h = cell.m_nHeight;
    // A cell without pixels gives the default level, before any size is set or memory reserved.
    if (w <= 0 || h <= 0 || !cell.m_pPixels) return level;
    level.m_nWidth = w;
    level.m_nHeight = h;
    level.m_pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Rows must be the outer loop, since push_back fixes the output order while the source runs in
    // columns from the bottom. With w = 2 and h = 3, the top row reads bytes 2 and 5, the next 1
    // and 4.
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            level.m_pixels.push_back(
                static_cast<std::uint8_t>(table[cell.m_pPixels[static_cast<std::size_t>(h) * (x + 1) - y - 1]] & 0xFF));
    return level;
}
