// The colour tables that a conversion run builds from the palettes and hands
// around.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

// 256 packed display colours 0x00BBGGRR, indexed by a Dark Forces palette index.
using ViewPalette = std::array<std::uint32_t, 256>;

// For each Dark Forces palette index, the chosen Jedi Knight palette index.
using ConversionTable = std::array<std::int32_t, 256>;

// Which of a palette's 256 colours a match may choose.
using ColourSet = std::bitset<256>;
