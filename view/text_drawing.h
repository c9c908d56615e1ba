// Labels on a picture, in the 5 x 7 bitmap font of view/bitmap_font.h.
#pragma once

#include "view/rgb_picture.h"

#include <cstdint>
#include <string>

// Draws text in the bitmap font with its top-left corner at (x, y); glyphs
// that would not fit wholly left of maxRight are left out, and so is the rest.
// Returns the x just past the last glyph drawn.
std::int32_t DrawText(RgbPicture& picture, std::int32_t x, std::int32_t y, const std::string& text,
                      RgbColour colour, std::int32_t maxRight);

// Width in pixels of text in the bitmap font (no blank column after the last glyph).
std::int32_t TextWidth(const std::string& text);
