// Box-filtered mipmap levels and the solid colour: boxes of odd sizes worked
// out by hand, means taken in linear light, and flat boxes kept exact.
#include "core/box_filter.h"
#include "core/linear_sum.h"
#include "core/solid_colour.h"
#include "formats/bm_image.h"
#include "formats/mat_layout.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

RgbColour Rgb(int red, int green, int blue) {
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
}

// Index g is the grey (g, g, g): the nearest colour to a grey is the grey of
// the nearest whole value.
RgbPalette Greys() {
    RgbPalette palette;
    for (int g = 0; g < 256; ++g) palette[g] = Rgb(g, g, g);
    return palette;
}

// The grey whose light is `fraction` of white's, by the sRGB curve on the
// platform's pow, rounded to the nearest value.
int GreyOfLight(double fraction) {
    const double encoded = fraction <= 0.0031308 ? fraction * 12.92 : 1.055 * std::pow(fraction, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(encoded * 255));
}

// A width x height cell whose pixel (x, y), y from the top, is index(x, y).
std::unique_ptr<CImageCell> CellOf(int width, int height, const std::function<int(int, int)>& index) {
    Bytes pixels(static_cast<std::size_t>(width * height));
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) pixels[static_cast<std::size_t>(height * (x + 1) - y - 1)] = static_cast<std::uint8_t>(index(x, y));
    return MakeCell(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), pixels);
}

const ColourSet all = ColourSet().set();

TEST(BoxFilterTest, ThreeByFiveAveragesLightNotSrgbValues) {
    // Level 1 is 1 x 2: rows 0..1 (3 white, 3 black pixels) and rows 2..4 (one
    // white of 9). In light that is a half and a ninth of white, so greys 188
    // and 94; averaging the sRGB values would give 128 and 28, far too dark.
    const auto picture = CellOf(3, 5, [](int x, int y) { return (y < 2 ? x + y * 3 < 3 : x == 1 && y == 3) ? 255 : 0; });
    const RgbPalette greys = Greys();
    ASSERT_EQ(GreyOfLight(0.5), 188);
    ASSERT_EQ(GreyOfLight(1.0 / 9), 94);
    for (const MatchMethod method : {MatchMethod::weighted, MatchMethod::oklab}) {
        SCOPED_TRACE(method == MatchMethod::oklab ? "oklab" : "weighted");
        const ColourMatcher matcher(greys, all, {method, 2.5});
        const BoxFilter filter(greys, matcher);
        const auto levels = filter.ReducedLevels(*picture, 5);
        ASSERT_EQ(levels.size(), 1u);  // level 2 would be 0 x 1
        EXPECT_EQ(levels[0], (Bytes{188, 94}));
    }
}

TEST(BoxFilterTest, SixtyFiveByThirtyThreeBoxesAtTheEdges) {
    // Black but for a white last column and a white last row. At level i the
    // last box reaches from floor((w - 1) * 65 / w) to 65: columns 62..64 at
    // level 1 (w = 32), 60..64 at level 2, 56..64 at level 3; rows likewise
    // from floor((h - 1) * 33 / h): 30..32, 28..32, 24..32. Every other box
    // is black throughout.
    const auto picture = CellOf(65, 33, [](int x, int y) { return x == 64 || y == 32 ? 255 : 0; });
    const RgbPalette greys = Greys();
    const ColourMatcher matcher(greys, all, {MatchMethod::weighted, 2.5});
    const BoxFilter filter(greys, matcher);
    const auto levels = filter.ReducedLevels(*picture, 4);
    ASSERT_EQ(levels.size(), 3u);
    struct Level {
        int width, height, lastColumns, lastRows;
    };
    const Level expected[] = {{32, 16, 3, 3}, {16, 8, 5, 5}, {8, 4, 9, 9}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const Level& e = expected[i];
        ASSERT_EQ(levels[i].size(), static_cast<std::size_t>(e.width * e.height));
        const auto at = [&](int x, int y) { return levels[i][static_cast<std::size_t>(y * e.width + x)]; };
        const int edge = GreyOfLight(1.0 / e.lastColumns);  // one white column (or row) of the box
        const int corner = GreyOfLight((e.lastColumns + e.lastRows - 1.0) / (e.lastColumns * e.lastRows));
        for (int y = 0; y < e.height; ++y)
            for (int x = 0; x < e.width; ++x) {
                const bool lastColumn = x == e.width - 1, lastRow = y == e.height - 1;
                const int want = lastColumn && lastRow ? corner : lastColumn || lastRow ? edge : 0;
                ASSERT_EQ(at(x, y), want) << x << ", " << y;
            }
    }
}

