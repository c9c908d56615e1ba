// The mipmap levels of a MAT texture block, made from a BM picture.
#pragma once

#include <cstdint>

class BufferedWriter;
class CImageCell;

// Writes levels 0 .. mipmapCount - 1 of the picture, up to the first empty
// one: level i is SizeOfMatLevel(W, H, i), in rows from the top, each row
// left to right, its pixel (x, y) taken from the picture's pixel
// (trunc(x * (W / w) + 0.5), trunc(y * (H / h) + 0.5)), computed in double.
// Nothing for a mipmapCount of 0 or less, or an empty picture.
void WriteMatLevels(BufferedWriter& writer, const CImageCell& cell, std::int32_t mipmapCount);

// Level `level` alone, as WriteMatLevels writes it; nothing when it is empty.
void WriteMatLevel(BufferedWriter& writer, const CImageCell& cell, std::int32_t level);
