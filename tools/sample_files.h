// The byte layout of the sample files: a Dark Forces PAL palette, a Jedi
// Knight CMP colormap and Dark Forces BM textures.
#ifndef VORLIX_TOOLS_SAMPLE_FILES_H
#define VORLIX_TOOLS_SAMPLE_FILES_H

#include "tools/sample_palettes.h"
#include "tools/sample_textures.h"

#include <cstdint>
#include <string>
#include <vector>

// 768 bytes: red, green, blue of colours 0..255, each 0..63. No header.
std::vector<std::uint8_t> EncodePalette(const Palette& palette);

// "CMP ", version, transparency flag 0, reserved bytes, the palette and 64
// light-level tables: 17216 bytes, without a transparency table.
std::vector<std::uint8_t> EncodeColormap(const Palette& palette,
                                         const std::vector<std::uint8_t>& lightLevels);

// A single BM for a texture of one frame, a multiple BM otherwise.
std::vector<std::uint8_t> EncodeBm(const SampleTexture& texture);

// How a single BM's columns are stored: as they are, or compressed.
enum class BmStorage { plain, rle, rle0 };

// As EncodeBm; a single BM's columns compressed as storage says (field 14
// 1 for RLE, 2 for RLE0, the data size that of the compressed columns, the
// column offsets after them). A multiple BM is always stored plainly.
std::vector<std::uint8_t> EncodeBm(const SampleTexture& texture, BmStorage storage);

// A Dark Forces GOB: "GOB" 0x0A, the catalogue offset, the files' bytes one
// after the other from offset 8, then the catalogue: the count and per file
// its offset, length and name (at most 12 characters, NUL-padded to 13).
struct GobFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};
std::vector<std::uint8_t> EncodeDarkForcesGob(const std::vector<GobFile>& files);

#endif
