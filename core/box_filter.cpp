#include "core/box_filter.h"

#include "formats/bm_image.h"
#include "formats/mat_layout.h"

BoxFilter::BoxFilter(const RgbPalette& palette, const ColourMatcher& matcher) : m_matcher(matcher) {
    for (int p = 0; p < 256; ++p) {
        m_linear[p] = LinearOf(palette[p]);
        m_ownColour[p] = matcher.Nearest(palette[p]);
    }
}

std::uint8_t BoxFilter::BoxColour(const CImageCell& cell, std::int32_t left, std::int32_t right, std::int32_t top,
                                  std::int32_t bottom) const {
    // Column by column from the left, each column in storage order (from the
    // bottom row up), which is where the bytes lie one after the other.
    const std::int64_t height = cell.m_nHeight;
    const std::uint8_t* pixels = cell.m_pPixels.get();
    const std::uint8_t first = pixels[height * (left + 1) - bottom];
    bool uniform = true;
    double red = 0, green = 0, blue = 0;
    for (std::int64_t column = left; column < right; ++column) {
        const std::uint8_t* from = pixels + height * (column + 1) - bottom;
        const std::uint8_t* to = pixels + height * (column + 1) - top;
        for (const std::uint8_t* p = from; p < to; ++p) {
            const LinearRgb& colour = m_linear[*p];
            red += colour.red;
            green += colour.green;
            blue += colour.blue;
            uniform = uniform && *p == first;
        }
    }
    if (uniform) return m_ownColour[first];
    const double count = static_cast<double>(right - left) * static_cast<double>(bottom - top);
    return m_matcher.NearestToLinear({red / count, green / count, blue / count});
}

std::vector<std::vector<std::uint8_t>> BoxFilter::ReducedLevels(const CImageCell& cell,
                                                                std::int32_t mipmapCount) const {
    std::vector<std::vector<std::uint8_t>> levels;
    const std::int64_t width = cell.m_nWidth, height = cell.m_nHeight;
    for (std::int32_t level = 1; level < mipmapCount; ++level) {
        const MatLevelSize size = SizeOfMatLevel(cell.m_nWidth, cell.m_nHeight, level);
        if (size.Empty()) break;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
        std::size_t next = 0;
        for (std::int64_t y = 0; y < size.height; ++y) {
            const auto top = static_cast<std::int32_t>(y * height / size.height);
            const auto bottom = static_cast<std::int32_t>((y + 1) * height / size.height);
            for (std::int64_t x = 0; x < size.width; ++x) {
                const auto left = static_cast<std::int32_t>(x * width / size.width);
                const auto right = static_cast<std::int32_t>((x + 1) * width / size.width);
                bytes[next++] = BoxColour(cell, left, right, top, bottom);
            }
        }
        levels.push_back(std::move(bytes));
    }
    return levels;
}
