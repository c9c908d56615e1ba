// RgbPicture: what the view commands draw and write as PNG. Rows from the
// top, each row left to right, three bytes (red, green, blue) a pixel, the
// layout a PNG encoder takes.
#pragma once

#include "formats/rgb_palette.h"
#include "io/exception.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CImageCell;
struct MatLevel;
struct MatTexture;

// An error of the view commands that is not a file error. Its text is shown
// as it is; one raised while drawing a picture (namesNoFile) does not know
// the file, so the command puts the file's path before it.
class ViewError : public CException {
public:
    explicit ViewError(std::string text, bool namesNoFile = false)
        : m_text(std::move(text)), m_namesNoFile(namesNoFile) {}
    bool GetErrorMessage(char* buffer, std::size_t size) const override;
    const std::string& Text() const { return m_text; }
    bool NamesNoFile() const { return m_namesNoFile; }

private:
    std::string m_text;
    bool m_namesNoFile;
};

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

// A BM picture upright: its bytes are stored column by column from the left,
// each column from the bottom row up, so pixel (x, y), y from the top, is byte
// h * (x + 1) - y - 1. Each byte is looked up in palette. The cell must be drawable.
RgbPicture PictureOfCell(const CImageCell& cell, const RgbPalette& palette);

// A MAT level, whose bytes already run in rows from the top.
RgbPicture PictureOfLevel(const MatLevel& level, const RgbPalette& palette);

// Every level of a texture that holds bytes, left to right with `gap`
// background columns between them, top-aligned; as high as level 0.
RgbPicture LevelsSideBySide(const MatTexture& texture, const RgbPalette& palette, std::int32_t gap,
                            RgbColour background);

// The picture reduced by an integer factor: pixel (x, y) of the result is
// pixel (x * factor, y * factor); the sides are rounded up.
RgbPicture Reduced(const RgbPicture& picture, std::int32_t factor);

// Draws text in the bitmap font with its top-left corner at (x, y); glyphs
// that would not fit wholly left of maxRight are left out, and so is the rest.
// Returns the x just past the last glyph drawn.
std::int32_t DrawText(RgbPicture& picture, std::int32_t x, std::int32_t y, const std::string& text,
                      RgbColour colour, std::int32_t maxRight);

// Width in pixels of text in the bitmap font (no blank column after the last glyph).
std::int32_t TextWidth(const std::string& text);
