// Mipmap levels made by averaging boxes of the picture instead of taking one
// pixel of each, so that fine patterns fade into their mean colour at a
// distance instead of shimmering.
//
// Level i is w x h = SizeOfMatLevel(W, H, i); its pixel (x, y), y from the
// top, covers the picture's columns floor(x W / w) up to, not including,
// floor((x + 1) W / w), and the rows floor(y H / h) up to floor((y + 1) H / h),
// in exact integer arithmetic. Its colour is the mean of the covered pixels'
// colours in linear light (an sRGB mean would darken every edge between light
// and dark), matched to the nearest allowed colour of the same palette.
//
// The sums are exact (core/linear_sum.h), so a mean does not depend on the
// order the pixels come in. A box whose pixels all hold the same index is
// that index's own colour matched, without a mean; a box whose sums are
// those of a box matched before takes that box's colour.
//
// A keyed filter is for a see-through picture, whose index 0 is its colour
// key: a level pixel is the key when at least half of the pixels it covers
// are, and otherwise the mean of the covered pixels that are not, so that
// the key neither bleeds into its neighbours' colours nor spreads. Its matcher
// must leave out index 0, so that no mean becomes see-through.
#pragma once

#include "core/colour_matcher.h"
#include "core/linear_sum.h"
#include "formats/rgb_palette.h"

#include <cstdint>
#include <vector>

class CImageCell;

class BoxFilter {
public:
    // For pixels that are indices into palette; matcher chooses among the
    // colours of the same palette and must outlive the filter.
    BoxFilter(const RgbPalette& palette, const ColourMatcher& matcher);

    // Index 0 of the pixels is the colour key (see above).
    struct Keyed {};
    BoxFilter(const RgbPalette& palette, const ColourMatcher& matcher, Keyed);

    static constexpr std::uint8_t keyIndex = 0;

    // The matched mean of the cell's columns [left, right) and rows [top,
    // bottom), rows counted from the top; the box must lie in the picture and
    // hold at least one pixel.
    std::uint8_t BoxColour(const CImageCell& cell, std::int32_t left, std::int32_t right, std::int32_t top,
                           std::int32_t bottom) const;

    // The matched mean of all the cell's pixels other than index 0, whatever
    // their share; 0 when there are none.
    std::uint8_t KeylessColour(const CImageCell& cell) const;

    // Levels 1 .. mipmapCount - 1 of the cell, up to the first empty one, each
    // in rows from the top, each row left to right. Raises OutOfMemory.
    std::vector<std::vector<std::uint8_t>> ReducedLevels(const CImageCell& cell, std::int32_t mipmapCount) const;

private:
    // Columns [left, right) and rows [top, bottom) of a picture, rows from
    // the top.
    struct PixelBox {
        std::int32_t left, right, top, bottom;
    };
    // What a box's pixels come to: the exact sum of their light; of a keyed
    // filter's box, of its pixels other than the key, and keys counts the
    // rest.
    struct BoxSum {
        LinearSum light;
        std::int64_t keys = 0;
        int uniformIndex = -1;  // the index all the summed pixels hold, if they do
    };
    // Sums of boxes of several indices matched before, with their colours,
    // each in its place of a table (see box_filter.cpp): the boxes of a
    // smooth picture hold the same few mixtures over and over, at every
    // level, and the same sums have the same colour.
    struct MatchedSum {
        LinearSum light;
        std::uint8_t colour = 0;
    };
    using MatchedSums = std::vector<MatchedSum>;

    // The index every pixel of the box holds, or -1 where they differ.
    int OnlyIndex(const CImageCell& cell, const PixelBox& box) const;
    template <bool keyed>
    BoxSum SumOf(const CImageCell& cell, const PixelBox& box) const;
    // The box's colour; matched, where there is one, holds the sums matched
    // before and is given this box's.
    std::uint8_t ColourOf(const CImageCell& cell, const PixelBox& box, MatchedSums* matched) const;

    const ColourMatcher& m_matcher;
    bool m_keyed = false;
    // Each colour's linear light, times 2^64 (see LinearSum).
    struct LinearColour {
        LinearSum::Wide red, green, blue;
    };
    LinearColour m_light[256];
    std::uint8_t m_ownColour[256];  // the nearest allowed colour to each colour itself
};
