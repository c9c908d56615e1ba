// Full-bright colours: the colours of a Jedi Knight colormap that light does
// not darken.
//
// The game shades a texture through the colormap's 64 light-level tables,
// from darkest to full light; a colour that every table maps to itself looks
// the same in a dark corridor as under a lamp. Such colours are meant for
// lights, screens and fire: an ordinary wall that lands on them glows.
#pragma once

#include "core/palette_types.h"

class CColormap;

// Colour j is set when all 64 light-level tables map j to j.
ColourSet FullBrightColours(const CColormap& colormap);

// The colours a match may choose: every colour, or, with avoidFullbright,
// every colour that is not full-bright. When every colour is full-bright,
// all of them are kept, since a match needs one to choose.
ColourSet MatchableColours(const CColormap& colormap, bool avoidFullbright);

// The colours a see-through picture's other pixels may take: the matchable
// ones but index 0, its key; all others but 0 when 0 was the only one.
ColourSet KeyedMatchableColours(ColourSet matchable);
