// Colour matching: the weighted nearest colour, the conversion table and the
// re-mapping of an image through it.
#include "core/colour_matching.h"
#include "formats/bm_image.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

RgbColour Rgb(int red, int green, int blue) {
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
            static_cast<std::uint8_t>(blue)};
}

RgbPalette Filled(RgbColour colour) {
    RgbPalette palette;
    palette.fill(colour);
    return palette;
}

// A small fixed pseudo-random sequence, so that every run sees the same palettes.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }

private:
    std::uint32_t m_state;
};

// Components on a coarse grid (multiples of 17), so that exact ties between
// candidates are common and the lowest-index rule is exercised.
RgbPalette CoarsePalette(std::uint32_t seed) {
    Sequence sequence(seed);
    RgbPalette palette;
    for (RgbColour& colour : palette) {
        colour = Rgb(17 * static_cast<int>(sequence.Next() % 16), 17 * static_cast<int>(sequence.Next() % 16),
                     17 * static_cast<int>(sequence.Next() % 16));
    }
    return palette;
}

RgbPalette FinePalette(std::uint32_t seed) {
    Sequence sequence(seed);
    RgbPalette palette;
    for (RgbColour& colour : palette) {
        colour = Rgb(static_cast<int>(sequence.Next() % 256), static_cast<int>(sequence.Next() % 256),
                     static_cast<int>(sequence.Next() % 256));
    }
    return palette;
}

// The distance in exact integers. For a weight w that is a multiple of 1/2 the
// factors 4w (red), 4(w + 1)/2 (green) and 4 (blue) are integers, so sixteen
// times the squared distance is an exact integer and orders the candidates as
// the distance itself does, ties included.
std::int64_t ScaledSquaredDistance(int twiceWeight, RgbColour from, RgbColour to) {
    const std::int64_t red = std::int64_t{2} * twiceWeight * (to.red - from.red);
    const std::int64_t green = std::int64_t{twiceWeight + 2} * (to.green - from.green);
    const std::int64_t blue = std::int64_t{4} * (to.blue - from.blue);
    return red * red + green * green + blue * blue;
}

// Brute force over the exact distances: the first index at the smallest one.
int ReferenceNearest(const RgbPalette& darkForces, const RgbPalette& jediKnight, int twiceWeight, int index) {
    int result = 0;
    std::int64_t best = ScaledSquaredDistance(twiceWeight, darkForces[index], jediKnight[0]);
    for (int j = 1; j < 256; ++j) {
        const std::int64_t d = ScaledSquaredDistance(twiceWeight, darkForces[index], jediKnight[j]);
        if (d < best) {
            best = d;
            result = j;
        }
    }
    return result;
}

struct NearestCase {
    const char* what;
    double weight;
    RgbColour source;
    RgbColour filler;  // every Jedi Knight entry not listed below
    std::vector<std::pair<int, RgbColour>> candidates;
    std::int32_t expected;
};

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

const RgbColour grey = Rgb(100, 100, 100);
const RgbColour white = Rgb(255, 255, 255);

