// The contact sheet's layout: how many tiles a page holds and how large each
// page is, for any number of tiles. All of it is 64-bit arithmetic with
// explicit limits, so that no count of pictures can overflow it; nothing here
// allocates.
//
// In pixels:
//   box       boxWidth = the widest shown picture, boxHeight = the highest
//   tile      before-box, 4 columns gap, after-box; below the boxes 3 rows
//             gap, the label line (7 rows), 2 rows gap, the error line (7 rows):
//             tileWidth  = max(2 * boxWidth + 4, 89)   (89: 15 characters)
//             tileHeight = boxHeight + 19
//   page      8 pixels margin around, 8 between tiles:
//             width  = 16 + columns * tileWidth + (columns - 1) * 8
//             height = 16 + rows * tileHeight + (rows - 1) * 8
// A page is at most maxPageSide pixels each way and maxPagePixels in all.
// The columns are the requested ones, fewer when there are fewer tiles or a
// row of them would not fit; the tiles run left to right, then down, and
// page after page when one page cannot hold them all.
#pragma once

#include <cstdint>
#include <string>

namespace sheet_layout {

constexpr std::int64_t margin = 8;
constexpr std::int64_t tileGap = 8;
constexpr std::int64_t pairGap = 4;
constexpr std::int64_t labelGap = 3;
constexpr std::int64_t lineGap = 2;
constexpr std::int64_t lineHeight = 7;
constexpr std::int64_t minimumTileWidth = 89;
constexpr std::int64_t maxPageSide = 16384;
constexpr std::int64_t maxPagePixels = std::int64_t{1} << 26;

}  // namespace sheet_layout

struct SheetPlan {
    std::int64_t boxWidth = 0, boxHeight = 0;
    std::int64_t tileWidth = 0, tileHeight = 0;
    std::int64_t columns = 0;       // tiles per row, on every page
    std::int64_t rowsPerPage = 0;   // rows of a full page
    std::uint64_t tiles = 0;
    std::uint64_t tilesPerPage = 0;
    std::uint64_t pages = 0;
    bool columnsReduced = false;    // fewer columns than asked for, to fit a page
};

struct PageShape {
    std::uint64_t firstTile = 0, tileCount = 0;
    std::int64_t rows = 0;
    std::int64_t width = 0, height = 0;
};

// The plan for tiles tiles (at least 1) in at most `columns` columns (at
// least 1) of boxes boxWidth x boxHeight (each at least 1). Returns false,
// with why filled, when the arguments are out of range or a single tile does
// not fit a page.
bool PlanSheet(std::uint64_t tiles, std::int64_t columns, std::int64_t boxWidth, std::int64_t boxHeight,
               SheetPlan& plan, std::string& why);

// Page page (from 0, below plan.pages) of a plan.
PageShape ShapeOfPage(const SheetPlan& plan, std::uint64_t page);
