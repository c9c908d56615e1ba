// Dark Forces PAL files: no header, 256 entries of red, green, blue, each a
// 6-bit value (0..63) in one byte. Bytes from offset 768 on are ignored.
#pragma once

#include "formats/rgb_palette.h"

#include <cstddef>
#include <cstdint>
#include <string>

// How a PAL file is known: it has no signature, so by its size (exactly
// its 768 bytes) or its extension.
constexpr const char* palExtension = "pal";
constexpr std::uint64_t paletteSize = 768;
inline bool IsPaletteSize(std::uint64_t size) { return size == paletteSize; }

class BufferedReader;

// Reads the first 768 bytes of the PAL file at path, as stored. Raises
// FileError when the file cannot be opened or is shorter than 768 bytes.
// Every read of a PAL file goes through here.
void ReadPaletteBytes(const std::string& path, std::uint8_t (&bytes)[768]);

// The same from a reader at the start of a PAL file, as much of it as the
// file holds. Returns how many colours are complete: 256 for a whole
// palette. Raises FileError only when a read fails.
std::size_t ReadPaletteColours(BufferedReader& reader, std::uint8_t (&bytes)[768]);

// The endOfFile of a palette that ReadPaletteColours found short: where the
// reader's file ended, in "the palette".
[[noreturn]] void ThrowPaletteCutShort(const BufferedReader& reader);

// A 6-bit component to 8 bits: trunc(v * (255 / 63) + 0.5) in double
// arithmetic, low 8 bits kept, so values above 63 wrap (64 gives 3).
std::uint8_t ExpandSixBit(std::uint8_t v);

// Every component of a stored palette through ExpandSixBit.
RgbPalette ExpandPalette(const RgbPalette& stored);

// Reads the palette at path with every component scaled by ExpandSixBit.
// Raises FileError as ReadPaletteBytes does.
void LoadDarkForcesPalette(const std::string& path, RgbPalette& palette);