const NearestCase nearestCases[] = {
    // The largest weight the command line takes: its squared distances are
    // still finite, so the nearer red still wins.
    {"weight 1e150: distances stay finite", 1e150, grey, white, {{5, Rgb(99, 100, 100)}}, 5},
    // Ties and duplicates.
    {"mirror images at the same distance: the lower index", 2.5, grey, white,
     {{9, Rgb(110, 100, 100)}, {3, Rgb(90, 100, 100)}}, 3},
    {"the same colour twice: its first index", 2.5, grey, white,
     {{200, grey}, {7, grey}, {8, Rgb(100, 100, 101)}}, 7},
    // The default weight's factors 2.5 (red), 1.75 (green), 1 (blue).
    {"red 2 (5.0) ties blue 5 (5.0)", 2.5, grey, white,
     {{4, Rgb(100, 100, 105)}, {9, Rgb(102, 100, 100)}}, 4},
    {"red 2 (5.0) ties blue 5 (5.0), red first", 2.5, grey, white,
     {{4, Rgb(102, 100, 100)}, {9, Rgb(100, 100, 95)}}, 4},
    {"red 2 (5.0) loses to blue 4", 2.5, grey, white,
     {{4, Rgb(102, 100, 100)}, {9, Rgb(100, 100, 104)}}, 9},
    {"green 4 (7.0) ties blue 7", 2.5, grey, white,
     {{20, Rgb(100, 104, 100)}, {30, Rgb(100, 100, 107)}}, 20},
    {"green 4 (7.0) loses to blue 6", 2.5, grey, white,
     {{20, Rgb(100, 104, 100)}, {30, Rgb(100, 100, 106)}}, 30},
    {"green 10 (17.5) ties red 7 (17.5)", 2.5, grey, white,
     {{50, Rgb(100, 110, 100)}, {60, Rgb(93, 100, 100)}}, 50},
    {"all three channels: (2.5, 1.75, 1) x (2, 4, 4) = 9.49 beats red 4 (10)", 2.5, grey, white,
     {{1, Rgb(104, 100, 100)}, {2, Rgb(102, 104, 104)}}, 2},
    // Weight 0: red does not count at all, green counts half.
    {"weight 0: red off by 155 still counts as equal", 0.0, grey, white,
     {{1, Rgb(100, 100, 102)}, {2, Rgb(255, 100, 100)}}, 2},
    {"weight 0: two entries differing only in red tie", 0.0, grey, white,
     {{5, Rgb(0, 100, 100)}, {6, Rgb(255, 100, 100)}}, 5},
    {"weight 0: green 3 (1.5) beats blue 2", 0.0, grey, white,
     {{1, Rgb(100, 100, 102)}, {2, Rgb(100, 103, 100)}}, 2},
    {"weight 0: green 4 (2.0) ties blue 2", 0.0, grey, white,
     {{5, Rgb(100, 104, 100)}, {6, Rgb(100, 100, 102)}}, 5},
    // Negative weights act through their squares: -1.5 has red 1.5, green |-0.25|.
    {"weight -1.5: green 4 (1.0) beats blue 3", -1.5, grey, white,
     {{1, Rgb(100, 104, 100)}, {2, Rgb(100, 100, 103)}}, 1},
    {"weight +1.5: green 4 (5.0) loses to blue 3", 1.5, grey, white,
     {{1, Rgb(100, 104, 100)}, {2, Rgb(100, 100, 103)}}, 2},
    {"weight -1.5: red 2 (3.0) ties blue 3", -1.5, grey, white,
     {{1, Rgb(102, 100, 100)}, {2, Rgb(100, 100, 97)}}, 1},
    {"weight -1.5: red 2 (3.0) loses to blue 2", -1.5, grey, white,
     {{1, Rgb(98, 100, 100)}, {2, Rgb(100, 100, 102)}}, 2},
    {"weight -1: green weight 0, green off by 100 counts as equal", -1.0, grey, white,
     {{1, Rgb(100, 100, 101)}, {2, Rgb(100, 200, 100)}}, 2},
    // A tiny weight: red nearly ignored, and the true nearest is found even
    // when it lies far away.
    {"weight 0.001: red 100 (0.1) beats blue 1", 0.001, grey, white,
     {{4, Rgb(100, 100, 101)}, {3, Rgb(200, 100, 100)}}, 3},
    {"weight 0.001: nearest at a distance of about 240", 0.001, Rgb(0, 0, 0), white,
     {{9, Rgb(255, 255, 200)}}, 9},
    // No finite distance under a weight that is not a finite number.
    {"NaN weight: an exact match is not taken", notANumber, grey, white, {{5, grey}}, 0},
    {"+infinity weight: an exact match is not taken", infinity, grey, white, {{5, grey}}, 0},
    {"-infinity weight: an exact match is not taken", -infinity, grey, white, {{5, grey}}, 0},
};

TEST(FindNearestColourTest, ChoosesByWeightedDistanceWithLowestIndexOnTies) {
    for (const NearestCase& c : nearestCases) {
        SCOPED_TRACE(c.what);
        RgbPalette darkForces = Filled(Rgb(1, 2, 3));
        const int index = 77;
        darkForces[index] = c.source;
        RgbPalette jediKnight = Filled(c.filler);
        for (const auto& candidate : c.candidates) jediKnight[candidate.first] = candidate.second;
        EXPECT_EQ(FindNearestColour(darkForces, jediKnight, c.weight, index), c.expected);
    }
}

