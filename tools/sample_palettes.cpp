/*
 * Builds two 256-colour palettes from one table of sixteen three-point ramps, and derives
 * light-level tables from a finished palette. The Dark Forces palette stores the ramps in table
 * order from dark to light, and Shade computes indices for that layout only. The Jedi Knight
 * palette rearranges the ramps, runs them from light to dark and turns their hues. MakeLightLevels
 * searches the palette with NearestEntry for each colour at each brightness, so its tables hold
 * indices into the palette it was given.
 */
#include "tools/sample_palettes.h"

#include <algorithm>
#include <cmath>

namespace {

// Shadow, middle and highlight of each ramp, in 6-bit units (0..63).
struct RampKeys {
    double dark[3];
    double mid[3];
    double light[3];
};

// The rows stand in the order of the Ramp enumerators, because both palettes use a Ramp's value as
// the row number. A reordered enum needs the same reorder here.
const RampKeys rampKeys[rampCount] = {
    {{0, 0, 0}, {31.5, 31.5, 31.5}, {63, 63, 63}},    // grey: black to white
    {{6, 1, 1}, {40, 12, 8}, {60, 36, 28}},           // brick
    {{5, 3, 1}, {32, 20, 10}, {56, 44, 30}},          // brown
    {{10, 8, 4}, {44, 38, 24}, {63, 60, 48}},         // sand
    {{2, 4, 8}, {18, 26, 40}, {48, 54, 63}},          // metal blue
    {{4, 5, 6}, {28, 30, 33}, {58, 60, 62}},          // steel grey
    {{1, 6, 1}, {10, 36, 8}, {40, 63, 34}},           // green
    {{5, 6, 1}, {28, 32, 10}, {54, 58, 36}},          // olive
    {{8, 6, 0}, {52, 46, 4}, {63, 63, 40}},           // yellow
    {{8, 3, 0}, {56, 28, 2}, {63, 52, 30}},           // orange
    {{8, 0, 0}, {56, 4, 4}, {63, 40, 40}},            // red
    {{0, 6, 7}, {4, 40, 44}, {40, 63, 63}},           // teal
    {{0, 0, 10}, {8, 16, 58}, {40, 48, 63}},          // blue
    {{5, 0, 8}, {34, 10, 46}, {58, 44, 63}},          // purple
    {{10, 5, 4}, {50, 32, 26}, {63, 54, 48}},         // skin
    {{6, 2, 0}, {38, 16, 4}, {60, 40, 22}},           // rust
};

// Where each ramp lies in the Jedi Knight palette: slot s holds ramp
// jediKnightOrder[s] at indices 16 s .. 16 s + 15.
const Ramp jediKnightOrder[rampCount] = {
    Ramp::blue, Ramp::green, Ramp::red, Ramp::yellow, Ramp::grey, Ramp::purple,
    Ramp::teal, Ramp::orange, Ramp::brick, Ramp::steel, Ramp::metal, Ramp::brown,
    Ramp::sand, Ramp::olive, Ramp::rust, Ramp::skin,
};

// One component of a ramp at t in [0, 1]: dark to middle to light.
double RampComponent(const RampKeys& keys, int component, double t) {
    // The middle key falls between two shades: with 16 levels t is 7/15 or 8/15 around it, so grey
    // gets 29 at level 7 and 34 at level 8 in the Dark Forces palette.
    if (t < 0.5) {
        const double u = t * 2.0;
        return keys.dark[component] + (keys.mid[component] - keys.dark[component]) * u;
    }
    const double u = (t - 0.5) * 2.0;
    return keys.mid[component] + (keys.light[component] - keys.mid[component]) * u;
}

// Rounds halves up and clamps before the cast, since converting a double outside 0..255 to a byte
// is undefined.
std::uint8_t ClampRound(double value, double maximum) {
    const double rounded = std::floor(value + 0.5);
    return static_cast<std::uint8_t>(std::min(std::max(rounded, 0.0), maximum));
}

// Turns the hue of a colour by an angle, keeping its luminance and leaving
// greys grey.
void TurnHue(double angleDegrees, double& r, double& g, double& b) {
    const double a = angleDegrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // The weights of each row add up to 1 within a few thousandths at any angle, which keeps greys
    // nearly grey. The results go to new variables because all three rows need the old r, g and b.
    const double nr = (0.299 + 0.701 * c + 0.168 * s) * r + (0.587 - 0.587 * c + 0.330 * s) * g +
                      (0.114 - 0.114 * c - 0.497 * s) * b;
    const double ng = (0.299 - 0.299 * c - 0.328 * s) * r + (0.587 + 0.413 * c + 0.035 * s) * g +
                      (0.114 - 0.114 * c + 0.292 * s) * b;
    const double nb = (0.299 - 0.300 * c + 1.250 * s) * r + (0.587 - 0.588 * c - 1.050 * s) * g +
                      (0.114 + 0.886 * c - 0.203 * s) * b;
    r = nr;
    g = ng;
    b = nb;
}

}  // namespace

