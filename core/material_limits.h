// The limits of Jedi Knight's materials and colormaps: what the game draws
// wrongly, misreads or crashes on. A run reports them as warnings while it
// converts; the command line's check command reports them without writing
// anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBmImage;
class CColormap;

struct MaterialWarning {
    std::string text;
    // The engine misreads the material or crashes on it (not only draws it
    // less well): what --strict refuses.
    bool breaksEngine = false;
};

// The most levels the engine reads right for a picture of width x height:
// the largest n from 1 to 4 such that every level i < n (SizeOfMatLevel) is
// a positive multiple of 4 wide and at least 1 high; 1 when even level 0 is
// not.
std::int32_t AutomaticMipmapCount(std::int32_t width, std::int32_t height);

// Each picture's level count: mipmapCount for all, or with automatic each
// one's AutomaticMipmapCount.
std::vector<std::int32_t> MipmapCounts(const CBmImage& image, std::int32_t mipmapCount, bool automatic);

// What is wrong with the material that image makes with mipmapCounts[k]
// levels for picture k, in this order: a picture whose width or height is
// not a power of two (each such picture), no mipmap level (a count of 0 or
// less for some picture), more than 4 mipmap levels, levels
// that shrink to nothing (the first picture where they do), a level whose
// width is not a multiple of 4 (the first of each picture), in a material of
// several pictures the crash such a level causes (the first picture), more
// than 16 pictures.
std::vector<MaterialWarning> MaterialLimitWarnings(const CBmImage& image, const std::vector<std::int32_t>& mipmapCounts);

// A colormap whose version is not 30, which the game's readers refuse; empty
// when there is nothing to say.
std::vector<std::string> ColormapLimitWarnings(const CColormap& colormap);
