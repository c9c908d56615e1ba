// The conversion table of a run under its settings: the weighted distance
// of BuildConversionTable, or the match of ColourMatcher when another match or
// the full-bright rule is asked for.
#pragma once

#include "core/conversion_settings.h"
#include "core/palette_types.h"
#include "formats/rgb_palette.h"

class CColormap;

// For every Dark Forces colour, the Jedi Knight index a run with settings
// writes for it (matchMethod, colourWeight and avoidFullbright count).
ConversionTable BuildRunTable(const RgbPalette& darkForces, const CColormap& colormap,
                              const ConversionSettings& settings);

// The table of see-through pictures, whose colour key is index 0: Dark Forces
// colour 0 gives 0, every other colour the match of BuildRunTable among the
// Jedi Knight colours other than 0 (and, with avoidFullbright, than the
// full-bright ones), so that nothing else becomes see-through.
ConversionTable BuildKeyedRunTable(const RgbPalette& darkForces, const CColormap& colormap,
                                   const ConversionSettings& settings);
