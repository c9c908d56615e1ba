// The one rule of a MAT file's sizes that its writer and its reader share:
// how large each mipmap level of a texture is.
#pragma once

#include <cstdint>

// The width or height of level `level` of a side `side`: side >> level as an
// arithmetic shift, defined for every level (from 31 on, 0 or -1).
constexpr std::int32_t MatLevelSide(std::int32_t side, std::int32_t level) {
    if (level >= 31) return side < 0 ? -1 : 0;
    return side >> level;
}

struct MatLevelSize {
    std::int32_t width;
    std::int32_t height;
    // A level with a side of 0 or less holds no bytes, and neither does any after it.
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
};

// The size of level `level` of a texture of width x height.
constexpr MatLevelSize SizeOfMatLevel(std::int32_t width, std::int32_t height, std::int32_t level) {
    return {MatLevelSide(width, level), MatLevelSide(height, level)};
}
