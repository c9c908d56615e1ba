/*
 * Regroups a flat 768-byte table into 256 colours, components left unscaled.
 */
#include "formats/rgb_palette.h"

RgbPalette PaletteFromBytes(const std::uint8_t (&bytes)[768]) {
    RgbPalette palette{};
    for (int i = 0; i < 256; ++i) palette[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return palette;
}
