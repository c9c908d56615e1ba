/*
 * Chooses how a run's 256 entries are matched. The weighted method with every colour allowed goes
 * to the plain search of core/colour_matching.h; OKLab or full-bright avoidance needs a
 * ColourMatcher built over the matchable set. Both functions take the Jedi Knight palette from the
 * colormap, and the keyed one also bars index 0.
 */
#include "core/conversion_table.h"

#include "core/colour_matcher.h"
#include "core/colour_matching.h"
#include "core/fullbright.h"
#include "formats/colormap.h"

ConversionTable BuildRunTable(const RgbPalette& darkForces, const CColormap& colormap,
                              const ConversionSettings& settings) {
    const RgbPalette jediKnight = PaletteFromBytes(colormap.m_palette);
    if (settings.matchMethod == MatchMethod::weighted && !settings.avoidFullbright)
        return BuildConversionTable(darkForces, jediKnight, settings.colourWeight);
    const ColourMatcher matcher(jediKnight, MatchableColours(colormap, settings.avoidFullbright),
                                {settings.matchMethod, settings.colourWeight});
    return BuildMatchedTable(darkForces, matcher);
}

ConversionTable BuildKeyedRunTable(const RgbPalette& darkForces, const CColormap& colormap,
                                   const ConversionSettings& settings) {
    const RgbPalette jediKnight = PaletteFromBytes(colormap.m_palette);
    if (settings.matchMethod == MatchMethod::weighted && !settings.avoidFullbright)
        return BuildKeyedConversionTable(darkForces, jediKnight, settings.colourWeight);
    const ColourSet allowed = KeyedMatchableColours(MatchableColours(colormap, settings.avoidFullbright));
    const ColourMatcher matcher(jediKnight, allowed, {settings.matchMethod, settings.colourWeight});
    ConversionTable table = BuildMatchedTable(darkForces, matcher);
    // With 0 barred from the matcher, Dark Forces colour 0 was matched to some other index; this
    // restores the key.
    table[0] = 0;
    return table;
}
