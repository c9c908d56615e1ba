// The matcher of the colour-quality options: the weighted match restricted
// to allowed colours, the OKLab match against a brute force of its own, the
// full-bright colours of a colormap, and the keyed colours and table of
// see-through pictures.
#include "core/colour_matcher.h"
#include "core/colour_matching.h"
#include "core/conversion_table.h"
#include "core/fullbright.h"
#include "formats/colormap.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

RgbColour Rgb(int red, int green, int blue) {
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
}

ColourSet All() { return ColourSet().set(); }

// OKLab as its author defines it, on the platform's own pow and cbrt.
struct Lab {
    double L, a, b;
};
Lab ReferenceOkLab(RgbColour colour) {
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(colour.red), g = linear(colour.green), b = linear(colour.blue);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

// Every allowed candidate in turn; the first at the smallest distance.
int BruteForceOkLab(const RgbPalette& palette, const ColourSet& allowed, RgbColour source) {
    const Lab s = ReferenceOkLab(source);
    int result = -1;
    double best = 0;
    for (int j = 0; j < 256; ++j) {
        if (!allowed.test(static_cast<std::size_t>(j))) continue;
        const Lab c = ReferenceOkLab(palette[j]);
        const double d = (c.L - s.L) * (c.L - s.L) + (c.a - s.a) * (c.a - s.a) + (c.b - s.b) * (c.b - s.b);
        if (result < 0 || d < best) {
            best = d;
            result = j;
        }
    }
    return result;
}

TEST(ColourMatcherTest, WeightedWithEveryColourAllowedIsTheConversionTable) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        const RgbPalette darkForces = RandomPalette(seed, seed == 2 ? 17 : 1);
        const RgbPalette jediKnight = RandomPalette(seed + 10, seed == 2 ? 17 : 1);
        for (const double weight : {2.5, 1.0, 0.0, -1.5, 1e-9, 7.77, notANumber}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", weight " + std::to_string(weight));
            const ColourMatcher matcher(jediKnight, All(), {MatchMethod::weighted, weight});
            EXPECT_EQ(BuildMatchedTable(darkForces, matcher), BuildConversionTable(darkForces, jediKnight, weight));
        }
    }
}

