// RgbPicture: what the view commands draw and write as PNG. Rows from the
// top, each row left to right, three bytes (red, green, blue) a pixel, the
// layout a PNG encoder takes.
#pragma once

#include "formats/rgb_palette.h"

#include <cstdint>
#include <vector>

class RgbPicture {
public:
    // The largest picture drawn: a PNG row and the whole image must stay far
    // below the 2 GiB that the encoder's int arithmetic can address.
    static constexpr std::int64_t maxPixels = std::int64_t{1} << 26;

    RgbPicture() = default;
    // Filled with background. Raises ViewError when a side is below 1 or the
    // picture would exceed maxPixels.
    RgbPicture(std::int32_t width, std::int32_t height, RgbColour background);

    std::int32_t Width() const { return m_nWidth; }
    std::int32_t Height() const { return m_nHeight; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

    RgbColour At(std::int32_t x, std::int32_t y) const;
    // Pixels outside the picture are left out.
    void Set(std::int32_t x, std::int32_t y, RgbColour colour);
    // Copies source with its top-left corner at (x, y), clipped to this picture.
    void Paste(const RgbPicture& source, std::int32_t x, std::int32_t y);

private:
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::vector<std::uint8_t> m_bytes;
};

// Whether a picture of that size can be drawn (both sides at least 1).
bool IsDrawable(std::int32_t width, std::int32_t height);
