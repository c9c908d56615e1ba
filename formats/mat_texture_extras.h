// What a MAT texture can carry beyond what its BM picture gives by itself.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct MatTextureExtras {
    // Offset 4 of the texture's record: the palette index the game draws the
    // surface with where it draws no texture. 0 unless set.
    std::int32_t solidColour = 0;
    // Levels 1, 2, ... made by some other filter than point sampling, each
    // SizeOfMatLevel bytes in rows from the top. Levels not given here are
    // point-sampled as usual; level 0 is always the picture.
    std::vector<std::vector<std::uint8_t>> reducedLevels;
    // Offsets 8 and 16 of the texture's head: 1 and the key's index 0, when
    // the picture's colour 0 is see-through; 0 and 0 otherwise.
    bool colourKeyed = false;
    // Offset 20 of the texture's head: its own level count, in place of the
    // one the material's writer is given.
    std::optional<std::int32_t> mipmapCount = std::nullopt;
};
