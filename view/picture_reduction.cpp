/*
 * Shrinks a picture by sampling: for a factor of 3, 7 columns become 3, taken from columns 0, 3
 * and 6; a factor of 1 or less returns a copy.
 */
#include "view/picture_reduction.h"

RgbPicture Reduced(const RgbPicture& picture, std::int32_t factor) {
    if (factor <= 1) return picture;
    const std::int32_t width = (picture.Width() + factor - 1) / factor;
    const std::int32_t height = (picture.Height() + factor - 1) / factor;
    RgbPicture reduced(width, height, RgbColour{});
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) reduced.Set(x, y, picture.At(x * factor, y * factor));
    return reduced;
}
