// The nearest colours of means through the grid of candidates: always the
// colour the full search chooses, from exact means and from near means off by
// as much as they may be, on palettes with colours many times over (ties),
// only some colours allowed, and extreme weights.
#include "core/colour_matcher.h"
#include "core/linear_sum.h"
#include "core/mean_matcher.h"
#include "core/portable_roots.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Below(std::uint32_t limit) {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % limit;
    }
    double Unit() { return Below(1u << 24) / double(1u << 24); }

private:
    std::uint32_t m_state;
};

// The exact sum of `count` pixels drawn from a few palette colours, as a box
// of a noisy or an even picture would hold: near neighbours in the palette or
// any colours at all.
LinearSum MixOf(const RgbPalette& palette, Random& random, int count) {
    LinearSum sum;
    const int base = static_cast<int>(random.Below(256));
    const bool neighbours = random.Below(2) == 0;
    for (int k = 0; k < count; ++k) {
        const int index = neighbours ? (base + static_cast<int>(random.Below(5))) % 256 : static_cast<int>(random.Below(256));
        const LinearRgb light = LinearOf(palette[index]);
        sum.red += LinearSum::Scaled(light.red);
        sum.green += LinearSum::Scaled(light.green);
        sum.blue += LinearSum::Scaled(light.blue);
        ++sum.count;
    }
    return sum;
}

// Everything but every third colour.
ColourSet SomeColours() {
    ColourSet allowed;
    for (std::size_t j = 0; j < 256; ++j) allowed.set(j, j % 3 != 0);
    return allowed;
}

struct MatcherCase {
    std::string name;
    RgbPalette palette;
    ColourSet allowed;
    MatchRule rule;
};

std::vector<MatcherCase> Cases() {
    const ColourSet all = ColourSet().set();
    RgbPalette greys;
    for (int g = 0; g < 256; ++g) greys[g] = {static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(g)};
    return {
        {"weighted 2.5", RandomPalette(41, 1), all, {MatchMethod::weighted, 2.5}},
        {"weighted 1, colours many times over", RandomPalette(42, 51), all, {MatchMethod::weighted, 1}},
        {"weighted 2.5, some colours", RandomPalette(43, 1), SomeColours(), {MatchMethod::weighted, 2.5}},
        {"weighted 0", RandomPalette(44, 1), all, {MatchMethod::weighted, 0}},
        {"weighted -3", RandomPalette(45, 1), all, {MatchMethod::weighted, -3}},
        {"weighted 1e6", RandomPalette(46, 1), all, {MatchMethod::weighted, 1e6}},
        {"weighted, greys", greys, all, {MatchMethod::weighted, 2.5}},
        {"oklab", RandomPalette(47, 1), all, {MatchMethod::oklab, 2.5}},
        {"oklab, colours many times over", RandomPalette(48, 85), all, {MatchMethod::oklab, 2.5}},
        {"oklab, some colours", RandomPalette(49, 1), SomeColours(), {MatchMethod::oklab, 2.5}},
        {"oklab, greys", greys, all, {MatchMethod::oklab, 2.5}},
    };
}

TEST(MeanMatcherTest, ChoosesWhatTheFullSearchChooses) {
    for (const MatcherCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const ColourMatcher matcher(c.palette, c.allowed, c.rule);
        MeanMatcher means(matcher);
        Random random(7);
        int exactTaken = 0;
        const int trials = 20000;
        for (int trial = 0; trial < trials; ++trial) {
            static const int counts[] = {1, 2, 3, 4, 16, 64};
            const LinearSum sum = MixOf(c.palette, random, counts[random.Below(6)]);
            const LinearRgb mean = sum.Mean();
            const std::uint8_t chosen = means.Nearest(sum.NearMean(), [&] {
                ++exactTaken;
                return mean;
            });
            ASSERT_EQ(chosen, matcher.NearestToLinear(mean)) << "trial " << trial;
        }
        // The point of the grid: most means need neither the exact mean nor
        // a search among all colours.
        EXPECT_LT(exactTaken, trials / 4);
    }
}

TEST(MeanMatcherTest, NearMeansAsFarOffAsAllowedChooseTheSame) {
    for (const MatcherCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const ColourMatcher matcher(c.palette, c.allowed, c.rule);
        MeanMatcher means(matcher);
        Random random(8);
        for (int trial = 0; trial < 5000; ++trial) {
            const LinearRgb mean = MixOf(c.palette, random, 4).Mean();
            const auto off = [&](double value) {
                const double moved = value + (random.Below(3) - 1.0) * MeanMatcher::nearMeanError;
                return moved < 0 ? value : moved;
            };
            const LinearRgb near{off(mean.red), off(mean.green), off(mean.blue)};
            ASSERT_EQ(means.Nearest(near, [&] { return mean; }), matcher.NearestToLinear(mean)) << "trial " << trial;
        }
    }
}

TEST(MeanMatcherTest, NoAllowedColourAnswersZero) {
    const RgbPalette palette = RandomPalette(50, 1);
    const ColourMatcher matcher(palette, ColourSet(), {MatchMethod::oklab, 2.5});
    MeanMatcher means(matcher);
    const LinearRgb grey{0.2, 0.2, 0.2};
    EXPECT_EQ(means.Nearest(grey, [&] { return grey; }), 0);
}

TEST(NearCubeRootTest, WithinItsBoundOfTheExactRoot) {
    Random random(9);
    std::vector<double> values = {1e-30, 1e-5, 0.0031308, 0.5, 1, 1.0000000000000002, 2, 8, 1e10, 1e30};
    for (int k = 0; k < 100000; ++k) values.push_back(std::pow(10.0, -6 + 7 * random.Unit()));
    for (const double x : values) {
        const double exact = CubeRoot(x);
        ASSERT_LE(std::fabs(NearCubeRoot(x) - exact), 1e-13 * exact) << x;
    }
}

}  // namespace
