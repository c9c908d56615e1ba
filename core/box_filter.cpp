#include "core/box_filter.h"

#include "formats/bm_image.h"
#include "formats/mat_layout.h"

#include <cstring>

namespace {

using Wide = BoxFilter::Wide;
using BoxSum = BoxFilter::BoxSum;

// A linear value (0 or at least 2^-12, at most a hair above 1) times 2^64,
// exactly: its bits below 2^-64 are all zero.
// (Multiplying by a power of two is exact.)
Wide Scaled(double linear) { return static_cast<Wide>(linear * 0x1p64); }

double Unscaled(Wide sum) { return static_cast<double>(sum) * 0x1p-64; }

// A level's boxes in terms of level-0 columns (or rows): box x covers
// [Edge(x), Edge(x + 1)).
std::int32_t Edge(std::int64_t x, std::int64_t side, std::int64_t levelSide) {
    return static_cast<std::int32_t>(x * side / levelSide);
}

}  // namespace

BoxFilter::BoxFilter(const RgbPalette& palette, const ColourMatcher& matcher)
    : m_matcher(matcher), m_cache(std::size_t{1} << cacheBits) {
    for (int p = 0; p < 256; ++p) {
        const LinearRgb linear = LinearOf(palette[p]);
        m_red[p] = Scaled(linear.red);
        m_green[p] = Scaled(linear.green);
        m_blue[p] = Scaled(linear.blue);
        m_ownColour[p] = matcher.Nearest(palette[p]);
    }
}

BoxFilter::BoxFilter(const RgbPalette& palette, const ColourMatcher& matcher, Keyed) : BoxFilter(palette, matcher) {
    m_keyed = true;
}

template <bool keyed>
BoxSum BoxFilter::SumOf(const CImageCell& cell, std::int32_t left, std::int32_t right, std::int32_t top,
                        std::int32_t bottom) const {
    // Column by column, each from the bottom row up, where its bytes lie one
    // after the other.
    const std::int64_t height = cell.m_nHeight;
    const std::uint8_t* pixels = cell.m_pPixels.get();
    BoxSum sum;
    int first = -1;
    bool uniform = true;
    for (std::int64_t column = left; column < right; ++column) {
        const std::uint8_t* from = pixels + height * (column + 1) - bottom;
        const std::uint8_t* to = pixels + height * (column + 1) - top;
        for (const std::uint8_t* p = from; p < to; ++p) {
            if (keyed && *p == keyIndex) {
                ++sum.keys;
                continue;
            }
            sum.red += m_red[*p];
            sum.green += m_green[*p];
            sum.blue += m_blue[*p];
            if (first < 0) first = *p;
            uniform = uniform && *p == first;
        }
    }
    sum.count = static_cast<std::int64_t>(right - left) * (bottom - top) - sum.keys;
    sum.uniformIndex = uniform ? first : -1;
    return sum;
}

std::uint8_t BoxFilter::ColourOf(const BoxSum& sum) const {
    // The key wins a tie: a box half see-through stays see-through.
    if (m_keyed && sum.keys >= sum.count) return keyIndex;
    if (sum.uniformIndex >= 0) return m_ownColour[sum.uniformIndex];
    const double count = static_cast<double>(sum.count);
    return MatchedMean({Unscaled(sum.red) / count, Unscaled(sum.green) / count, Unscaled(sum.blue) / count});
}

std::uint8_t BoxFilter::MatchedMean(const LinearRgb& mean) const {
    std::uint64_t red, green, blue;
    std::memcpy(&red, &mean.red, sizeof red);
    std::memcpy(&green, &mean.green, sizeof green);
    std::memcpy(&blue, &mean.blue, sizeof blue);
    const std::uint64_t mixed = (red * 0x9E3779B97F4A7C15u) ^ (green * 0xC2B2AE3D27D4EB4Fu) ^ (blue * 0x165667B19E3779F9u);
    CachedMean& slot = m_cache[static_cast<std::size_t>(mixed >> (64 - cacheBits))];
    if (!slot.used || slot.red != red || slot.green != green || slot.blue != blue)
        slot = {red, green, blue, m_matcher.NearestToLinear(mean), true};
    return slot.colour;
}

std::uint8_t BoxFilter::BoxColour(const CImageCell& cell, std::int32_t left, std::int32_t right, std::int32_t top,
                                  std::int32_t bottom) const {
    return ColourOf(m_keyed ? SumOf<true>(cell, left, right, top, bottom) : SumOf<false>(cell, left, right, top, bottom));
}

std::vector<std::vector<std::uint8_t>> BoxFilter::ReducedLevels(const CImageCell& cell,
                                                                std::int32_t mipmapCount) const {
    // Every box is summed from the picture itself: keeping the sums of a
    // level to add up the next would take 64 bytes a pixel, sixteen times
    // the picture, for a pass that costs little beside the matching.
    std::vector<std::vector<std::uint8_t>> levels;
    const std::int64_t width = cell.m_nWidth, height = cell.m_nHeight;
    for (std::int32_t level = 1; level < mipmapCount; ++level) {
        const MatLevelSize size = SizeOfMatLevel(cell.m_nWidth, cell.m_nHeight, level);
        if (size.Empty()) break;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
        std::size_t next = 0;
        for (std::int64_t y = 0; y < size.height; ++y) {
            const std::int32_t top = Edge(y, height, size.height), bottom = Edge(y + 1, height, size.height);
            for (std::int64_t x = 0; x < size.width; ++x)
                bytes[next++] = BoxColour(cell, Edge(x, width, size.width), Edge(x + 1, width, size.width), top, bottom);
        }
        levels.push_back(std::move(bytes));
    }
    return levels;
}
