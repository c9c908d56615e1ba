// Matching Dark Forces colours to the nearest Jedi Knight colours.
#pragma once

#include "core/palette_types.h"

#include <cstdint>

// The Jedi Knight index nearest to Dark Forces colour darkForcesIndex under
// the weighted distance: red differences count `weight` times, green
// (weight + 1) / 2 times, blue once. The lowest index wins a tie. A weight
// that makes every distance undefined (not a number) gives index 0.
std::int32_t FindNearestColour(const RgbPalette& darkForces, const RgbPalette& jediKnight,
                               double weight, int darkForcesIndex);

// FindNearestColour for every Dark Forces index, in ascending order.
ConversionTable BuildConversionTable(const RgbPalette& darkForces, const RgbPalette& jediKnight,
                                     double weight);

// The Jedi Knight palette held in a colormap's 768 palette bytes, unscaled.
RgbPalette PaletteFromBytes(const std::uint8_t (&bytes)[768]);
