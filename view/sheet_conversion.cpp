#include "view/sheet_conversion.h"

#include "cmdline/colour_options.h"
#include "cmdline/decimal_number.h"
#include "core/conversion_table.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"

#include <memory>
#include <sstream>

void AddSheetConversionOptions(CLI::App& app, ConversionSettings& settings) {
    // Read by the converter's own rule for --weight (decimal, finite), not by
    // the parser's, which takes "0x10", " 2.5" and "inf".
    std::ostringstream defaultWeight;
    defaultWeight << settings.colourWeight;
    app.add_option_function<std::string>(
           "-w,--weight",
           [&settings](const std::string& text) { settings.colourWeight = DecimalNumberOption("--weight", text); },
           "convert with this weight of red in the colour distance instead of reading the MAT files")
        ->type_name("W")
        ->default_str(defaultWeight.str());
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

ConversionTable SheetConversionTable(const ConversionSettings& settings) {
    RgbPalette darkForces;
    LoadDarkForcesPalette(settings.palettePath, darkForces);
    const auto colormap = std::make_unique<CColormap>();
    LoadColormap(settings.colormapPath, *colormap);
    return BuildRunTable(darkForces, *colormap, settings);
}

MatLevel ConvertedLevel(const CImageCell& cell, const ConversionTable& table) {
    MatLevel level;
    const std::int32_t w = cell.m_nWidth, h = cell.m_nHeight;
    if (w <= 0 || h <= 0 || !cell.m_pPixels) return level;
    level.m_nWidth = w;
    level.m_nHeight = h;
    level.m_pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            level.m_pixels.push_back(
                static_cast<std::uint8_t>(table[cell.m_pPixels[static_cast<std::size_t>(h) * (x + 1) - y - 1]] & 0xFF));
    return level;
}