// Shade(Ramp::brick, 20) clamps the level to 15 and gives 1 * 16 + 15 = 31.
std::uint8_t Shade(Ramp ramp, int level) {
    const int clamped = std::min(std::max(level, 0), shadesPerRamp - 1);
    return static_cast<std::uint8_t>(static_cast<int>(ramp) * shadesPerRamp + clamped);
}

Palette MakeDarkForcesPalette() {
    Palette palette;
    for (int ramp = 0; ramp < rampCount; ++ramp) {
        for (int level = 0; level < shadesPerRamp; ++level) {
            const double t = level / double(shadesPerRamp - 1);
            Rgb& entry = palette[static_cast<std::size_t>(ramp * shadesPerRamp + level)];
            entry.r = ClampRound(RampComponent(rampKeys[ramp], 0, t), 63.0);
            entry.g = ClampRound(RampComponent(rampKeys[ramp], 1, t), 63.0);
            entry.b = ClampRound(RampComponent(rampKeys[ramp], 2, t), 63.0);
        }
    }
    return palette;
}

Palette MakeJediKnightPalette() {
    Palette palette;
    for (int slot = 0; slot < rampCount; ++slot) {
        // Slot 4 holds grey, so indices 64..79 run from the lightest grey at 64 down to black at
        // 79.
        const RampKeys& keys = rampKeys[static_cast<int>(jediKnightOrder[slot])];
        for (int step = 0; step < shadesPerRamp; ++step) {
            // Light first; a gentler curve that spends more shades on the
            // bright end than the Dark Forces ramps do.
            const double t = std::pow(1.0 - step / double(shadesPerRamp - 1), 0.8);
            double r = RampComponent(keys, 0, t) * 255.0 / 63.0;
            double g = RampComponent(keys, 1, t) * 255.0 / 63.0;
            double b = RampComponent(keys, 2, t) * 255.0 / 63.0;
            // The turn can push a component below 0 or above 255, which ClampRound then cuts back.
            TurnHue(9.0, r, g, b);
            Rgb& entry = palette[static_cast<std::size_t>(slot * shadesPerRamp + step)];
            entry.r = ClampRound(r, 255.0);
            entry.g = ClampRound(g, 255.0);
            entry.b = ClampRound(b, 255.0);
        }
    }
    return palette;
}

std::uint8_t NearestEntry(const Palette& palette, double r, double g, double b) {
    std::size_t best = 0;
    double bestDistance = 0.0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const double dr = palette[i].r - r;
        const double dg = palette[i].g - g;
        const double db = palette[i].b - b;
        const double distance = dr * dr + dg * dg + db * db;
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

std::vector<std::uint8_t> MakeLightLevels(const Palette& palette) {
    std::vector<std::uint8_t> tables;
    tables.reserve(static_cast<std::size_t>(lightLevelCount) * palette.size());
    for (int level = 0; level < lightLevelCount; ++level) {
        const double factor = level / double(lightLevelCount - 1);
        for (const Rgb& colour : palette) {
            // The scaled components stay unrounded for the search. At level 63 a colour finds
            // itself, or the lowest entry of the same colour. The result for colour i at level k
            // lands at k * 256 + i.
            tables.push_back(NearestEntry(palette, colour.r * factor, colour.g * factor,
                                          colour.b * factor));
        }
    }
    return tables;
}
