/*
 * Draws text from the bitmap font and measures it with the same advance per character, so
 * TextWidth can be used to place what DrawText draws.
 */
#include "view/text_drawing.h"

#include "view/bitmap_font.h"

std::int32_t DrawText(RgbPicture& picture, std::int32_t x, std::int32_t y, const std::string& text,
                      RgbColour colour, std::int32_t maxRight) {
    for (const char c : text) {
        // A character that would cross maxRight is dropped whole, together with all that follow
        // it.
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
    return text.empty() ? 0 : static_cast<std::int32_t>(text.size()) * bitmap_font::advance - 1;
}