TEST(FindNearestColourTest, IndexZeroIsAnOrdinaryCandidate) {
    RgbPalette jediKnight = Filled(white);
    jediKnight[0] = grey;
    jediKnight[1] = grey;
    const RgbPalette darkForces = Filled(grey);
    EXPECT_EQ(FindNearestColour(darkForces, jediKnight, 2.5, 0), 0);
    jediKnight[0] = Rgb(100, 100, 101);
    EXPECT_EQ(FindNearestColour(darkForces, jediKnight, 2.5, 0), 1);
}

// Weights that are multiples of 1/2, where the exact reference applies:
// default, ordinary, zero, negative (also with green weight 0 at -1), large.
const int twiceWeights[] = {5, 2, 1, 0, -1, -2, -3, -5, 12};

TEST(BuildConversionTableTest, MatchesBruteForceOverExactDistances) {
    const std::pair<RgbPalette, RgbPalette> palettePairs[] = {
        {CoarsePalette(1), CoarsePalette(2)},
        {FinePalette(3), FinePalette(4)},
        {FinePalette(5), CoarsePalette(6)},
    };
    for (std::size_t p = 0; p < sizeof palettePairs / sizeof palettePairs[0]; ++p) {
        const RgbPalette& darkForces = palettePairs[p].first;
        const RgbPalette& jediKnight = palettePairs[p].second;
        for (const int twiceWeight : twiceWeights) {
            SCOPED_TRACE("palette pair " + std::to_string(p) + ", weight " +
                         std::to_string(twiceWeight / 2.0));
            const ConversionTable table = BuildConversionTable(darkForces, jediKnight, twiceWeight / 2.0);
            int nonZero = 0;
            for (int i = 0; i < 256; ++i) {
                ASSERT_EQ(table[i], ReferenceNearest(darkForces, jediKnight, twiceWeight, i)) << "index " << i;
                if (table[i] != 0) ++nonZero;
            }
            // Every weight here, zero and negative ones included, finds real
            // candidates: the table is far from all zeros.
            EXPECT_GT(nonZero, 128);
        }
    }
}

// The distance in double arithmetic, in the order the matching is defined
// with: a root for every candidate, from +infinity, strict less-than.
int DoubleReferenceNearest(const RgbPalette& darkForces, const RgbPalette& jediKnight, double w, int index) {
    const double h = (w + 1) * 0.5;
    const RgbColour s = darkForces[index];
    double best = infinity;
    int result = 0;
    for (int j = 0; j < 256; ++j) {
        const RgbColour c = jediKnight[j];
        const double dR = c.red * w - s.red * w;
        const double dG = c.green * h - s.green * h;
        const double dB = double(c.blue) - double(s.blue);
        const double d = std::sqrt((dR * dR + dG * dG) + dB * dB);
        if (d < best) {
            best = d;
            result = j;
        }
    }
    return result;
}

// Weights whose distances round, where only the double steps decide: tiny,
// huge, and ordinary ones that are no multiple of 1/2.
TEST(BuildConversionTableTest, MatchesTheDoubleFormulaForWeightsThatRound) {
    const std::pair<RgbPalette, RgbPalette> palettePairs[] = {
        {CoarsePalette(21), CoarsePalette(22)},
        {FinePalette(23), FinePalette(24)},
    };
    for (std::size_t p = 0; p < sizeof palettePairs / sizeof palettePairs[0]; ++p) {
        for (const double weight : {0.3, 2.4999999, 7.77, -0.123, 1e-9, 1e-300, 1e150, 1e300}) {
            SCOPED_TRACE("palette pair " + std::to_string(p) + ", weight " + std::to_string(weight));
            const ConversionTable table =
                BuildConversionTable(palettePairs[p].first, palettePairs[p].second, weight);
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(table[i], DoubleReferenceNearest(palettePairs[p].first, palettePairs[p].second, weight, i))
                    << "index " << i;
        }
    }
}

TEST(BuildConversionTableTest, NegativeWeightDiffersFromItsAbsoluteValue) {
    // Red counts |w| times either way, but green counts |(w + 1) / 2| times:
    // 0.25 for -1.5, 1.25 for +1.5. Fine palettes almost surely show it.
    const RgbPalette darkForces = FinePalette(11), jediKnight = FinePalette(12);
    const ConversionTable negative = BuildConversionTable(darkForces, jediKnight, -1.5);
    const ConversionTable positive = BuildConversionTable(darkForces, jediKnight, 1.5);
    int differences = 0;
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(negative[i], ReferenceNearest(darkForces, jediKnight, -3, i)) << "index " << i;
        EXPECT_EQ(positive[i], ReferenceNearest(darkForces, jediKnight, 3, i)) << "index " << i;
        if (negative[i] != positive[i]) ++differences;
    }
    EXPECT_GT(differences, 0);
}

