// The nearest allowed colour of a palette, for any colour, under either match
// of a run.
//
// weighted: the distance of 8-bit RGB with red counting `weight` times, green
//   (weight + 1) / 2 times and blue once, as BuildConversionTable measures it
//   (core/colour_matching.h); a colour given in linear light is first taken
//   back to sRGB, as a double on the 0..255 scale.
// oklab: the squared Euclidean distance in OKLab (core/oklab.h); the weight
//   plays no part.
// Only allowed colours are candidates; among candidates at the same distance
// the lowest index wins.
#pragma once

#include "core/conversion_settings.h"
#include "core/oklab.h"
#include "core/palette_types.h"
#include "formats/rgb_palette.h"

#include <cstdint>

struct MatchRule {
    MatchMethod method = MatchMethod::weighted;
    double weight = 2.5;
};

class ColourMatcher {
public:
    // allowed must hold at least one colour; without any, every answer is 0.
    ColourMatcher(const RgbPalette& palette, const ColourSet& allowed, const MatchRule& rule);

    // The nearest allowed colour to an 8-bit colour.
    std::uint8_t Nearest(RgbColour colour) const;

    // The nearest allowed colour to a colour in linear light (a mean of colours).
    std::uint8_t NearestToLinear(const LinearRgb& colour) const;

    // The same answer for a caller that holds each component of colour taken
    // back to sRGB already (srgb: SrgbFromLinear of each), as one that meets
    // the same components many times keeps them: the weighted match compares
    // those, OKLab the linear values.
    std::uint8_t NearestToLinear(const LinearRgb& colour, const LinearRgb& srgb) const;

private:
    // A colour's place in the space the match compares colours in: the
    // weighed 8-bit components, or L, a and b of OKLab. Either way the nearest
    // colour is the one at the smallest Euclidean distance.
    struct Point {
        double x = 0, y = 0, z = 0;
    };

    // The weighted match's coordinates (red x weight, green x (weight + 1) / 2, blue).
    Point Weighed(double red, double green, double blue) const;
    // Where a colour in linear light lies in the space of the match.
    Point PlaceOfLinear(const LinearRgb& colour) const;
    // The nearest allowed colour to a place: by the search below, or by the
    // scans where the places are not all finite.
    std::uint8_t NearestTo(const Point& source) const;
    // Scans of the allowed colours in index order, each taking only a
    // strictly nearer colour, so that the lowest index at the least distance
    // wins.
    std::uint8_t NearestWeighted(const Point& source) const;
    std::uint8_t NearestOkLab(const Point& source) const;
    // The same answers, searching outwards from the source along the first
    // coordinate and stopping where that alone is farther than the best.
    std::uint8_t SearchWeighted(const Point& source) const;
    // Visits the sorted candidates from the first at or above `first`
    // upwards, then downwards from the one below it, each way until beyond(k).
    template <class Visit, class Beyond>
    void WalkOutwards(double first, const Visit& visit, const Beyond& beyond) const;
    std::uint8_t SearchOkLab(const Point& source) const;

    MatchRule m_rule;
    int m_nCount = 0;                // allowed colours, in ascending index order
    std::uint8_t m_indices[256] = {};
    Point m_points[256] = {};        // weighed colours, or L, a, b
    // The allowed colours again, ordered by their first coordinate (by index
    // where it is equal); empty when a coordinate is not a finite number, and the
    // plain scans answer instead.
    int m_nSorted = 0;
    std::uint8_t m_sortedIndices[256] = {};
    Point m_sortedPoints[256] = {};
};

// For every Dark Forces colour, the colour that matcher (over the Jedi Knight
// palette) chooses for it.
ConversionTable BuildMatchedTable(const RgbPalette& darkForces, const ColourMatcher& matcher);
