/*
 * Turns indexed BM and MAT pixels into RGB pictures and composes those. The RgbPicture constructor
 * is the gate for size: an impossible or huge one ends in a ViewError before memory is taken for
 * the pixels. Set is the gate for position, and Paste and DrawText rely on it for clipping. At has
 * no such check, so its callers keep to the picture's own bounds.
 */
#include "view/picture.h"

#include "view/bitmap_font.h"
#include "formats/bm_image.h"
#include "formats/mat_reader.h"

bool ViewError::GetErrorMessage(char* buffer, std::size_t size) const {
    return CopyMessageText(m_text, buffer, size);
}

bool IsDrawable(std::int32_t width, std::int32_t height) { return width > 0 && height > 0; }

RgbPicture::RgbPicture(std::int32_t width, std::int32_t height, RgbColour background)
    : m_nWidth(width), m_nHeight(height) {
    if (!IsDrawable(width, height))
        throw ViewError("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels cannot be drawn", true);
    // Multiplied in 64 bits, since 65536 x 65536 would not fit in 32. The limit itself is allowed:
    // 8192 x 8192, exactly 2^26 pixels, passes.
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
    // In a picture 10 wide, (3, 2) is pixel 23 and starts at byte 69.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                            static_cast<std::size_t>(x)) * 3;
    return RgbColour{m_bytes[at], m_bytes[at + 1], m_bytes[at + 2]};
}

void RgbPicture::Set(std::int32_t x, std::int32_t y, RgbColour colour) {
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

RgbPicture PictureOfCell(const CImageCell& cell, const RgbPalette& palette) {
    const std::int32_t width = cell.m_nWidth, height = cell.m_nHeight;
    RgbPicture picture(width, height, RgbColour{});
    const std::uint8_t* pixels = cell.m_pPixels.get();
    // With a height of 3, column 1 holds bytes 3 to 5: y = 0 takes byte 5 and y = 2 byte 3. Index
    // 0 is looked up like the others, not treated as transparent.
    for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t y = 0; y < height; ++y)
            picture.Set(x, y, palette[pixels[height * (x + 1) - y - 1]]);
    return picture;
}

RgbPicture PictureOfLevel(const MatLevel& level, const RgbPalette& palette) {
    RgbPicture picture(level.m_nWidth, level.m_nHeight, RgbColour{});
    // Runs on from row to row without padding, so m_pixels must hold width times height bytes.
    std::size_t next = 0;
    for (std::int32_t y = 0; y < level.m_nHeight; ++y)
        for (std::int32_t x = 0; x < level.m_nWidth; ++x) picture.Set(x, y, palette[level.m_pixels[next++]]);
    return picture;
}

RgbPicture LevelsSideBySide(const MatTexture& texture, const RgbPalette& palette, std::int32_t gap,
                            RgbColour background) {
    if (texture.m_levels.empty()) throw ViewError("the texture holds no level", true);
    std::int64_t width = 0;
    // A gap is counted only with something to its left: widths 64, 32 and 16 with a gap of 2 make
    // 64 + 34 + 18 = 116, and the levels start at 0, 66 and 100. The 64-bit sum can be checked
    // before it is narrowed.
    for (const MatLevel& level : texture.m_levels) width += level.m_nWidth + (width > 0 ? gap : 0);
    if (width > 0x7FFFFFFF) throw ViewError("the levels are too wide to draw side by side", true);
    RgbPicture strip(static_cast<std::int32_t>(width), texture.m_levels.front().m_nHeight, background);
    std::int32_t x = 0;
    for (const MatLevel& level : texture.m_levels) {
        strip.Paste(PictureOfLevel(level, palette), x, 0);
        x += level.m_nWidth + gap;
    }
    return strip;
}

RgbPicture Reduced(const RgbPicture& picture, std::int32_t factor) {
    if (factor <= 1) return picture;
    // Rounding up keeps the last partial step: 10 columns by 4 give 3, read from 0, 4 and 8, all
    // inside the source.
    const std::int32_t width = (picture.Width() + factor - 1) / factor;
    const std::int32_t height = (picture.Height() + factor - 1) / factor;
    RgbPicture reduced(width, height, RgbColour{});
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) reduced.Set(x, y, picture.At(x * factor, y * factor));
    return reduced;
}

std::int32_t DrawText(RgbPicture& picture, std::int32_t x, std::int32_t y, const std::string& text,
                      RgbColour colour, std::int32_t maxRight) {
    for (const char c : text) {
        // A glyph ending exactly at maxRight is still drawn. The first that does not fit ends the
        // text, and x stays where that glyph would have begun.
        if (x + bitmap_font::glyphWidth > maxRight) break;
        const bitmap_font::Glyph& glyph = bitmap_font::GlyphOf(c);
        for (int row = 0; row < bitmap_font::glyphHeight; ++row)
            for (int column = 0; column < bitmap_font::glyphWidth; ++column)
                if (glyph.rows[row][column] == '#') picture.Set(x + column, y + row, colour);
        x += bitmap_font::advance;
    }
    return x;
}

std::int32_t TextWidth(const std::string& text) {
    // Without the test an empty text would come out as -1.
    return text.empty() ? 0 : static_cast<std::int32_t>(text.size()) * bitmap_font::advance - 1;
}