TEST(BoxFilterTest, AFlatBoxIsItsOwnColourExactly) {
    // Index 9 has the colour of index 3 and is also allowed: a box of 9s is
    // that colour, whose nearest allowed colour is index 3 (the lowest); a
    // box of 200s, a colour no other index holds, stays 200.
    RgbPalette palette = Greys();
    palette[9] = palette[3];
    const auto picture = CellOf(4, 2, [](int x, int) { return x < 2 ? 9 : 200; });
    for (const MatchMethod method : {MatchMethod::weighted, MatchMethod::oklab}) {
        const ColourMatcher matcher(palette, all, {method, 2.5});
        const BoxFilter filter(palette, matcher);
        EXPECT_EQ(filter.ReducedLevels(*picture, 2), (std::vector<Bytes>{{3, 200}}));
    }
}

TEST(BoxFilterTest, MeansChooseOnlyAllowedColours) {
    // Greys 187 to 189 are left out: the half-white box goes to 186 or 190,
    // whichever is nearer to 187.5 in the match.
    const RgbPalette greys = Greys();
    ColourSet allowed = all;
    for (const int g : {187, 188, 189}) allowed.reset(static_cast<std::size_t>(g));
    const auto picture = CellOf(2, 2, [](int x, int) { return x == 0 ? 255 : 0; });
    const ColourMatcher matcher(greys, allowed, {MatchMethod::weighted, 2.5});
    const BoxFilter filter(greys, matcher);
    EXPECT_EQ(filter.ReducedLevels(*picture, 3), (std::vector<Bytes>{{186}}));
}

// Level by level, box by box, from the rules alone: the key where at least
// half the box is key (keyed filters), a box's own colour where all its other
// pixels hold one index, else its exact mean in linear light matched.
std::vector<Bytes> LevelsByTheRules(const CImageCell& cell, const RgbPalette& palette, const ColourMatcher& matcher,
                                    bool keyed, int mipmapCount) {
    std::vector<Bytes> levels;
    for (int level = 1; level < mipmapCount; ++level) {
        const MatLevelSize size = SizeOfMatLevel(cell.m_nWidth, cell.m_nHeight, level);
        if (size.Empty()) break;
        Bytes bytes;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                LinearSum sum;
                int keys = 0, first = -1;
                bool uniform = true;
                for (int column = x * cell.m_nWidth / size.width; column < (x + 1) * cell.m_nWidth / size.width; ++column)
                    for (int row = y * cell.m_nHeight / size.height; row < (y + 1) * cell.m_nHeight / size.height; ++row) {
                        const int index = cell.m_pPixels[static_cast<std::size_t>(cell.m_nHeight * (column + 1) - 1 - row)];
                        if (keyed && index == 0) {
                            ++keys;
                            continue;
                        }
                        const LinearRgb light = LinearOf(palette[index]);
                        sum.red += LinearSum::Scaled(light.red);
                        sum.green += LinearSum::Scaled(light.green);
                        sum.blue += LinearSum::Scaled(light.blue);
                        ++sum.count;
                        if (first < 0) first = index;
                        uniform = uniform && index == first;
                    }
                if (keyed && keys >= sum.count)
                    bytes.push_back(0);
                else if (uniform)
                    bytes.push_back(matcher.Nearest(palette[first]));
                else
                    bytes.push_back(matcher.NearestToLinear(sum.Mean()));
            }
        levels.push_back(bytes);
    }
    return levels;
}

TEST(BoxFilterTest, EveryLevelIsTheMatchedMeanOfItsBoxes) {
    // Pictures of even and uneven sides, so that levels are made both from the
    // level before and from the picture; their pixels bands of one index with
    // noise over them, and index 0 (the key of a keyed filter) in patches.
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{256, 256}, {100, 60}, {65, 33}, {130, 7}, {8, 8}, {1, 9}};
    const RgbPalette palette = RandomPalette(61, 1);
    std::uint32_t state = 5;
    const auto below = [&state](std::uint32_t limit) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % limit);
    };
    for (const Size size : sizes) {
        const auto picture = CellOf(size.width, size.height, [&](int x, int y) {
            if ((x / 5 + y / 7) % 9 == 0) return 0;
            const int band = ((x + 2 * y) / 11 * 37) % 256;
            return below(3) == 0 ? (band + below(4)) % 256 : band;
        });
        for (const MatchMethod method : {MatchMethod::weighted, MatchMethod::oklab})
            for (const bool keyed : {false, true}) {
                SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) +
                             (method == MatchMethod::oklab ? ", oklab" : ", weighted") + (keyed ? ", keyed" : ""));
                const ColourMatcher matcher(palette, keyed ? ColourSet().set().reset(0) : all, {method, 2.5});
                const BoxFilter filter = keyed ? BoxFilter(palette, matcher, BoxFilter::Keyed{}) : BoxFilter(palette, matcher);
                EXPECT_EQ(filter.ReducedLevels(*picture, 8), LevelsByTheRules(*picture, palette, matcher, keyed, 8));
            }
    }
}

