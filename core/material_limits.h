// The limits of Jedi Knight's materials and colormaps: what the game draws
// wrongly or refuses. A run reports them as warnings while it converts; the
// command line's check command reports them without writing anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBmImage;
class CColormap;

// What is wrong with the material that image makes with mipmapCount levels,
// one text per finding, in this order: a picture whose width or height is
// not a power of two (each such picture), more than 4 mipmap levels, levels
// that shrink to nothing (the first picture where they do), more than 16
// pictures.
std::vector<std::string> MaterialLimitWarnings(const CBmImage& image, std::int32_t mipmapCount);

// A colormap whose version is not 30, which the game's readers refuse; empty
// when there is nothing to say.
std::vector<std::string> ColormapLimitWarnings(const CColormap& colormap);
