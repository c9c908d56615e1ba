// Mipmap levels made by averaging boxes of the picture instead of taking one
// pixel of each, so that fine patterns fade into their mean colour at a
// distance instead of shimmering.
//
// Level i is w x h = SizeOfMatLevel(W, H, i); its pixel (x, y), y from the
// top, covers the picture's columns floor(x W / w) up to, not including,
// floor((x + 1) W / w), and the rows floor(y H / h) up to floor((y + 1) H / h),
// in exact integer arithmetic. Its colour is the mean of the covered pixels'
// colours in linear light (an sRGB mean would darken every edge between light
// and dark), matched to the nearest allowed colour of the same palette. A box
// whose pixels all hold the same index has that colour as its mean, exactly.
#pragma once

#include "core/colour_matcher.h"
#include "core/oklab.h"
#include "formats/rgb_palette.h"

#include <cstdint>
#include <vector>

class CImageCell;

class BoxFilter {
public:
    // For pixels that are indices into palette; matcher chooses among the
    // colours of the same palette. Both must outlive the filter.
    BoxFilter(const RgbPalette& palette, const ColourMatcher& matcher);

    // The matched mean of the cell's columns [left, right) and rows [top,
    // bottom), rows counted from the top; the box must lie in the picture and
    // hold at least one pixel.
    std::uint8_t BoxColour(const CImageCell& cell, std::int32_t left, std::int32_t right, std::int32_t top,
                           std::int32_t bottom) const;

    // Levels 1 .. mipmapCount - 1 of the cell, up to the first empty one, each
    // in rows from the top, each row left to right. Raises OutOfMemory.
    std::vector<std::vector<std::uint8_t>> ReducedLevels(const CImageCell& cell, std::int32_t mipmapCount) const;

private:
    const ColourMatcher& m_matcher;
    LinearRgb m_linear[256];
    std::uint8_t m_ownColour[256];  // the nearest allowed colour to each colour itself
};
