// The byte layout of the sample files: a Dark Forces PAL palette, a Jedi
// Knight CMP colormap and Dark Forces BM textures.
#ifndef VORLIX_TOOLS_SAMPLE_FILES_H
#define VORLIX_TOOLS_SAMPLE_FILES_H

#include "tools/sample_palettes.h"
#include "tools/sample_textures.h"

#include <cstdint>
#include <vector>

// 768 bytes: red, green, blue of colours 0..255, each 0..63. No header.
std::vector<std::uint8_t> EncodePalette(const Palette& palette);

// "CMP ", version, transparency flag 0, reserved bytes, the palette and 64
// light-level tables: 17216 bytes, without a transparency table.
std::vector<std::uint8_t> EncodeColormap(const Palette& palette,
                                         const std::vector<std::uint8_t>& lightLevels);

// A single BM for a texture of one frame, a multiple BM otherwise.
std::vector<std::uint8_t> EncodeBm(const SampleTexture& texture);

#endif