TEST(ColourMatcherTest, OkLabChoosesWhatABruteForceChooses) {
    struct Case {
        const char* what;
        RgbPalette darkForces, jediKnight;
    };
    RgbPalette ramps;  // dark, middle and light shades of a few hues, where weighted RGB misjudges most
    for (int i = 0; i < 256; ++i) ramps[i] = Rgb((i % 8) * 36, (i / 8 % 4) * 20 + (i % 3) * 60, (i / 32) * 36);
    const Case cases[] = {
        {"fine palettes", RandomPalette(5, 1), RandomPalette(6, 1)},
        {"coarse palettes, many colours twice", RandomPalette(7, 51), RandomPalette(8, 51)},
        {"dark and saturated colours", RandomPalette(9, 1), ramps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ColourMatcher matcher(c.jediKnight, All(), {MatchMethod::oklab, 2.5});
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(matcher.Nearest(c.darkForces[i]), BruteForceOkLab(c.jediKnight, All(), c.darkForces[i]))
                << "colour " << i;
    }
}

TEST(ColourMatcherTest, OkLabKeepsLightnessWhereWeightedRgbGivesItUp) {
    // Dark blue (0, 0, 81): the weighted distance counts a red of 16 as 40,
    // more than the 39 of a blue half as bright, (0, 0, 42); in OKLab the
    // slightly purple (16, 0, 81) is nearly the same colour (0.03 against 0.08).
    RgbPalette palette;
    palette.fill(Rgb(255, 255, 255));
    palette[1] = Rgb(0, 0, 42);
    palette[2] = Rgb(16, 0, 81);
    const RgbColour darkBlue = Rgb(0, 0, 81);
    EXPECT_EQ(ColourMatcher(palette, All(), {MatchMethod::weighted, 2.5}).Nearest(darkBlue), 1);
    EXPECT_EQ(ColourMatcher(palette, All(), {MatchMethod::oklab, 2.5}).Nearest(darkBlue), 2);
}

TEST(ColourMatcherTest, TiesGoToTheLowestAllowedIndex) {
    RgbPalette palette;
    palette.fill(Rgb(255, 255, 255));
    palette[40] = palette[9] = palette[200] = Rgb(100, 50, 25);
    const RgbColour source = Rgb(101, 50, 25);
    for (const MatchMethod method : {MatchMethod::weighted, MatchMethod::oklab}) {
        SCOPED_TRACE(method == MatchMethod::oklab ? "oklab" : "weighted");
        EXPECT_EQ(ColourMatcher(palette, All(), {method, 2.5}).Nearest(source), 9);
        ColourSet allowed = All();
        allowed.reset(9);
        EXPECT_EQ(ColourMatcher(palette, allowed, {method, 2.5}).Nearest(source), 40);
        allowed.reset(40);
        allowed.reset(200);
        EXPECT_EQ(ColourMatcher(palette, allowed, {method, 2.5}).Nearest(source), 0);  // white, the first allowed
    }
}

TEST(ColourMatcherTest, LeftOutColoursAreNeverChosen) {
    const RgbPalette darkForces = RandomPalette(11, 1), jediKnight = RandomPalette(12, 1);
    ColourSet allowed;
    for (int j = 0; j < 256; j += 3) allowed.set(static_cast<std::size_t>(j));
    for (const MatchMethod method : {MatchMethod::weighted, MatchMethod::oklab}) {
        const ColourMatcher matcher(jediKnight, allowed, {method, 2.5});
        for (int i = 0; i < 256; ++i) {
            const int chosen = matcher.Nearest(darkForces[i]);
            ASSERT_TRUE(allowed.test(static_cast<std::size_t>(chosen))) << i;
            if (method == MatchMethod::oklab) {
                ASSERT_EQ(chosen, BruteForceOkLab(jediKnight, allowed, darkForces[i]));
            }
        }
    }
}

TEST(ColourMatcherTest, ALinearColourIsMatchedAsItsSrgbColour) {
    // A colour given in linear light is the 8-bit colour it came from, up to
    // rounding; on palettes without near ties both give the same index.
    const RgbPalette sources = RandomPalette(13, 1), targets = RandomPalette(14, 1);
    for (const MatchMethod method : {MatchMethod::weighted, MatchMethod::oklab}) {
        const ColourMatcher matcher(targets, All(), {method, 2.5});
        for (const RgbColour colour : sources)
            ASSERT_EQ(matcher.NearestToLinear(LinearOf(colour)), matcher.Nearest(colour));
    }
}

// The first allowed colour at the smallest distance to a linear colour, over
// every candidate in index order: the weighted distance of its sRGB values,
// or the OKLab distance.
int BruteForceToLinear(const RgbPalette& palette, const std::vector<OkLab>& labs, const ColourSet& allowed,
                       MatchMethod method, double weight, const LinearRgb& source) {
    const double w = weight, h = (weight + 1) * 0.5;
    const double r = SrgbFromLinear(source.red) * w, g = SrgbFromLinear(source.green) * h,
                 b = SrgbFromLinear(source.blue);
    const OkLab lab = OkLabFromLinear(source);
    int result = -1;
    double best = 0;
    for (int j = 0; j < 256; ++j) {
        if (!allowed.test(static_cast<std::size_t>(j))) continue;
        double d;
        if (method == MatchMethod::oklab) {
            d = SquaredDistance(labs[static_cast<std::size_t>(j)], lab);
        } else {
            const double dR = palette[j].red * w - r, dG = palette[j].green * h - g, dB = palette[j].blue - b;
            d = std::sqrt((dR * dR + dG * dG) + dB * dB);
        }
        if (result < 0 || d < best) {
            best = d;
            result = j;
        }
    }
    return result;
}

TEST(ColourMatcherTest, LinearColoursFindWhatEveryCandidateInTurnFinds) {
    // Means of colours, as the box filter asks for them, on palettes with
    // many repeated colours (ties between indices) and with some left out.
    std::uint32_t state = 99;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    };
    for (const int step : {1, 51, 85}) {
        const RgbPalette palette = RandomPalette(31u + static_cast<std::uint32_t>(step), step);
        std::vector<OkLab> labs;
        for (const RgbColour colour : palette) labs.push_back(OkLabOf(colour));
        ColourSet allowed = All();
        for (int j = 0; j < 256; j += 7) allowed.reset(static_cast<std::size_t>(j));
        for (const MatchMethod method : {MatchMethod::weighted, MatchMethod::oklab}) {
            for (const double weight : {2.5, 1.0, 0.0}) {
                SCOPED_TRACE("step " + std::to_string(step) + ", weight " + std::to_string(weight) +
                             (method == MatchMethod::oklab ? ", oklab" : ", weighted"));
                const ColourMatcher matcher(palette, allowed, {method, weight});
                for (int i = 0; i < 3000; ++i) {
                    // Half of them exactly the colours of the palette, where ties are.
                    const LinearRgb source = i % 2 == 0 ? LinearOf(palette[static_cast<std::size_t>(i / 2 % 256)])
                                                        : LinearRgb{next(), next(), next()};
                    ASSERT_EQ(matcher.NearestToLinear(source), BruteForceToLinear(palette, labs, allowed, method, weight, source))
                        << source.red << " " << source.green << " " << source.blue;
                }
            }
        }
    }
}

