// The colour tables that a conversion run builds and hands around.
#pragma once

#include <array>
#include <cstdint>

struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// 256 colours with 8-bit components.
using RgbPalette = std::array<RgbColour, 256>;

// 256 packed display colours 0x00BBGGRR, indexed by a Dark Forces palette index.
using ViewPalette = std::array<std::uint32_t, 256>;

// For each Dark Forces palette index, the chosen Jedi Knight palette index.
using ConversionTable = std::array<std::int32_t, 256>;
