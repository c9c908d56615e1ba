// The tables of a Jedi Knight colormap made for a Dark Forces palette, so
// that pictures keep their Dark Forces indices in Jedi Knight.
//
// Light tables, 64 of them, table 0 darkest and 63 full light, either
// - copied from a Dark Forces colormap's 32: table l is Dark Forces table
//   floor((62 l + 63) / 126), the nearest by intensity (l/63 against d/31); or
// - computed: table 63 maps every colour to itself, and in table l < 63
//   colour c goes to the colour nearest to c darkened in linear light (each
//   channel's linear value times l/63).
// The transparency table: entry 256 a + b is a when a = b, else the colour
// nearest to the mean of a and b in linear light ((x + y) x 0.5 per channel),
// so it is symmetric.
// "Nearest" is ColourMatcher::NearestToLinear under the rule, among all 256
// colours, the lowest index winning a tie: the choice of a box-filtered
// level's mean.
#pragma once

#include "core/colour_matcher.h"
#include "formats/rgb_palette.h"

#include <memory>

class CColormap;
class CDarkForcesColormap;

// Light tables copied from a Dark Forces colormap.
void CopyDarkForcesLights(const CDarkForcesColormap& darkForces, CColormap& colormap);

// Light tables computed for the palette, their rows shared among `workers`
// threads (0: one per hardware thread); the bytes are the same for any count.
void ComputeLightLevels(const RgbPalette& palette, const MatchRule& rule, CColormap& colormap, int workers = 0);

// The transparency table for the palette; sets the flag that it is there.
void ComputeTransparencyTable(const RgbPalette& palette, const MatchRule& rule, CColormap& colormap,
                              int workers = 0);

struct ColormapRecipe {
    const CDarkForcesColormap* lights = nullptr;  // none: the light tables are computed
    MatchRule rule;
    bool transparencyTable = true;
    int workers = 0;  // threads that compute the tables; 0: one per hardware thread
};

// A whole colormap whose palette is the Dark Forces palette as a conversion
// takes it (formats/dark_forces_palette.h: ExpandSixBit on each component).
std::unique_ptr<CColormap> MakeColormap(const RgbPalette& darkForces, const ColormapRecipe& recipe);
