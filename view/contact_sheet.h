// The contact sheet of a converted directory: for every picture of every BM
// file, the picture in its Dark Forces colours beside the matching texture of
// its MAT file in Jedi Knight colours, with a label and the colour error.
// Page layout in view/sheet_layout.h.
//
// The colour error of a pair is its OKLab difference (view/oklab_difference.h):
// the mean orders the tiles, and the mean and the worst are what a tile and
// the printed listing show. A keyed entry is a see-through picture shown as
// such: its colour 0 is drawn as a grey checkerboard in both halves, at the
// same places, and those pixels count in no error.
//
// A picture whose larger side exceeds maxBox is shown reduced by the
// smallest whole factor that brings it within maxBox; the boxes are as large
// as the largest shown picture, and every picture is then shown enlarged by
// the largest whole factor that keeps it within its box (nearest neighbour,
// so that pixels stay sharp). Pictures sit at the top-left corner of their
// box. Tiles come in the order of SortForSheet: problems first (no MAT, a
// size that differs, ...) with their text in red, then by mean difference,
// largest first, then pictures that have nothing to compare (empty); ties
// keep the listing order.
#pragma once

#include "view/oklab_difference.h"
#include "view/rgb_picture.h"
#include "view/sheet_layout.h"
#include "view/tile_store.h"

#include <cstdint>
#include <string>
#include <vector>

class CImageCell;
struct MatLevel;

struct SheetEntry {
    std::string label;             // the BM file's name, with ":k" for picture k of a multiple file
    StoredPicture before;          // the BM picture as shown, Dark Forces indices
    StoredPicture after;           // level 0 of the MAT texture as shown, Jedi Knight indices
    std::int32_t reduction = 1;    // the factor the pictures were reduced by
    std::string problem;           // why there is no error figure; empty when there is one
    bool problemIsEmpty = false;   // the picture is empty: nothing to compare, not a fault
    bool keyed = false;            // its colour 0 is see-through (before's index 0)
    OkLabDifference difference;    // how different the pictures look, when problem is empty
};

// The factor by which a picture of that size is reduced to fit maxBox (1 when it fits).
std::int32_t ReductionFactor(std::int32_t width, std::int32_t height, std::int32_t maxBox);

// The indices of a drawable BM cell and of a MAT level, upright (rows from the
// top), taking every factor-th pixel each way; width and height receive the
// size shown.
std::vector<std::uint8_t> ShownCell(const CImageCell& cell, std::int32_t factor, std::int32_t& width,
                                    std::int32_t& height);
std::vector<std::uint8_t> ShownLevel(const MatLevel& level, std::int32_t factor, std::int32_t& width,
                                     std::int32_t& height);

// Orders entries for the sheet as described above (stable).
void SortForSheet(std::vector<SheetEntry>& entries);

// The whole factor a stored picture is enlarged by to fill the plan's box.
std::int32_t Magnification(const StoredPicture& picture, const SheetPlan& plan);

// How an entry's pictures are shown: "x4" enlarged, "1/3" reduced, "x1", or
// "-" when it has none.
std::string ScaleText(const SheetEntry& entry, const SheetPlan& plan);

// The error line of an entry: "dE 2.3 max 14", the mean and the worst OKLab
// difference of its pixels, or its problem.
std::string ErrorLine(const SheetEntry& entry);

// Draws page `page` of the plan from the entries in their order, their
// pictures read from store.
RgbPicture DrawPage(const std::vector<SheetEntry>& entries, const SheetPlan& plan, std::uint64_t page,
                    TileStore& store, const RgbPalette& before, const RgbPalette& after);
