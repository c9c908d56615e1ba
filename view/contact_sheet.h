// The contact sheet of a converted directory: for every picture of every BM
// file, the picture in its Dark Forces colours beside the matching texture of
// its MAT file in Jedi Knight colours, with a label and the colour error.
//
// Layout (all in pixels). Every tile has the same size:
//   box       the largest shown picture side: boxWidth = the widest shown
//             picture, boxHeight = the highest (at least 1 each). A picture
//             whose larger side exceeds maxBox is shown reduced by the
//             smallest integer factor that brings it within maxBox.
//   tile      before-box, 4 columns gap, after-box; below the boxes 3 rows gap,
//             the label line (7 rows), 2 rows gap, the error line (7 rows):
//             tileWidth  = max(2 * boxWidth + 4, 89)   (89: 15 characters)
//             tileHeight = boxHeight + 19
//   sheet     columns = min(requested, tiles); rows = ceil(tiles / columns);
//             8 pixels margin around, 8 between tiles:
//             width  = 16 + columns * tileWidth + (columns - 1) * 8
//             height = 16 + rows * tileHeight + (rows - 1) * 8
// Pictures sit at the top-left corner of their box. Tiles run left to right,
// then down, in the order of SortForSheet: problems first (no MAT, a size
// that differs, ...) with their text in red, then by colour error, largest
// first, then pictures that have nothing to compare (empty); ties keep the
// listing order.
#pragma once

#include "view/oklab_difference.h"
#include "view/rgb_picture.h"

#include <cstdint>
#include <string>
#include <vector>

struct SheetEntry {
    std::string label;  // the BM file's name, with ":k" for picture k of a multiple file
    bool hasBefore = false;
    RgbPicture before;  // the BM picture in Dark Forces colours
    bool hasAfter = false;
    RgbPicture after;   // level 0 of the MAT texture in Jedi Knight colours
    std::string problem;  // why there is no error figure; empty when there is one
    bool problemIsEmpty = false;  // the picture is empty: nothing to compare, not a fault
    double error = 0;     // mean colour distance, when problem is empty
    OkLabDifference difference;  // how different the pictures look, when problem is empty
};

// The mean over all pixels of the Euclidean distance in 8-bit RGB,
// sqrt(dr^2 + dg^2 + db^2), between two pictures of the same size: 0 for
// identical colours, at most 441.67. Returns false when the sizes differ.
bool MeanColourDistance(const RgbPicture& a, const RgbPicture& b, double& distance);

// Fills problem or error of entry from its pictures.
void MeasureEntry(SheetEntry& entry);

// Orders entries for the sheet as described above (stable).
void SortForSheet(std::vector<SheetEntry>& entries);

struct SheetLayout {
    std::int32_t columns = 0, rows = 0;
    std::int32_t boxWidth = 0, boxHeight = 0;
    std::int32_t tileWidth = 0, tileHeight = 0;
    std::int32_t width = 0, height = 0;
};

// The reduction factor of a picture shown in a box of at most maxBox pixels.
std::int32_t ReductionFactor(const RgbPicture& picture, std::int32_t maxBox);

// The layout of a sheet of the entries (at least one) in `columns` columns (at least 1).
SheetLayout LayOutSheet(const std::vector<SheetEntry>& entries, std::int32_t columns, std::int32_t maxBox);

// Draws the sheet of entries in their order. Raises ViewError when it would
// be too large.
RgbPicture DrawSheet(const std::vector<SheetEntry>& entries, const SheetLayout& layout, std::int32_t maxBox);

// The error line of an entry: "dE 2.3 max 14", the mean and the worst OKLab
// difference of its pixels, or its problem.
std::string ErrorLine(const SheetEntry& entry);
