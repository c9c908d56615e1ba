// The tables of a colormap made for a Dark Forces palette: light tables copied
// from a Dark Forces colormap or computed in linear light, the transparency
// table, the whole record, and that the computed bytes are the same on every
// platform.
#include "core/colormap_tables.h"
#include "formats/colormap.h"
#include "formats/dark_forces_colormap.h"
#include "formats/dark_forces_palette.h"
#include "tests/test_support.h"
#include "tools/sample_palettes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const MatchRule weighted{MatchMethod::weighted, 2.5};
const MatchRule oklab{MatchMethod::oklab, 2.5};

// Greys 0, 128, 188 and 255 at 0..3, every later colour white again. Light
// 32/63 of white is 0.508 in linear light, sRGB 188.8; scaling sRGB instead
// would give 129.5, nearer 128. The mean of black and white is 0.5, sRGB
// 187.5, where the sRGB mean 127.5 lies nearer 128.
RgbPalette Greys() {
    RgbPalette palette;
    palette.fill({255, 255, 255});
    palette[0] = {0, 0, 0};
    palette[1] = {128, 128, 128};
    palette[2] = {188, 188, 188};
    return palette;
}

TEST(ColormapTablesTest, CopiedLightsTakeTheNearestDarkForcesTableByIntensity) {
    auto darkForces = std::make_unique<CDarkForcesColormap>();
    for (int d = 0; d < 32; ++d)
        for (int c = 0; c < 256; ++c) darkForces->m_lightLevels[d][c] = static_cast<std::uint8_t>(d * 7 + c);
    auto colormap = std::make_unique<CColormap>();
    CopyDarkForcesLights(*darkForces, *colormap);
    for (int level = 0; level < 64; ++level) {
        // The d whose d/31 is nearest to level/63: |31 level - 63 d| least
        // (never a tie).
        int nearest = 0;
        for (int d = 1; d < 32; ++d)
            if (std::abs(31 * level - 63 * d) < std::abs(31 * level - 63 * nearest)) nearest = d;
        SCOPED_TRACE(level);
        ASSERT_EQ(std::memcmp(colormap->m_lightLevels[level], darkForces->m_lightLevels[nearest], 256), 0);
    }
    EXPECT_EQ(colormap->m_lightLevels[1][0], darkForces->m_lightLevels[0][0]);
    EXPECT_EQ(colormap->m_lightLevels[63][0], darkForces->m_lightLevels[31][0]);
}

TEST(ColormapTablesTest, ComputedLightsDarkenInLinearLight) {
    for (const MatchRule& rule : {weighted, oklab}) {
        SCOPED_TRACE(rule.method == MatchMethod::oklab ? "oklab" : "weighted");
        auto colormap = std::make_unique<CColormap>();
        ComputeLightLevels(Greys(), rule, *colormap);
        for (int c = 0; c < 256; ++c) {
            ASSERT_EQ(colormap->m_lightLevels[63][c], c);  // even the copies of white
            ASSERT_EQ(colormap->m_lightLevels[0][c], 0);
        }
        EXPECT_EQ(colormap->m_lightLevels[32][3], 2);
        EXPECT_EQ(colormap->m_lightLevels[32][200], 2);
        // Light 62/63 of white lies nearest to white: the lowest index of it.
        EXPECT_EQ(colormap->m_lightLevels[62][200], 3);
        EXPECT_EQ(colormap->m_lightLevels[62][0], 0);
    }
}

TEST(ColormapTablesTest, TransparencyTableMeansInLinearLight) {
    for (const MatchRule& rule : {weighted, oklab}) {
        SCOPED_TRACE(rule.method == MatchMethod::oklab ? "oklab" : "weighted");
        auto colormap = std::make_unique<CColormap>();
        ComputeTransparencyTable(Greys(), rule, *colormap);
        EXPECT_EQ(colormap->m_nTransparency, 1);
        EXPECT_EQ(colormap->m_transparencyTable[0][3], 2);
        EXPECT_EQ(colormap->m_transparencyTable[3][0], 2);
        // A colour with itself keeps its index; with a copy of itself it
        // gets the lowest index of that colour.
        EXPECT_EQ(colormap->m_transparencyTable[10][10], 10);
        EXPECT_EQ(colormap->m_transparencyTable[10][11], 3);
        EXPECT_EQ(colormap->m_transparencyTable[1][1], 1);
    }
}

