#include "core/colormap_tables.h"

#include "core/oklab.h"
#include "formats/colormap.h"
#include "formats/dark_forces_colormap.h"

namespace {

constexpr int lightLevelCount = 64;
constexpr int fullLight = lightLevelCount - 1;

ColourMatcher MatcherOverAll(const RgbPalette& palette, const MatchRule& rule) {
    return ColourMatcher(palette, ColourSet().set(), rule);
}

}  // namespace

void CopyDarkForcesLights(const CDarkForcesColormap& darkForces, CColormap& colormap) {
    for (int level = 0; level < lightLevelCount; ++level) {
        const int source = (62 * level + 63) / 126;
        for (int c = 0; c < 256; ++c) colormap.m_lightLevels[level][c] = darkForces.m_lightLevels[source][c];
    }
}

void ComputeLightLevels(const RgbPalette& palette, const MatchRule& rule, CColormap& colormap) {
    const ColourMatcher matcher = MatcherOverAll(palette, rule);
    for (int c = 0; c < 256; ++c) colormap.m_lightLevels[fullLight][c] = static_cast<std::uint8_t>(c);
    for (int level = 0; level < fullLight; ++level) {
        const double light = level / 63.0;
        for (int c = 0; c < 256; ++c) {
            const LinearRgb colour = LinearOf(palette[c]);
            colormap.m_lightLevels[level][c] =
                matcher.NearestToLinear({colour.red * light, colour.green * light, colour.blue * light});
        }
    }
}

void ComputeTransparencyTable(const RgbPalette& palette, const MatchRule& rule, CColormap& colormap) {
    const ColourMatcher matcher = MatcherOverAll(palette, rule);
    for (int a = 0; a < 256; ++a) {
        colormap.m_transparencyTable[a][a] = static_cast<std::uint8_t>(a);
        const LinearRgb x = LinearOf(palette[a]);
        for (int b = a + 1; b < 256; ++b) {
            const LinearRgb y = LinearOf(palette[b]);
            const std::uint8_t mean = matcher.NearestToLinear(
                {(x.red + y.red) * 0.5, (x.green + y.green) * 0.5, (x.blue + y.blue) * 0.5});
            colormap.m_transparencyTable[a][b] = mean;
            colormap.m_transparencyTable[b][a] = mean;
        }
    }
    colormap.m_nTransparency = 1;
}

std::unique_ptr<CColormap> MakeColormap(const RgbPalette& darkForces, const ColormapRecipe& recipe) {
    auto colormap = std::make_unique<CColormap>();
    const char magic[4] = {'C', 'M', 'P', ' '};
    for (int i = 0; i < 4; ++i) colormap->m_magic[i] = static_cast<std::uint8_t>(magic[i]);
    colormap->m_nVersion = 30;
    for (int c = 0; c < 256; ++c) {
        colormap->m_palette[3 * c] = darkForces[c].red;
        colormap->m_palette[3 * c + 1] = darkForces[c].green;
        colormap->m_palette[3 * c + 2] = darkForces[c].blue;
    }
    if (recipe.lights != nullptr)
        CopyDarkForcesLights(*recipe.lights, *colormap);
    else
        ComputeLightLevels(darkForces, recipe.rule, *colormap);
    if (recipe.transparencyTable) ComputeTransparencyTable(darkForces, recipe.rule, *colormap);
    return colormap;
}
