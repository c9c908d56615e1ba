/*
 * Turns breaches of the Jedi Knight limits into warning texts, leaving the image or colormap
 * unchanged and the conversion free to go on. The material checks run one after another and append
 * to one vector, so a single picture can be named by more than one of them. An empty vector means
 * there is nothing to report.
 */
#include "core/material_limits.h"

#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/mat_layout.h"

namespace {

constexpr std::int32_t maxMipmapLevels = 4;
constexpr std::size_t maxPictures = 16;
constexpr std::int32_t colormapVersion = 30;

// A power of two has a single bit set, so clearing its lowest bit leaves 0: 64 & 63 is 0, but 48 &
// 47 is 32. Zero would pass the bit test, hence side > 0.
bool IsPowerOfTwo(std::int32_t side) { return side > 0 && (side & (side - 1)) == 0; }

std::string Size(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// "the picture" for a file of one, "picture k" for one of several.
std::string PictureName(std::size_t index, std::size_t count) {
    return count == 1 ? "the picture" : "picture " + std::to_string(index);
}

}  // namespace

std::vector<std::string> MaterialLimitWarnings(const CBmImage& image, std::int32_t mipmapCount) {
    std::vector<std::string> warnings;
    const std::size_t count = image.m_cells.size();
    for (std::size_t k = 0; k < count; ++k) {
        const CImageCell& cell = *image.m_cells[k];
        if (!IsPowerOfTwo(cell.m_nWidth) || !IsPowerOfTwo(cell.m_nHeight))
            warnings.push_back(PictureName(k, count) + " is " + Size(cell.m_nWidth, cell.m_nHeight) +
                               " pixels; Jedi Knight draws only sides that are powers of two");
    }
    if (mipmapCount > maxMipmapLevels)
        warnings.push_back(std::to_string(mipmapCount) + " mipmap levels; Jedi Knight uses at most " +
                           std::to_string(maxMipmapLevels));
    // The first picture whose levels shrink to nothing says it for the material.
    bool shrinks = false;
    for (std::size_t k = 0; k < count && !shrinks; ++k) {
        const CImageCell& cell = *image.m_cells[k];
        // A mipmapCount of 0 or less tests no level and so gives no warning here.
        for (std::int32_t level = 0; level < mipmapCount && !shrinks; ++level) {
            const std::int32_t width = MatLevelSide(cell.m_nWidth, level);
            const std::int32_t height = MatLevelSide(cell.m_nHeight, level);
            if (width > 0 && height > 0) continue;
            warnings.push_back("mipmap level " + std::to_string(level) + " of " + PictureName(k, count) + " is " +
                               Size(width, height) + " pixels: its levels shrink to nothing");
            // Ends both loops, so the text names the first such picture and its lowest failing
            // level.
            shrinks = true;
        }
    }
    if (count > maxPictures)
        warnings.push_back(std::to_string(count) + " pictures; a Jedi Knight material holds at most " +
                           std::to_string(maxPictures));
    return warnings;
}

std::vector<std::string> ColormapLimitWarnings(const CColormap& colormap) {
    // Only an exact match is quiet: 29 and 31 both give a warning.
    if (colormap.m_nVersion == colormapVersion) return {};
    return {"colormap version " + std::to_string(colormap.m_nVersion) + "; Jedi Knight reads only version " +
            std::to_string(colormapVersion)};
}