// 37 distinct colours, repeated over the whole palette: colour k is at
// indices k, k + 37, k + 74, ...
RgbPalette RepeatingPalette() {
    RgbPalette palette;
    for (int i = 0; i < 256; ++i) {
        const int k = i % 37;
        palette[i] = Rgb(k * 7 % 256, k * 13 % 256, k * 29 % 256);
    }
    return palette;
}

TEST(BuildConversionTableTest, IdenticalPalettesMapToTheFirstIndexOfEachColour) {
    const RgbPalette palette = RepeatingPalette();
    for (const double weight : {2.5, 1.0, 0.001, 100.0}) {
        SCOPED_TRACE("weight " + std::to_string(weight));
        const ConversionTable table = BuildConversionTable(palette, palette, weight);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(table[i], i % 37) << "index " << i;
    }
}

TEST(BuildConversionTableTest, WeightThatIsNotFiniteLeavesEveryEntryZero) {
    // Distinct colours: under a finite weight each index maps to itself.
    RgbPalette palette;
    for (int i = 0; i < 256; ++i) palette[i] = Rgb(i, 255 - i, (i * 3) % 256);
    const ConversionTable finite = BuildConversionTable(palette, palette, 2.5);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(finite[i], i);

    for (const double weight : {notANumber, infinity, -infinity}) {
        SCOPED_TRACE("weight " + std::to_string(weight));
        const ConversionTable table = BuildConversionTable(palette, palette, weight);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(table[i], 0) << "index " << i;
    }
}

// --- The keyed table of see-through pictures ----------------------------------