// --- Keyed levels: index 0 is the key of a see-through picture -------------------

const ColourSet allButKey = ColourSet().set().reset(0);

TEST(KeyedBoxFilterTest, ThreeByFiveKeyWhereHalfOrMoreIsKey) {
    // Level 1 is 1 x 2. Rows 0..1 (6 pixels): 3 keys and 3 whites, half key,
    // so the key. Rows 2..4 (9 pixels): 4 keys, 4 whites and a grey 1: the
    // mean of the five others, (4 + light of grey 1) / 5 of white, grey 231
    // (with the keys counted as black it would be 178).
    const auto picture = CellOf(3, 5, [](int x, int y) {
        if (y < 2) return x + 3 * y < 3 ? 0 : 255;
        const int at = x + 3 * (y - 2);  // 0 .. 8
        return at < 4 ? 0 : at < 8 ? 255 : 1;
    });
    const RgbPalette greys = Greys();
    const double light1 = 1.0 / 255 / 12.92;
    ASSERT_EQ(GreyOfLight((4 + light1) / 5), 231);
    ASSERT_EQ(GreyOfLight((4 + light1) / 9), 178);
    for (const MatchMethod method : {MatchMethod::weighted, MatchMethod::oklab}) {
        SCOPED_TRACE(method == MatchMethod::oklab ? "oklab" : "weighted");
        const ColourMatcher matcher(greys, allButKey, {method, 2.5});
        const BoxFilter keyed(greys, matcher, BoxFilter::Keyed{});
        EXPECT_EQ(keyed.ReducedLevels(*picture, 2), (std::vector<Bytes>{{0, 231}}));
        // The same picture not keyed: its 0s are black pixels of the mean.
        const BoxFilter plain(greys, matcher);
        EXPECT_EQ(plain.ReducedLevels(*picture, 2), (std::vector<Bytes>{{188, 178}}));  // 188: half white in light
    }
}

TEST(KeyedBoxFilterTest, SixtyFiveByThirtyThreeKeyedEdges) {
    // White but for a key in the last column and the last row. The last
    // column's boxes (3, 5 and 9 columns wide at levels 1 to 3) hold one key
    // column, never half: their other pixels are white, so white. The corner
    // box is 3 x 3, 5 x 5, 9 x 9 with 5, 9 and 17 keys: the key at level 1
    // only. Everything else is white.
    const auto picture = CellOf(65, 33, [](int x, int y) { return x == 64 || y == 32 ? 0 : 255; });
    const RgbPalette greys = Greys();
    const ColourMatcher matcher(greys, allButKey, {MatchMethod::weighted, 2.5});
    const BoxFilter keyed(greys, matcher, BoxFilter::Keyed{});
    const auto levels = keyed.ReducedLevels(*picture, 4);
    ASSERT_EQ(levels.size(), 3u);
    const int widths[] = {32, 16, 8}, heights[] = {16, 8, 4};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        ASSERT_EQ(levels[i].size(), static_cast<std::size_t>(widths[i] * heights[i]));
        for (int y = 0; y < heights[i]; ++y)
            for (int x = 0; x < widths[i]; ++x) {
                const bool corner = x == widths[i] - 1 && y == heights[i] - 1;
                ASSERT_EQ(levels[i][static_cast<std::size_t>(y * widths[i] + x)], corner && i == 0 ? 0 : 255)
                    << x << ", " << y;
            }
    }
}

TEST(KeyedBoxFilterTest, NoMeanBecomesTheKey) {
    // Index 0 has the colour of the mean of greys 100 and 156, and index g
    // too. A plain filter matches the mean to 0, the lowest index; a keyed
    // one, whose matcher leaves 0 out, to g. A box wholly of g, whose own
    // colour is the key's, stays g as well.
    RgbPalette palette = Greys();
    const LinearRgb light100 = LinearOf(Rgb(100, 100, 100)), light156 = LinearOf(Rgb(156, 156, 156));
    const int g = GreyOfLight((light100.red + light156.red) / 2);
    palette[0] = Rgb(g, g, g);
    const auto mixed = CellOf(2, 2, [](int x, int) { return x == 0 ? 100 : 156; });
    const auto flat = CellOf(2, 2, [g](int, int) { return g; });
    for (const MatchMethod method : {MatchMethod::weighted, MatchMethod::oklab}) {
        SCOPED_TRACE(method == MatchMethod::oklab ? "oklab" : "weighted");
        const ColourMatcher everyColour(palette, all, {method, 2.5});
        EXPECT_EQ(BoxFilter(palette, everyColour).ReducedLevels(*mixed, 2), (std::vector<Bytes>{{0}}));
        const ColourMatcher notKey(palette, allButKey, {method, 2.5});
        const BoxFilter keyed(palette, notKey, BoxFilter::Keyed{});
        EXPECT_EQ(keyed.ReducedLevels(*mixed, 2), (std::vector<Bytes>{{static_cast<std::uint8_t>(g)}}));
        EXPECT_EQ(keyed.ReducedLevels(*flat, 2), (std::vector<Bytes>{{static_cast<std::uint8_t>(g)}}));
    }
}