TEST(ColormapTablesTest, TransparencyTableIsSymmetric) {
    auto colormap = std::make_unique<CColormap>();
    ComputeTransparencyTable(RandomPalette(19, 1), weighted, *colormap);
    for (int a = 0; a < 256; ++a) {
        ASSERT_EQ(colormap->m_transparencyTable[a][a], a);
        for (int b = 0; b < a; ++b) ASSERT_EQ(colormap->m_transparencyTable[a][b], colormap->m_transparencyTable[b][a]);
    }
}

TEST(ColormapTablesTest, MakeColormapHoldsThePaletteAndTheChosenTables) {
    const RgbPalette palette = RandomPalette(7, 1);
    auto darkForces = std::make_unique<CDarkForcesColormap>();
    for (int d = 0; d < 32; ++d) std::memset(darkForces->m_lightLevels[d], d, 256);

    ColormapRecipe copied;
    copied.lights = darkForces.get();
    copied.transparencyTable = false;
    const auto fromLights = MakeColormap(palette, copied);
    EXPECT_EQ(std::memcmp(fromLights->m_magic, "CMP ", 4), 0);
    EXPECT_EQ(fromLights->m_nVersion, 30);
    EXPECT_EQ(fromLights->m_nTransparency, 0);
    for (int c = 0; c < 256; ++c) {
        ASSERT_EQ(fromLights->m_palette[3 * c], palette[c].red);
        ASSERT_EQ(fromLights->m_palette[3 * c + 1], palette[c].green);
        ASSERT_EQ(fromLights->m_palette[3 * c + 2], palette[c].blue);
    }
    EXPECT_EQ(fromLights->m_lightLevels[63][5], 31);
    EXPECT_EQ(fromLights->m_lightLevels[40][5], (62 * 40 + 63) / 126);

    const auto computed = MakeColormap(palette, ColormapRecipe{});
    EXPECT_EQ(computed->m_nTransparency, 1);
    auto expected = std::make_unique<CColormap>();
    ComputeLightLevels(palette, weighted, *expected);
    ComputeTransparencyTable(palette, weighted, *expected);
    EXPECT_EQ(std::memcmp(computed->m_lightLevels, expected->m_lightLevels, sizeof expected->m_lightLevels), 0);
    EXPECT_EQ(std::memcmp(computed->m_transparencyTable, expected->m_transparencyTable,
                          sizeof expected->m_transparencyTable), 0);
}

// FNV-1a over bytes.
std::uint64_t Checksum(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t hash = 14695981039346656037u;
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211u;
    }
    return hash;
}

TEST(ColormapTablesTest, TablesAreTheSameOnEveryPlatform) {
    // The native and the Windows builds of this suite both check these
    // figures, for the sample set's palette as a conversion takes it.
    const Palette stored = MakeDarkForcesPalette();
    RgbPalette palette;
    for (int c = 0; c < 256; ++c)
        palette[c] = {ExpandSixBit(stored[c].r), ExpandSixBit(stored[c].g), ExpandSixBit(stored[c].b)};
    const struct {
        MatchRule rule;
        std::uint64_t lights, transparency;
    } cases[] = {{weighted, 0x1c5666605ec27bf5u, 0x3712d3aa00d545fdu},
                 {oklab, 0xfbb947824a33ac66u, 0x7e4dfb4edab97577u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule.method == MatchMethod::oklab ? "oklab" : "weighted");
        ColormapRecipe recipe;
        recipe.rule = c.rule;
        const auto colormap = MakeColormap(palette, recipe);
        const std::uint64_t palettes = Checksum(colormap->m_palette, sizeof colormap->m_palette);
        const std::uint64_t lights = Checksum(&colormap->m_lightLevels[0][0], sizeof colormap->m_lightLevels);
        const std::uint64_t transparency =
            Checksum(&colormap->m_transparencyTable[0][0], sizeof colormap->m_transparencyTable);
        EXPECT_EQ(palettes, 0x064d2e5a5740c901u) << std::hex << palettes;
        EXPECT_EQ(lights, c.lights) << std::hex << lights;
        EXPECT_EQ(transparency, c.transparency) << std::hex << transparency;
    }
}

}  // namespace
