#include "core/box_filter.h"

#include "formats/bm_image.h"
#include "formats/mat_layout.h"

namespace {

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

std::uint8_t BoxFilter::BoxColour(const CImageCell& cell, std::int32_t left, std::int32_t right, std::int32_t top,
                                  std::int32_t bottom) const {
    // Column by column, each from the bottom row up, where its bytes lie one
    // after the other.
    const std::int64_t height = cell.m_nHeight;
    const std::uint8_t* pixels = cell.m_pPixels.get();
    LinearSum sum;
    std::int64_t keys = 0;
    int first = -1;  // the index of the first pixel summed
    bool uniform = true;
    for (std::int64_t column = left; column < right; ++column) {
        const std::uint8_t* from = pixels + height * (column + 1) - bottom;
        const std::uint8_t* to = pixels + height * (column + 1) - top;
        for (const std::uint8_t* p = from; p < to; ++p) {
            const int index = *p;
            if (m_keyed && index == keyIndex) {
                ++keys;
                continue;
            }
            const LinearColour& light = m_light[index];
            sum.red += light.red;
            sum.green += light.green;
            sum.blue += light.blue;
            ++sum.count;
            if (first < 0) first = index;
            uniform = uniform && index == first;
        }
    }
    // The key wins a tie: a box half see-through stays see-through.
    if (m_keyed && keys >= sum.count) return keyIndex;
    if (uniform) return m_ownColour[first];
    return m_matcher.NearestToLinear(sum.Mean());
}

std::vector<std::vector<std::uint8_t>> BoxFilter::ReducedLevels(const CImageCell& cell,
                                                                std::int32_t mipmapCount) const {
    std::vector<std::vector<std::uint8_t>> levels;
    for (std::int32_t level = 1; level < mipmapCount; ++level) {
        const MatLevelSize size = SizeOfMatLevel(cell.m_nWidth, cell.m_nHeight, level);
        if (size.Empty()) break;
        const std::vector<std::int32_t> columns = Edges(cell.m_nWidth, size.width);
        const std::vector<std::int32_t> rows = Edges(cell.m_nHeight, size.height);
        std::vector<std::uint8_t> bytes;
        bytes.reserve(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
        for (std::size_t y = 0; y + 1 < rows.size(); ++y)
            for (std::size_t x = 0; x + 1 < columns.size(); ++x)
                bytes.push_back(BoxColour(cell, columns[x], columns[x + 1], rows[y], rows[y + 1]));
        levels.push_back(std::move(bytes));
    }
    return levels;
}
