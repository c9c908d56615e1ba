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
// order the pixels come in, and a box whose pixels all hold the same index
// has that colour as its mean, exactly.
//
// A keyed filter is for a see-through picture, whose index 0 is its colour
// key: a level pixel is the key when at least half of the pixels it covers
// are, and otherwise the mean of the covered pixels that are not, so that
// the key neither bleeds into its neighbours' colours nor spreads. Its matcher
// must leave out index 0, so that no mean becomes see-through.
#pragma once

#include "core/colour_matcher.h"
#include "core/linear_sum.h"
#include "core/mean_matcher.h"
#include "formats/mat_layout.h"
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

    // Levels 1 .. mipmapCount - 1 of the cell, up to the first empty one, each
    // in rows from the top, each row left to right. Raises OutOfMemory.
    std::vector<std::vector<std::uint8_t>> ReducedLevels(const CImageCell& cell, std::int32_t mipmapCount) const;

    // Columns [left, right) and rows [top, bottom) of a picture, rows from
    // the top.
    struct PixelBox {
        std::int32_t left, right, top, bottom;
        std::int64_t Area() const { return std::int64_t{right - left} * (bottom - top); }
    };

    // What a box's pixels come to: the sum of their linear colours, to
    // within 2^-44 a pixel (nearSumScale), how many there are, and the bits
    // their indices share; of a keyed filter's box, these are of its pixels
    // other than the key, and keys counts the rest. The near sums are plain
    // 64-bit integers, cheap to add up level by level; where they cannot
    // tell the colour, the box is summed again exactly (core/linear_sum.h).
    // The sums of a box whose pixels all hold one index may be left out (its
    // colour is that index's own); they are then that index's times count.
    struct BoxSum {
        std::uint64_t red = 0, green = 0, blue = 0;
        std::int64_t count = 0;
        std::int64_t keys = 0;
        std::uint8_t anyBits = 0;     // set in some index
        std::uint8_t allBits = 0xFF;  // set in every index
        // The index all its pixels hold, or -1 when they differ or there are
        // none.
        int UniformIndex() const { return count > 0 && anyBits == allBits ? anyBits : -1; }
    };
    static constexpr double nearSumScale = 0x1p44;

    // The same of a box summed exactly.
    struct ExactBoxSum {
        LinearSum light;
        std::int64_t keys = 0;
        std::uint8_t anyBits = 0;
        std::uint8_t allBits = 0xFF;
        int UniformIndex() const { return light.count > 0 && anyBits == allBits ? anyBits : -1; }
    };
    // Boxes of more pixels than this could overflow the near sums, and are
    // summed exactly from the start.
    static constexpr std::int64_t nearSumLimit = std::int64_t{1} << 18;

private:
    template <bool keyed>
    BoxSum SumOf(const CImageCell& cell, const PixelBox& box) const;
    template <bool keyed>
    ExactBoxSum ExactSumOf(const CImageCell& cell, const PixelBox& box) const;
    // A box of a level that halves the one before: the index all its pixels
    // hold, or `mixed` with the near sums of their light.
    struct HalvedBox {
        static constexpr std::uint16_t mixed = 256;
        std::uint16_t index = mixed;
        std::uint64_t red = 0, green = 0, blue = 0;
    };
    // The colour of the box of pixels a, b, c, d (not all the same) of
    // columns left and left + 1 and rows top and top + 1, which it describes
    // in box.
    std::uint8_t MixedFourColour(const CImageCell& cell, std::int32_t left, std::int32_t top, unsigned a, unsigned b,
                                 unsigned c, unsigned d, HalvedBox& box) const;
    // The same of a box whose sums are known, from the fours met before
    // where it is one of them.
    std::uint8_t KnownFourColour(const CImageCell& cell, std::int32_t left, std::int32_t top, unsigned a, unsigned b,
                                 unsigned c, unsigned d, const HalvedBox& box) const;
    // The colour of a box of count pixels of more than one index, whose near
    // sums are red, green and blue.
    std::uint8_t MixedColour(const CImageCell& cell, const PixelBox& box, std::uint64_t red, std::uint64_t green,
                             std::uint64_t blue, std::int64_t count) const;
    // The levels from first up to last, the first half the picture's sides
    // and each half the one before's, of a filter without a key.
    void ReduceHalvingLevels(const CImageCell& cell, std::vector<MatLevelSize>::const_iterator first,
                             std::vector<MatLevelSize>::const_iterator last,
                             std::vector<std::vector<std::uint8_t>>& levels) const;
    std::uint8_t ColourOf(const CImageCell& cell, const PixelBox& box, const BoxSum& sum) const;
    // Adds the sum of a box to that of a larger box holding it.
    void AddBox(BoxSum& into, const BoxSum& part) const;
    // The levels from first up to last, each of whose sides divide those of
    // the level before, appended to levels.
    template <bool keyed>
    void ReduceNestedLevels(const CImageCell& cell, std::vector<MatLevelSize>::const_iterator first,
                            std::vector<MatLevelSize>::const_iterator last,
                            std::vector<std::vector<std::uint8_t>>& levels) const;

    bool m_keyed = false;
    // Each colour's linear light, times 2^64 exactly and times 2^44 cut
    // down to an integer.
    struct LinearColour {
        LinearSum::Wide red, green, blue;
    };
    struct NearColour {
        std::uint64_t red, green, blue, unused;
    };
    LinearColour m_light[256];
    NearColour m_nearLight[256];
    std::uint8_t m_ownColour[256];  // the nearest allowed colour to each colour itself
    // The colours of boxes of four pixels met before: the four indices in
    // ascending order in the low 32 bits, the colour above them, and a flag.
    // Noise over a few colours makes the same fours again and again; a four
    // replaces whatever shared its place.
    static constexpr int knownFoursBits = 15;
    static constexpr std::uint64_t knownFourFlag = std::uint64_t{1} << 40;
    mutable std::vector<std::uint64_t> m_knownFours;
    // Learns the matcher's grid as means come; a filter is used by one
    // thread at a time.
    mutable MeanMatcher m_means;
};
