/*
 * Builds the sets of Jedi Knight colours a match may choose from, widening a set that a rule would
 * leave empty.
 */
#include "core/fullbright.h"

#include "formats/colormap.h"

ColourSet FullBrightColours(const CColormap& colormap) {
    ColourSet fullBright;
    fullBright.set();
    // One table that moves j clears its bit for good; no later table can set it again.
    for (const auto& table : colormap.m_lightLevels)
        for (int j = 0; j < 256; ++j)
            if (table[j] != j) fullBright.reset(static_cast<std::size_t>(j));
    return fullBright;
}

ColourSet MatchableColours(const CColormap& colormap, bool avoidFullbright) {
    ColourSet all;
    all.set();
    if (!avoidFullbright) return all;
    const ColourSet ordinary = ~FullBrightColours(colormap);
    return ordinary.none() ? all : ordinary;
}

ColourSet KeyedMatchableColours(ColourSet matchable) {
    matchable.reset(0);
    if (matchable.none()) matchable.set().reset(0);
    return matchable;
}