// Dark Forces colour 0, the key, gives 0; every other colour the nearest of
// Jedi Knight 1 to 255, which is the plain table's choice wherever that is
// not 0 already.
TEST(BuildKeyedConversionTableTest, OnlyTheKeyBecomesTheKey) {
    struct Case {
        const char* what;
        double weight;
        std::vector<std::pair<int, RgbColour>> candidates;  // over a white Jedi Knight palette
        std::int32_t expected;                               // for Dark Forces colour 77, grey
    };
    const Case cases[] = {
        {"an exact match at 0: the nearest of the others", 2.5, {{0, grey}, {9, Rgb(100, 100, 101)}}, 9},
        {"0 ties 1 and 4: the lowest of the others", 2.5, {{0, grey}, {4, grey}, {1, grey}}, 1},
        {"a nearest past 0 as in the plain table", 2.5, {{0, Rgb(0, 0, 0)}, {3, Rgb(90, 100, 100)}, {200, grey}}, 200},
        {"no finite distance: the first of the others", notANumber, {{0, grey}, {5, grey}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RgbPalette darkForces = Filled(Rgb(1, 2, 3));
        darkForces[0] = white;  // the key, whatever its own nearest
        darkForces[77] = grey;
        RgbPalette jediKnight = Filled(white);
        for (const auto& candidate : c.candidates) jediKnight[candidate.first] = candidate.second;
        const ConversionTable keyed = BuildKeyedConversionTable(darkForces, jediKnight, c.weight);
        const ConversionTable plain = BuildConversionTable(darkForces, jediKnight, c.weight);
        EXPECT_EQ(keyed[0], 0);
        EXPECT_EQ(keyed[77], c.expected);
        for (int i = 1; i < 256; ++i) {
            ASSERT_NE(keyed[i], 0) << "index " << i;
            if (plain[i] != 0) {
                ASSERT_EQ(keyed[i], plain[i]) << "index " << i;
            }
        }
    }
}

// --- Re-mapping an image -----------------------------------------------------

TEST(RemapColoursTest, MapsTheFirstWidthTimesHeightBytesOfEveryCell) {
    // Entries wider than a byte: only their low 8 bits land in the image.
    ConversionTable table{};
    for (int p = 0; p < 256; ++p) table[p] = 0x300 + (255 - p);
    const auto mapped = [](std::uint8_t p) { return static_cast<std::uint8_t>(255 - p); };

    struct CellCase {
        const char* what;
        std::int16_t width, height;
        std::vector<std::uint8_t> pixels;
        std::size_t remapped;  // how many leading bytes change
    };
    const CellCase cases[] = {
        {"2 x 3, two spare bytes after the picture", 2, 3, {0, 1, 2, 3, 4, 5, 6, 7}, 6},
        {"width 0", 0, 5, {10, 11, 12, 13}, 0},
        {"height 0", 3, 0, {14, 15, 16}, 0},
        {"width negative", -2, 3, {17, 18, 19, 20, 21, 22}, 0},
        {"height negative", 3, -2, {23, 24, 25, 26, 27, 28}, 0},
        {"both negative: their product, 6", -2, -3, {29, 30, 31, 32, 33, 34, 35, 36}, 6},
        {"1 x 4 after the skipped cells", 1, 4, {200, 255, 0, 128}, 4},
    };

    CBmImage image;
    for (const CellCase& c : cases) image.m_cells.push_back(MakeCell(c.width, c.height, c.pixels));
    RemapColours(image, table);

    ASSERT_EQ(image.m_cells.size(), sizeof cases / sizeof cases[0]);
    for (std::size_t k = 0; k < image.m_cells.size(); ++k) {
        const CellCase& c = cases[k];
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> expected = c.pixels;
        for (std::size_t i = 0; i < c.remapped; ++i) expected[i] = mapped(expected[i]);
        EXPECT_EQ(PixelsOf(*image.m_cells[k]), expected);
        EXPECT_EQ(image.m_cells[k]->m_nWidth, c.width);
        EXPECT_EQ(image.m_cells[k]->m_nHeight, c.height);
    }
}

TEST(RemapColoursTest, EachByteIsMappedOnceByItsOwnValue) {
    // A table that is not its own inverse: mapping any byte twice, or through
    // a neighbour's value, would show.
    ConversionTable table{};
    for (int p = 0; p < 256; ++p) table[p] = (p + 1) % 256;
    std::vector<std::uint8_t> pixels(256);
    for (int i = 0; i < 256; ++i) pixels[i] = static_cast<std::uint8_t>(i);

    CBmImage image;
    image.m_cells.push_back(MakeCell(16, 16, pixels));
    image.m_cells.push_back(MakeCell(8, 32, pixels));
    RemapColours(image, table);

    for (const auto& cell : image.m_cells) {
        for (int i = 0; i < 256; ++i) EXPECT_EQ(cell->m_pPixels[i], (i + 1) % 256) << "byte " << i;
    }
}

// Images re-mapped one after another through different tables, as two runs
// with different weights would: each takes the table it is given. Widths 1
// to 17 put the picture's end at every place in a group of eight bytes; the
// spare byte after each picture stays.
TEST(RemapColoursTest, EveryImageUsesTheTableItIsGiven) {
    ConversionTable plusOne{}, timesThree{};
    for (int p = 0; p < 256; ++p) {
        plusOne[p] = (p + 1) % 256;
        timesThree[p] = 0x100 * p + (p * 3 + 7) % 256;  // high bits never reach a pixel
    }
    const ConversionTable* const tables[] = {&plusOne, &timesThree, &plusOne};
    for (const ConversionTable* table : tables) {
        for (std::int16_t width = 1; width <= 17; ++width) {
            SCOPED_TRACE("width " + std::to_string(width) + (table == &plusOne ? ", +1" : ", x3 + 7"));
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) + 1);
            for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + width);
            CBmImage image;
            image.m_cells.push_back(MakeCell(width, 1, pixels));
            RemapColours(image, *table);

            std::vector<std::uint8_t> expected = pixels;
            for (std::size_t i = 0; i < static_cast<std::size_t>(width); ++i)
                expected[i] = static_cast<std::uint8_t>((*table)[expected[i]] & 0xFF);
            EXPECT_EQ(PixelsOf(*image.m_cells[0]), expected);
        }
    }
}

TEST(RemapColoursTest, ImageWithoutCellsStaysEmpty) {
    ConversionTable table{};
    CBmImage image;
    RemapColours(image, table);
    EXPECT_TRUE(image.m_cells.empty());
}

}  // namespace
