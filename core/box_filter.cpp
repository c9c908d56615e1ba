#include "core/box_filter.h"

#include "formats/bm_image.h"
#include "formats/mat_layout.h"

namespace {

// The table of matched sums has 2^matchedBits places; a sum has one place,
// where a later sum of the same place replaces it.
constexpr int matchedBits = 10;

std::size_t PlaceOf(const LinearSum& light) {
    // Fibonacci hashing of the low bits of the three sums, mixed.
    const std::uint64_t mixed = static_cast<std::uint64_t>(light.red ^ (light.green >> 21) ^ (light.blue >> 42));
    return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15u) >> (64 - matchedBits));
}

// A level's boxes in terms of level-0 columns (or rows): box x covers
// [edges[x], edges[x + 1]).
std::vector<std::int32_t> Edges(std::int64_t side, std::int64_t levelSide) {
    std::vector<std::int32_t> edges(static_cast<std::size_t>(levelSide) + 1);
    for (std::int64_t x = 0; x <= levelSide; ++x)
        edges[static_cast<std::size_t>(x)] = static_cast<std::int32_t>(x * side / levelSide);
    return edges;
}

}  // namespace

BoxFilter::BoxFilter(const RgbPalette& palette, const ColourMatcher& matcher) : m_matcher(matcher) {
    for (int p = 0; p < 256; ++p) {
        const LinearRgb linear = LinearOf(palette[p]);
        m_light[p] = {LinearSum::Scaled(linear.red), LinearSum::Scaled(linear.green), LinearSum::Scaled(linear.blue)};
        m_ownColour[p] = matcher.Nearest(palette[p]);
    }
}

BoxFilter::BoxFilter(const RgbPalette& palette, const ColourMatcher& matcher, Keyed) : BoxFilter(palette, matcher) {
    m_keyed = true;
}

// Both walk the box column by column, each column from the bottom row up,
// where its bytes lie one after the other.

int BoxFilter::OnlyIndex(const CImageCell& cell, const PixelBox& box) const {
    const std::int64_t height = cell.m_nHeight;
    const std::uint8_t* pixels = cell.m_pPixels.get();
    const std::uint8_t index = pixels[height * (box.left + 1) - box.bottom];
    for (std::int64_t column = box.left; column < box.right; ++column) {
        const std::uint8_t* from = pixels + height * (column + 1) - box.bottom;
        const std::uint8_t* to = pixels + height * (column + 1) - box.top;
        for (const std::uint8_t* p = from; p < to; ++p)
            if (*p != index) return -1;
    }
    return index;
}

template <bool keyed>
BoxFilter::BoxSum BoxFilter::SumOf(const CImageCell& cell, const PixelBox& box) const {
    const std::int64_t height = cell.m_nHeight;
    const std::uint8_t* pixels = cell.m_pPixels.get();
    BoxSum sum;
    LinearSum& light = sum.light;
    unsigned anyBits = 0, allBits = 0xFF;
    for (std::int64_t column = box.left; column < box.right; ++column) {
        const std::uint8_t* from = pixels + height * (column + 1) - box.bottom;
        const std::uint8_t* to = pixels + height * (column + 1) - box.top;
        for (const std::uint8_t* p = from; p < to; ++p) {
            const unsigned index = *p;
            if (keyed && index == keyIndex) continue;
            const LinearColour& colour = m_light[index];
            light.red += colour.red;
            light.green += colour.green;
            light.blue += colour.blue;
            ++light.count;
            anyBits |= index;
            allBits &= index;
        }
    }
    sum.keys = std::int64_t{box.right - box.left} * (box.bottom - box.top) - light.count;
    // The pixels all hold one index where every bit set in some is set in all.
    if (light.count > 0 && anyBits == allBits) sum.uniformIndex = static_cast<int>(anyBits);
    return sum;
}

std::uint8_t BoxFilter::ColourOf(const CImageCell& cell, const PixelBox& box, MatchedSums* matched) const {
    // Most boxes of a game's textures hold one index throughout: told by
    // their bytes alone, without sums. Of a keyed filter, a box all key is
    // the key.
    const int onlyIndex = OnlyIndex(cell, box);
    if (onlyIndex >= 0) return m_keyed && onlyIndex == keyIndex ? keyIndex : m_ownColour[onlyIndex];
    const BoxSum sum = m_keyed ? SumOf<true>(cell, box) : SumOf<false>(cell, box);
    // The key wins a tie: a box half see-through stays see-through.
    if (m_keyed && sum.keys >= sum.light.count) return keyIndex;
    if (sum.uniformIndex >= 0) return m_ownColour[sum.uniformIndex];
    const LinearSum& light = sum.light;
    if (matched == nullptr) return m_matcher.NearestToLinear(light.Mean());
    MatchedSum& place = (*matched)[PlaceOf(light)];
    if (place.light.count == light.count && place.light.red == light.red && place.light.green == light.green &&
        place.light.blue == light.blue)
        return place.colour;
    place = {light, m_matcher.NearestToLinear(light.Mean())};
    return place.colour;
}

std::uint8_t BoxFilter::BoxColour(const CImageCell& cell, std::int32_t left, std::int32_t right, std::int32_t top,
                                  std::int32_t bottom) const {
    return ColourOf(cell, {left, right, top, bottom}, nullptr);
}

std::uint8_t BoxFilter::KeylessColour(const CImageCell& cell) const {
    const BoxSum sum = SumOf<true>(cell, {0, cell.m_nWidth, 0, cell.m_nHeight});
    if (sum.light.count == 0) return keyIndex;
    if (sum.uniformIndex >= 0) return m_ownColour[sum.uniformIndex];
    return m_matcher.NearestToLinear(sum.light.Mean());
}

std::vector<std::vector<std::uint8_t>> BoxFilter::ReducedLevels(const CImageCell& cell,
                                                                std::int32_t mipmapCount) const {
    std::vector<std::vector<std::uint8_t>> levels;
    MatchedSums matched(std::size_t{1} << matchedBits);
    for (std::int32_t level = 1; level < mipmapCount; ++level) {
        const MatLevelSize size = SizeOfMatLevel(cell.m_nWidth, cell.m_nHeight, level);
        if (size.Empty()) break;
        const std::vector<std::int32_t> columns = Edges(cell.m_nWidth, size.width);
        const std::vector<std::int32_t> rows = Edges(cell.m_nHeight, size.height);
        // A column of boxes at a time, as the picture's bytes lie.
        const std::size_t width = static_cast<std::size_t>(size.width);
        std::vector<std::uint8_t> bytes(width * static_cast<std::size_t>(size.height));
        for (std::size_t x = 0; x < width; ++x)
            for (std::size_t y = 0; y + 1 < rows.size(); ++y)
                bytes[y * width + x] = ColourOf(cell, {columns[x], columns[x + 1], rows[y], rows[y + 1]}, &matched);
        levels.push_back(std::move(bytes));
    }
    return levels;
}
