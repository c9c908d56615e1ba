/*
 * Turns palette indices into RGB pictures, one lookup per byte. The level strip is sized in a
 * first pass over the levels, then filled in a second that pastes each level's own picture.
 */
#include "view/texture_pictures.h"

#include "view/view_error.h"
#include "formats/bm_image.h"
#include "formats/mat_reader.h"

RgbPicture PictureOfCell(const CImageCell& cell, const RgbPalette& palette) {
    const std::int32_t width = cell.m_nWidth, height = cell.m_nHeight;
    RgbPicture picture(width, height, RgbColour{});
    const std::uint8_t* pixels = cell.m_pPixels.get();
    for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t y = 0; y < height; ++y)
            picture.Set(x, y, palette[pixels[height * (x + 1) - y - 1]]);
    return picture;
}

RgbPicture PictureOfLevel(const MatLevel& level, const RgbPalette& palette) {
    RgbPicture picture(level.m_nWidth, level.m_nHeight, RgbColour{});
    std::size_t next = 0;
    for (std::int32_t y = 0; y < level.m_nHeight; ++y)
        for (std::int32_t x = 0; x < level.m_nWidth; ++x) picture.Set(x, y, palette[level.m_pixels[next++]]);
    return picture;
}

RgbPicture LevelsSideBySide(const MatTexture& texture, const RgbPalette& palette, std::int32_t gap,
                            RgbColour background) {
    if (texture.m_levels.empty()) throw ViewError("the texture holds no level", true);
    std::int64_t width = 0;
    // No gap goes before the first level: widths 8, 4 and 2 with gap 2 give 8 + 6 + 4 = 18.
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
