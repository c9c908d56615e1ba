#include "core/colormap_tables.h"

#include "core/oklab.h"
#include "formats/colormap.h"
#include "formats/dark_forces_colormap.h"

#include <algorithm>
#include <bitset>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int lightLevelCount = 64;
constexpr int fullLight = lightLevelCount - 1;

ColourMatcher MatcherOverAll(const RgbPalette& palette, const MatchRule& rule) {
    return ColourMatcher(palette, ColourSet().set(), rule);
}

// Runs row(r) for r in 0..rows-1, the rows dealt in turn to `workers`
// threads (0: one per hardware thread). Every entry of a table depends on
// its colours only, so the tables are the same however the rows are shared.
template <class Row>
void ForEachRow(int rows, int workers, const Row& row) {
    if (workers <= 0) workers = static_cast<int>(std::thread::hardware_concurrency());
    workers = std::max(1, std::min(workers, rows));
    const auto share = [&](int first) {
        for (int r = first; r < rows; r += workers) row(r);
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    for (int w = 1; w < workers; ++w) {
        try {
            threads.emplace_back(share, w);
        } catch (const std::system_error&) {
            share(w);  // no thread to be had: this one does that share too
        }
    }
    share(0);
    for (std::thread& thread : threads) thread.join();
}

// A Dark Forces palette holds few distinct component values (64 at most
// from its 6 bits), so each mean or darkened component is taken back to
// sRGB once per pair of values, not once per colour: the distinct values,
// and for each component byte its place among them.
struct ComponentValues {
    explicit ComponentValues(const RgbPalette& palette) {
        std::bitset<256> present;
        for (const RgbColour& colour : palette) present.set(colour.red).set(colour.green).set(colour.blue);
        for (int v = 0; v < 256; ++v)
            if (present.test(static_cast<std::size_t>(v))) {
                slot[v] = static_cast<int>(linear.size());
                linear.push_back(LinearComponents()[static_cast<std::size_t>(v)]);
            }
    }
    int Count() const { return static_cast<int>(linear.size()); }

    std::vector<double> linear;  // the linear value of each distinct byte
    int slot[256] = {};
};

LinearRgb Srgb(const std::vector<double>& srgbOfSlot, const ComponentValues& values, RgbColour colour) {
    return {srgbOfSlot[static_cast<std::size_t>(values.slot[colour.red])],
            srgbOfSlot[static_cast<std::size_t>(values.slot[colour.green])],
            srgbOfSlot[static_cast<std::size_t>(values.slot[colour.blue])]};
}

}  // namespace

void CopyDarkForcesLights(const CDarkForcesColormap& darkForces, CColormap& colormap) {
    for (int level = 0; level < lightLevelCount; ++level) {
        const int source = (62 * level + 63) / 126;
        for (int c = 0; c < 256; ++c) colormap.m_lightLevels[level][c] = darkForces.m_lightLevels[source][c];
    }
}

void ComputeLightLevels(const RgbPalette& palette, const MatchRule& rule, CColormap& colormap, int workers) {
    const ColourMatcher matcher = MatcherOverAll(palette, rule);
    const ComponentValues values(palette);
    for (int c = 0; c < 256; ++c) colormap.m_lightLevels[fullLight][c] = static_cast<std::uint8_t>(c);
    ForEachRow(fullLight, workers, [&](int level) {
        const double light = level / 63.0;
        std::vector<double> srgb(values.linear.size());
        for (std::size_t k = 0; k < srgb.size(); ++k) srgb[k] = SrgbFromLinear(values.linear[k] * light);
        for (int c = 0; c < 256; ++c) {
            const LinearRgb colour = LinearOf(palette[c]);
            colormap.m_lightLevels[level][c] = matcher.NearestToLinear(
                {colour.red * light, colour.green * light, colour.blue * light}, Srgb(srgb, values, palette[c]));
        }
    });
}

void ComputeTransparencyTable(const RgbPalette& palette, const MatchRule& rule, CColormap& colormap, int workers) {
    const ColourMatcher matcher = MatcherOverAll(palette, rule);
    const ComponentValues values(palette);
    // The mean of two component values in sRGB, for every pair of slots.
    const std::size_t count = values.linear.size();
    std::vector<std::vector<double>> meanSrgb(count, std::vector<double>(count));
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i; j < count; ++j)
            meanSrgb[i][j] = meanSrgb[j][i] = SrgbFromLinear((values.linear[i] + values.linear[j]) * 0.5);
    const auto meanSrgbOf = [&](std::uint8_t x, std::uint8_t y) {
        return meanSrgb[static_cast<std::size_t>(values.slot[x])][static_cast<std::size_t>(values.slot[y])];
    };
    // Row a makes the entries (a, b) above the diagonal and their mirrors.
    ForEachRow(256, workers, [&](int a) {
        colormap.m_transparencyTable[a][a] = static_cast<std::uint8_t>(a);
        const RgbColour first = palette[a];
        const LinearRgb x = LinearOf(first);
        for (int b = a + 1; b < 256; ++b) {
            const RgbColour second = palette[b];
            const LinearRgb y = LinearOf(second);
            const std::uint8_t mean = matcher.NearestToLinear(
                {(x.red + y.red) * 0.5, (x.green + y.green) * 0.5, (x.blue + y.blue) * 0.5},
                {meanSrgbOf(first.red, second.red), meanSrgbOf(first.green, second.green),
                 meanSrgbOf(first.blue, second.blue)});
            colormap.m_transparencyTable[a][b] = mean;
            colormap.m_transparencyTable[b][a] = mean;
        }
    });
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
        ComputeLightLevels(darkForces, recipe.rule, *colormap, recipe.workers);
    if (recipe.transparencyTable) ComputeTransparencyTable(darkForces, recipe.rule, *colormap, recipe.workers);
    return colormap;
}
