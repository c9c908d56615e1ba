// Matching Dark Forces colours to the nearest Jedi Knight colours.
#pragma once

#include "core/palette_types.h"
#include "formats/rgb_palette.h"

#include <cstdint>

class CBmImage;

// The Jedi Knight index nearest to Dark Forces colour darkForcesIndex under
// the weighted distance: red differences count `weight` times, green
// (weight + 1) / 2 times, blue once. The lowest index wins a tie. A weight
// that makes every distance undefined (not a number) gives index 0.
std::int32_t FindNearestColour(const RgbPalette& darkForces, const RgbPalette& jediKnight,
                               double weight, int darkForcesIndex);

// FindNearestColour for every Dark Forces index, in ascending order.
ConversionTable BuildConversionTable(const RgbPalette& darkForces, const RgbPalette& jediKnight,
                                     double weight);

// The table for see-through pictures, whose colour key is index 0: Dark
// Forces colour 0 gives 0, every other colour the nearest of Jedi Knight
// colours 1 to 255 (ties and undefined distances as above), so that nothing
// else becomes see-through.
ConversionTable BuildKeyedConversionTable(const RgbPalette& darkForces, const RgbPalette& jediKnight,
                                          double weight);

// Replaces the first width x height pixel bytes of every cell of image (the
// bytes that are the picture) by the low 8 bits of their table entries.
void RemapColours(CBmImage& image, const ConversionTable& table);

// As RemapColours, each see-through picture (IsTransparent) through
// keyedTable instead.
void RemapColours(CBmImage& image, const ConversionTable& table, const ConversionTable& keyedTable);
