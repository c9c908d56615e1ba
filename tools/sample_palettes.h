// The two generated palettes of the sample set and the light-level tables of
// its colormap.
//
// Both palettes are built from the same sixteen colour ramps of sixteen
// shades, but the Jedi Knight one stores its ramps in another order, each
// from light to dark, with slightly turned hues and a different shade curve.
// So almost no colour keeps its index, and the colour matching of a
// conversion visibly renumbers every pixel.
#ifndef VORLIX_TOOLS_SAMPLE_PALETTES_H
#define VORLIX_TOOLS_SAMPLE_PALETTES_H

#include <array>
#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

using Palette = std::array<Rgb, 256>;

enum class Ramp : int {
    grey, brick, brown, sand, metal, steel, green, olive,
    yellow, orange, red, teal, blue, purple, skin, rust
};

constexpr int rampCount = 16;
constexpr int shadesPerRamp = 16;
constexpr int lightLevelCount = 64;

// The Dark Forces palette index of a shade of a ramp: level 0 is the darkest,
// 15 the lightest; levels outside that range are clamped. Index 0 is black.
std::uint8_t Shade(Ramp ramp, int level);

// Components 0..63, as a Dark Forces PAL file holds them.
Palette MakeDarkForcesPalette();

// Components 0..255, as a Jedi Knight colormap holds them.
Palette MakeJediKnightPalette();

// The index of the entry nearest to a colour (squared RGB distance, the
// lowest index on a tie).
std::uint8_t NearestEntry(const Palette& palette, double r, double g, double b);

// 64 tables of 256 indices, table 0 first: table k maps every colour to the
// entry nearest to that colour scaled by k / 63, so table 0 is black and
// table 63 full brightness.
std::vector<std::uint8_t> MakeLightLevels(const Palette& palette);

#endif
