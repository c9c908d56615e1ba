// The solid colour of a texture: what the game draws a surface with where it
// draws no texture (far away, or with texturing off). The picture's mean
// colour in linear light, matched to the nearest allowed colour, looks like
// the texture seen from afar.
#pragma once

#include <cstdint>

class BoxFilter;
class CImageCell;

// The filter's matched mean of the whole picture; 0 for a picture without pixels.
std::int32_t SolidColour(const CImageCell& cell, const BoxFilter& filter);

// Of a see-through picture, whose index 0 is its key: the mean of its other
// pixels alone, since the key is never seen; 0 when it has none.
std::int32_t KeylessSolidColour(const CImageCell& cell, const BoxFilter& filter);
