// RgbPalette: 256 colours with 8-bit components, as the palette files give
// them once read.
#pragma once

#include <array>
#include <cstdint>

struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

using RgbPalette = std::array<RgbColour, 256>;

// The palette held in 768 bytes of red, green, blue triples, taken as they
// are: entry i is bytes 3i, 3i + 1 and 3i + 2.
RgbPalette PaletteFromBytes(const std::uint8_t (&bytes)[768]);
