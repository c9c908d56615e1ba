// Dark Forces PAL files: no header, 256 entries of red, green, blue, each a
// 6-bit value (0..63) in one byte. Bytes from offset 768 on are ignored.
#pragma once

#include "core/palette_types.h"

#include <cstdint>
#include <string>

// A 6-bit component to 8 bits: trunc(v * (255 / 63) + 0.5) in double
// arithmetic, low 8 bits kept, so values above 63 wrap (64 gives 3).
std::uint8_t ExpandSixBit(std::uint8_t v);

// Reads the palette at path with every component scaled by ExpandSixBit.
// Raises FileError when the file cannot be opened or is shorter than 768 bytes.
void LoadDarkForcesPalette(const std::string& path, RgbPalette& palette);