TEST(KeyedBoxFilterTest, TheKeyStaysOutOfMeansAndSolidColours) {
    // 4 x 2 into 2 x 1: the left box holds two key pixels of four and is the
    // key; the right box one, so white, grey 100 and grey 100 are averaged
    // without it. A very dark box goes to grey 1, however near black its
    // mean, since the matcher may not choose the key.
    const RgbPalette greys = Greys();
    const ColourMatcher matcher(greys, allButKey, {MatchMethod::weighted, 2.5});
    const BoxFilter filter(greys, matcher, BoxFilter::Keyed{});
    const auto picture = CellOf(4, 2, [](int x, int y) {
        const int rows[2][4] = {{0, 255, 100, 0}, {0, 0, 255, 100}};
        return rows[y][x];
    });
    const int mean = GreyOfLight((1.0 + 2 * LinearComponents()[100]) / 3);
    EXPECT_EQ(filter.ReducedLevels(*picture, 2), (std::vector<Bytes>{{0, static_cast<std::uint8_t>(mean)}}));
    const auto dark = CellOf(2, 2, [](int x, int y) { return x == 0 && y == 0 ? 0 : 1; });
    EXPECT_EQ(filter.ReducedLevels(*dark, 2), (std::vector<Bytes>{{1}}));
    // The solid colour is the box of the whole picture: four key pixels of
    // eight are half, so the key; with one of them white, the mean of the
    // five others.
    EXPECT_EQ(SolidColour(*picture, filter), 0);
    const auto fewerHoles = CellOf(4, 2, [](int x, int y) {
        const int rows[2][4] = {{0, 255, 100, 255}, {0, 0, 255, 100}};
        return rows[y][x];
    });
    EXPECT_EQ(SolidColour(*fewerHoles, filter), GreyOfLight((3.0 + 2 * LinearComponents()[100]) / 5));
}

TEST(SolidColourTest, AKeyedPicturesSolidColourIsTheMeanOfItsOtherPixelsAlone) {
    // However many key pixels there are: six of eight leave white and grey
    // 100, whose mean the plain filter matches; with none left, 0; without
    // a key among them, the mean of the whole picture.
    const RgbPalette greys = Greys();
    const ColourMatcher matcher(greys, all, {MatchMethod::weighted, 2.5});
    const BoxFilter filter(greys, matcher);
    const auto mostlyKey = CellOf(4, 2, [](int x, int y) { return x == 1 ? (y == 0 ? 255 : 100) : 0; });
    const int mean = GreyOfLight((1.0 + LinearComponents()[100]) / 2);
    EXPECT_EQ(KeylessSolidColour(*mostlyKey, filter), mean);
    EXPECT_EQ(SolidColour(*mostlyKey, filter), GreyOfLight((1.0 + LinearComponents()[100]) / 8));
    EXPECT_EQ(KeylessSolidColour(*CellOf(3, 3, [](int, int) { return 0; }), filter), 0);
    const auto noKey = CellOf(2, 1, [](int x, int) { return x == 0 ? 255 : 100; });
    EXPECT_EQ(KeylessSolidColour(*noKey, filter), SolidColour(*noKey, filter));
    EXPECT_EQ(KeylessSolidColour(*MakeCell(0, 5, {}), filter), 0);
}

TEST(SolidColourTest, TheMeanOfATwoColourPicture) {
    // Two red and two blue pixels: half red and half blue in light, which is
    // (188, 0, 188) in sRGB, not the sRGB mean (128, 0, 128).
    RgbPalette palette;
    palette.fill(Rgb(0, 255, 0));
    palette[1] = Rgb(255, 0, 0);
    palette[2] = Rgb(0, 0, 255);
    palette[3] = Rgb(128, 0, 128);
    palette[4] = Rgb(188, 0, 188);
    const auto picture = CellOf(2, 2, [](int x, int y) { return x == y ? 1 : 2; });
    for (const MatchMethod method : {MatchMethod::weighted, MatchMethod::oklab}) {
        SCOPED_TRACE(method == MatchMethod::oklab ? "oklab" : "weighted");
        const ColourMatcher matcher(palette, all, {method, 2.5});
        const BoxFilter filter(palette, matcher);
        EXPECT_EQ(SolidColour(*picture, filter), 4);
        EXPECT_EQ(SolidColour(*CellOf(1, 1, [](int, int) { return 2; }), filter), 2);
        EXPECT_EQ(SolidColour(*MakeCell(0, 5, {}), filter), 0);
    }
}

}  // namespace
