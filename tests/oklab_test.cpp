// Linear light and OKLab: published reference values, the roots that round
// alike on every platform, and one checksum of the tables that the native
// and the Windows suites both check.
#include "core/oklab.h"
#include "core/portable_roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

std::int64_t UlpsApart(double a, double b) {
    std::int64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x > y ? x - y : y - x;
}

TEST(PortableRootsTest, PerfectPowersComeOutExact) {
    struct Case {
        double x;
        int power, root;
        double expected;
    };
    const Case cases[] = {
        {8.0, 1, 3, 2.0},         {0.125, 1, 3, 0.5},      {27.0, 1, 3, 3.0},
        {1.0, 12, 5, 1.0},        {1024.0, 1, 5, 4.0},     {4096.0, 5, 12, 32.0},
        {1.0 / 4096, 5, 12, 1.0 / 32}, {1.0 / 32, 12, 5, 1.0 / 4096},
        {0.0, 1, 3, 0.0},         {0.0, 12, 5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "^(" + std::to_string(c.power) + "/" + std::to_string(c.root) + ")");
        EXPECT_EQ(RationalPower(c.x, c.power, c.root), c.expected);
    }
    EXPECT_EQ(CubeRoot(-27.0), -3.0);
}

TEST(PortableRootsTest, WithinAFewUnitsOfTheLibraryFunctions) {
    // The libraries themselves are off by up to a few units in the last place
    // (which is why these functions exist); anything beyond that is a fault.
    // Over the ranges where the sRGB curves use them (from 0.08 and 0.003
    // on): further down, the exponents 2.4 and 1 / 2.4, which a double holds
    // only nearly, take pow away from the exact powers by more.
    for (int i = 0; i <= 20000; ++i) {
        const double x = 0.003 + i / 20000.0 * 1.5;
        ASSERT_LE(UlpsApart(CubeRoot(x), std::cbrt(x)), 4) << x;
        if (x >= 0.08) {
            ASSERT_LE(UlpsApart(RationalPower(x, 12, 5), std::pow(x, 2.4)), 4) << x;
        }
        ASSERT_LE(UlpsApart(RationalPower(x, 5, 12), std::pow(x, 1 / 2.4)), 4) << x;
    }
    for (const double tiny : {1e-300, 3e-20, 7e-9}) EXPECT_LE(UlpsApart(CubeRoot(tiny), std::cbrt(tiny)), 4) << tiny;
}

TEST(OkLabTest, PublishedValues) {
    // sRGB red, green, blue, white and black in OKLab, as CSS Color 4 gives them.
    struct Case {
        RgbColour colour;
        double L, a, b;
    };
    const Case cases[] = {
        {{255, 0, 0}, 0.627955, 0.224863, 0.125846},
        {{0, 255, 0}, 0.866440, -0.233888, 0.179498},
        {{0, 0, 255}, 0.452014, -0.032457, -0.311528},
        {{255, 255, 255}, 1.0, 0.0, 0.0},
        {{0, 0, 0}, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colour.red) + " " + std::to_string(c.colour.green) + " " +
                     std::to_string(c.colour.blue));
        const OkLab lab = OkLabOf(c.colour);
        EXPECT_NEAR(lab.L, c.L, 1e-6);
        EXPECT_NEAR(lab.a, c.a, 1e-6);
        EXPECT_NEAR(lab.b, c.b, 1e-6);
    }
}

TEST(OkLabTest, TheSrgbCurveAndItsInverse) {
    const std::array<double, 256>& linear = LinearComponents();
    EXPECT_EQ(linear[0], 0.0);
    EXPECT_EQ(linear[10], 10 / 255.0 / 12.92);  // below 0.04045: the straight part
    EXPECT_NEAR(linear[11], std::pow((11 / 255.0 + 0.055) / 1.055, 2.4), 1e-17);
    EXPECT_NEAR(linear[128], 0.21586050011389926, 1e-16);
    EXPECT_LE(UlpsApart(linear[255], 1.0), 2);
    for (int c = 1; c < 256; ++c) {
        ASSERT_GT(linear[c], linear[c - 1]) << c;
        ASSERT_NEAR(SrgbFromLinear(linear[c]), c, 1e-9) << c;
        ASSERT_EQ(LinearFromSrgb(c), linear[c]) << c;
    }
}

// FNV-1a over the bytes of doubles, least significant byte first.
class Checksum {
public:
    void Add(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 8; ++i) {
            m_hash ^= (bits >> (8 * i)) & 0xFF;
            m_hash *= 1099511628211u;
        }
    }
    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 14695981039346656037u;
};

TEST(OkLabTest, TablesAreTheSameOnEveryPlatform) {
    // The native and the Windows builds of this suite both check these
    // figures, so a platform whose tables differ in a single bit fails here.
    Checksum linear;
    for (const double value : LinearComponents()) linear.Add(value);
    Checksum lab;
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                const OkLab colour = OkLabOf({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                              static_cast<std::uint8_t>(b)});
                lab.Add(colour.L);
                lab.Add(colour.a);
                lab.Add(colour.b);
            }
    Checksum inverse;
    for (int i = 0; i <= 1000; ++i) inverse.Add(SrgbFromLinear(i / 1000.0));
    EXPECT_EQ(linear.Value(), 0x52d76301084c93a3u) << std::hex << linear.Value();
    EXPECT_EQ(lab.Value(), 0x4a9e1aeb69024faau) << std::hex << lab.Value();
    EXPECT_EQ(inverse.Value(), 0x7cf08e960d4c9792u) << std::hex << inverse.Value();
}

}  // namespace
