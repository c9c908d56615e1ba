/*
 * Holds a picture as one byte vector that the constructor sizes and fills once. At and Set turn
 * (x, y) into the same byte offset, and Paste copies through both, so Set alone does the clipping.
 * At has no range test: x and y must lie inside the picture.
 */
#include "view/rgb_picture.h"

#include "view/view_error.h"

#include <string>

bool IsDrawable(std::int32_t width, std::int32_t height) { return width > 0 && height > 0; }

RgbPicture::RgbPicture(std::int32_t width, std::int32_t height, RgbColour background)
    : m_nWidth(width), m_nHeight(height) {
    if (!IsDrawable(width, height))
        throw ViewError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels cannot be drawn", true);
    // Widened before multiplying, since 65536 x 65536 is 2^32 and would overflow 32 bits. The
    // limit is tested before the vector is sized.
    const std::int64_t pixels = std::int64_t{width} * height;
    if (pixels > maxPixels)
        throw ViewError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels is too large to draw", true);
    m_bytes.resize(static_cast<std::size_t>(pixels) * 3);
    for (std::size_t i = 0; i < m_bytes.size(); i += 3) {
        m_bytes[i] = background.red;
        m_bytes[i + 1] = background.green;
        m_bytes[i + 2] = background.blue;
    }
}

RgbColour RgbPicture::At(std::int32_t x, std::int32_t y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                            static_cast<std::size_t>(x)) * 3;
    return RgbColour{m_bytes[at], m_bytes[at + 1], m_bytes[at + 2]};
}

void RgbPicture::Set(std::int32_t x, std::int32_t y, RgbColour colour) {
    // Must come before the casts: a negative x turned into std::size_t would become a huge offset.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                            static_cast<std::size_t>(x)) * 3;
    m_bytes[at] = colour.red;
    m_bytes[at + 1] = colour.green;
    m_bytes[at + 2] = colour.blue;
}

void RgbPicture::Paste(const RgbPicture& source, std::int32_t x, std::int32_t y) {
    for (std::int32_t row = 0; row < source.Height(); ++row)
        for (std::int32_t column = 0; column < source.Width(); ++column)
            Set(x + column, y + row, source.At(column, row));
}