// A colormap whose light levels darken every colour towards black (index 0),
// except the colours in `fullBright`.
std::unique_ptr<CColormap> ColormapWithFullBright(const std::vector<int>& fullBright) {
    auto colormap = std::make_unique<CColormap>();
    for (int level = 0; level < 64; ++level)
        for (int j = 0; j < 256; ++j) colormap->m_lightLevels[level][j] = static_cast<std::uint8_t>(level == 63 ? j : j / 2);
    for (const int j : fullBright)
        for (int level = 0; level < 64; ++level) colormap->m_lightLevels[level][j] = static_cast<std::uint8_t>(j);
    return colormap;
}

TEST(FullBrightTest, ColoursThatEveryLightLevelKeeps) {
    // 0 maps to itself anyway (0 / 2 = 0); 7 only keeps itself in 63 tables of 64.
    auto colormap = ColormapWithFullBright({240, 255, 16});
    colormap->m_lightLevels[0][7] = 7;
    for (int level = 2; level < 64; ++level) colormap->m_lightLevels[level][7] = 7;
    const ColourSet fullBright = FullBrightColours(*colormap);
    EXPECT_EQ(fullBright.count(), 4u);
    for (const int j : {0, 16, 240, 255}) EXPECT_TRUE(fullBright.test(static_cast<std::size_t>(j))) << j;
    EXPECT_FALSE(fullBright.test(7));

    EXPECT_EQ(MatchableColours(*colormap, false), All());
    EXPECT_EQ(MatchableColours(*colormap, true), ~fullBright);
}

TEST(FullBrightTest, WhenEveryColourIsFullBrightAllAreKept) {
    auto colormap = std::make_unique<CColormap>();
    for (int level = 0; level < 64; ++level)
        for (int j = 0; j < 256; ++j) colormap->m_lightLevels[level][j] = static_cast<std::uint8_t>(j);
    EXPECT_EQ(FullBrightColours(*colormap), All());
    EXPECT_EQ(MatchableColours(*colormap, true), All());
}

// --- See-through pictures: index 0 is their key ----------------------------------

ColourSet Colours(const std::vector<int>& indices) {
    ColourSet colours;
    for (const int j : indices) colours.set(static_cast<std::size_t>(j));
    return colours;
}

TEST(KeyedMatchableColoursTest, TheKeyIsNeverMatchable) {
    struct Case {
        const char* what;
        ColourSet matchable;
        ColourSet expected;
    };
    const Case cases[] = {
        {"every colour: all but 0", All(), ~Colours({0})},
        {"0 among others: the others", Colours({0, 5, 9}), Colours({5, 9})},
        {"0 not among them: unchanged", Colours({5, 255}), Colours({5, 255})},
        {"0 alone: all but 0, since a match needs a colour", Colours({0}), ~Colours({0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeyedMatchableColours(c.matchable), c.expected);
    }
}

// Jedi Knight 0 is grey itself, 9 and 12 greys a step and three away, the
// rest white; 9 is full-bright (and 0, which every level keeps). Dark Forces
// 77 is that grey, 0 white (the key), the rest near black.
TEST(BuildKeyedRunTableTest, EveryMatchLeavesTheKeyToColourZero) {
    struct Case {
        const char* what;
        MatchMethod match;
        bool avoidFullbright;
        bool everyColourFullBright;
        std::int32_t expected;  // for Dark Forces colour 77
    };
    const Case cases[] = {
        {"weighted", MatchMethod::weighted, false, false, 9},
        {"oklab", MatchMethod::oklab, false, false, 9},
        {"weighted, avoiding full-bright", MatchMethod::weighted, true, false, 12},
        {"oklab, avoiding full-bright", MatchMethod::oklab, true, false, 12},
        {"oklab, avoiding full-bright where every colour is", MatchMethod::oklab, true, true, 9},
    };
    RgbPalette darkForces;
    darkForces.fill(Rgb(1, 2, 3));
    darkForces[0] = Rgb(255, 255, 255);
    darkForces[77] = Rgb(100, 100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CColormap> colormap = ColormapWithFullBright({9});
        if (c.everyColourFullBright)
            for (auto& table : colormap->m_lightLevels)
                for (int j = 0; j < 256; ++j) table[j] = static_cast<std::uint8_t>(j);
        std::fill(std::begin(colormap->m_palette), std::end(colormap->m_palette), std::uint8_t{255});
        for (const auto& [j, blue] : {std::pair{0, 100}, {9, 101}, {12, 103}}) {
            std::uint8_t* entry = colormap->m_palette + 3 * j;
            entry[0] = entry[1] = 100;
            entry[2] = static_cast<std::uint8_t>(blue);
        }
        ConversionSettings settings;
        settings.matchMethod = c.match;
        settings.avoidFullbright = c.avoidFullbright;
        const ConversionTable table = BuildKeyedRunTable(darkForces, *colormap, settings);
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[77], c.expected);
        for (int i = 1; i < 256; ++i) ASSERT_NE(table[i], 0) << "index " << i;
    }
}

}  // namespace
