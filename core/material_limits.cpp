/*
 * Checks a loaded picture set and a colormap against what Jedi Knight can take, and returns the
 * findings as texts without changing or refusing anything. MipmapCounts runs first and gives one
 * level count for each cell; MaterialLimitWarnings then indexes that list by cell number, so both
 * must come from the same image. Small helpers each append their own kind of warning to one shared
 * vector. A warning pushed with a second value of true is the kind a strict run refuses the file
 * for.
 */
#include "core/material_limits.h"

#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/mat_layout.h"

#include <algorithm>

namespace {

// A texture record has room for 4 levels, and the engine's table of a
// material's pictures for 16; more overrun them.
constexpr std::int32_t maxMipmapLevels = 4;
constexpr std::size_t maxPictures = 16;
constexpr std::int32_t colormapVersion = 30;
// The desktop builds read each level as rows padded to this many bytes.
constexpr std::int32_t rowAlignment = 4;

// The sign test comes first because 0 would pass the bit test. 64 & 63 is 0, so 64 passes; 48 & 47
// is 32, so 48 fails.
bool IsPowerOfTwo(std::int32_t side) { return side > 0 && (side & (side - 1)) == 0; }

std::string Size(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// "the picture" for a file of one, "picture k" for one of several.
std::string PictureName(std::size_t index, std::size_t count) {
    // Pictures are numbered from 0, as the cells are.
    return count == 1 ? "the picture" : "picture " + std::to_string(index);
}

// The first level of the cell's count that holds bytes the desktop builds
// read with the wrong row length; -1 when there is none.
std::int32_t FirstMisreadLevel(const CImageCell& cell, std::int32_t mipmapCount) {
    // A count of 0 or less skips the loop and gives -1.
    for (std::int32_t level = 0; level < mipmapCount; ++level) {
        const MatLevelSize size = SizeOfMatLevel(cell.m_nWidth, cell.m_nHeight, level);
        // This must come before the width test: a width of 0 leaves no remainder and would pass as
        // aligned. AddShrinkingLevels reports such levels.
        if (size.Empty()) return -1;
        if (size.width % rowAlignment != 0) return level;
    }
    return -1;
}

// Gives at most one warning a picture, even when both sides fail.
void AddSidesNotPowersOfTwo(const CBmImage& image, std::vector<MaterialWarning>& warnings) {
    const std::size_t count = image.m_cells.size();
    for (std::size_t k = 0; k < count; ++k) {
        const CImageCell& cell = *image.m_cells[k];
        if (!IsPowerOfTwo(cell.m_nWidth) || !IsPowerOfTwo(cell.m_nHeight))
            warnings.push_back({PictureName(k, count) + " is " + Size(cell.m_nWidth, cell.m_nHeight) +
                                " pixels; Jedi Knight draws only sides that are powers of two"});
    }
}

// The first picture whose levels shrink to nothing says it for the material.
void AddShrinkingLevels(const CBmImage& image, const std::vector<std::int32_t>& mipmapCounts,
                        std::vector<MaterialWarning>& warnings) {
    const std::size_t count = image.m_cells.size();
    for (std::size_t k = 0; k < count; ++k) {
        const CImageCell& cell = *image.m_cells[k];
        for (std::int32_t level = 0; level < mipmapCounts[k]; ++level) {
            const MatLevelSize size = SizeOfMatLevel(cell.m_nWidth, cell.m_nHeight, level);
            if (!size.Empty()) continue;
            warnings.push_back({"mipmap level " + std::to_string(level) + " of " + PictureName(k, count) + " is " +
                                Size(size.width, size.height) + " pixels: its levels shrink to nothing"});
            return;
        }
    }
}

// Each picture is reported at most once, for its first misread level. A material of several
// pictures gets one further warning, which names the first such level found.
void AddMisreadLevels(const CBmImage& image, const std::vector<std::int32_t>& mipmapCounts,
                      std::vector<MaterialWarning>& warnings) {
    const std::size_t count = image.m_cells.size();
    std::string crash;
    for (std::size_t k = 0; k < count; ++k) {
        const CImageCell& cell = *image.m_cells[k];
        const std::int32_t level = FirstMisreadLevel(cell, mipmapCounts[k]);
        if (level < 0) continue;
        const std::string name = "level " + std::to_string(level) + " of " + PictureName(k, count);
        const std::int32_t width = MatLevelSide(cell.m_nWidth, level);
        warnings.push_back({name + " is " + std::to_string(width) + (width == 1 ? " pixel" : " pixels") +
                                " wide, not a multiple of 4: the engine's desktop builds misread it",
                            true});
        // Reading too many bytes shifts every header after the level.
        if (count > 1 && crash.empty())
            crash = name + " is misread in a material of " + std::to_string(count) +
                    " pictures: the engine's desktop builds crash on it";
    }
    // Added after the loop, so that it follows the warnings of the single pictures.
    if (!crash.empty()) warnings.push_back({crash, true});
}

}  // namespace

// Counts levels from 0 up and stops at the first that is empty or whose width is not a multiple of
// 4, so the result lies between 1 and 4. A level 6 wide leaves a remainder of 2 and ends the
// count.
std::int32_t AutomaticMipmapCount(std::int32_t width, std::int32_t height) {
    std::int32_t n = 0;
    while (n < maxMipmapLevels) {
        const MatLevelSize size = SizeOfMatLevel(width, height, n);
        if (size.width <= 0 || size.width % rowAlignment != 0 || size.height < 1) break;
        ++n;
    }
    // A picture that fails at level 0 still gets one level, so MaterialLimitWarnings can still
    // report it as misread.
    return std::max(n, std::int32_t{1});
}

// The counts stand in cell order. A count that was asked for is passed on as it is, even 0 or
// above 4, and is judged in MaterialLimitWarnings.
std::vector<std::int32_t> MipmapCounts(const CBmImage& image, std::int32_t mipmapCount, bool automatic) {
    std::vector<std::int32_t> counts;
    for (const auto& cell : image.m_cells)
        counts.push_back(automatic ? AutomaticMipmapCount(cell->m_nWidth, cell->m_nHeight) : mipmapCount);
    return counts;
}

std::vector<MaterialWarning> MaterialLimitWarnings(const CBmImage& image,
                                                   const std::vector<std::int32_t>& mipmapCounts) {
    std::vector<MaterialWarning> warnings;
    AddSidesNotPowersOfTwo(image, warnings);
    const std::int32_t most =
        mipmapCounts.empty() ? 0 : *std::max_element(mipmapCounts.begin(), mipmapCounts.end());
    // Written as asked, but a material without a level has nothing to draw.
    const std::int32_t least =
        mipmapCounts.empty() ? 1 : *std::min_element(mipmapCounts.begin(), mipmapCounts.end());
    // One picture with a count of 0 or less is enough.
    if (least <= 0) warnings.push_back({"no mipmap level: Jedi Knight cannot draw this material"});
    if (most > maxMipmapLevels)
        warnings.push_back({std::to_string(most) + " mipmap levels; Jedi Knight crashes on more than " +
                                std::to_string(maxMipmapLevels),
                            true});
    AddShrinkingLevels(image, mipmapCounts, warnings);
    AddMisreadLevels(image, mipmapCounts, warnings);
    const std::size_t count = image.m_cells.size();
    if (count > maxPictures)
        warnings.push_back({std::to_string(count) + " pictures; Jedi Knight crashes on a material of more than " +
                                std::to_string(maxPictures),
                            true});
    return warnings;
}

// An empty list means the version is 30. Another version only yields a text, and the caller
// decides what follows.
std::vector<std::string> ColormapLimitWarnings(const CColormap& colormap) {
    if (colormap.m_nVersion == colormapVersion) return {};
    return {"colormap version " + std::to_string(colormap.m_nVersion) + "; Jedi Knight reads only version " +
            std::to_string(colormapVersion)};
}
