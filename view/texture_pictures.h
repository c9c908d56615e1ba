// The pictures of BM cells and MAT levels in the colours of a palette.
#pragma once

#include "view/rgb_picture.h"

#include <cstdint>

class CImageCell;
struct MatLevel;
struct MatTexture;

// A BM picture upright: its bytes are stored column by column from the left,
// each column from the bottom row up, so pixel (x, y), y from the top, is byte
// h * (x + 1) - y - 1. Each byte is looked up in palette. The cell must be drawable.
RgbPicture PictureOfCell(const CImageCell& cell, const RgbPalette& palette);

// A MAT level, whose bytes already run in rows from the top.
RgbPicture PictureOfLevel(const MatLevel& level, const RgbPalette& palette);

// Every level of a texture that holds bytes, left to right with `gap`
// background columns between them, top-aligned; as high as level 0.
// Raises ViewError when the texture has no level or the strip is too wide.
RgbPicture LevelsSideBySide(const MatTexture& texture, const RgbPalette& palette, std::int32_t gap,
                            RgbColour background);
