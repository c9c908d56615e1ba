/*
 * Works out how tiles are spread over pages, in whole numbers only. PlanSheet fixes the tile size,
 * then the columns, then the rows, each within the side and area limits. ShapeOfPage derives a
 * single page from the finished plan and needs one for which PlanSheet returned true.
 */
#include "view/sheet_layout.h"

#include <algorithm>

using namespace sheet_layout;

namespace {

// How many items of size `item` with `gap` between them fit in `room`
// (0 when not one does). All values are far below 2^62 where this is used.
std::int64_t HowManyFit(std::int64_t room, std::int64_t item, std::int64_t gap) {
    if (room < item) return 0;
    // n items take n * item + (n - 1) * gap, so one gap is added to the room to give each item its
    // own. Room 500, item 100 and gap 8 give 508 / 108 = 4.
    return (room + gap) / (item + gap);
}

std::int64_t Extent(std::int64_t count, std::int64_t item, std::int64_t gap) {
    return 2 * margin + count * item + (count - 1) * gap;
}

}  // namespace

bool PlanSheet(std::uint64_t tiles, std::int64_t columns, std::int64_t boxWidth, std::int64_t boxHeight,
               SheetPlan& plan, std::string& why) {
    plan = SheetPlan{};
    if (tiles == 0 || columns < 1 || boxWidth < 1 || boxHeight < 1) {
        why = "a sheet needs at least one tile, one column and a box of at least 1 x 1";
        return false;
    }
    // Boxes beyond a page are refused before any product is formed.
    if (boxWidth > maxPageSide || boxHeight > maxPageSide) {
        why = "a box of " + std::to_string(boxWidth) + " x " + std::to_string(boxHeight) + " does not fit a page";
        return false;
    }
    plan.boxWidth = boxWidth;
    plan.boxHeight = boxHeight;
    plan.tileWidth = std::max(2 * boxWidth + pairGap, minimumTileWidth);
    plan.tileHeight = boxHeight + labelGap + 2 * lineHeight + lineGap;
    plan.tiles = tiles;

    const std::int64_t oneRowHeight = Extent(1, plan.tileHeight, tileGap);
    const std::int64_t widthRoom = std::min(maxPageSide, maxPagePixels / oneRowHeight);
    const std::int64_t fitting = HowManyFit(widthRoom - 2 * margin, plan.tileWidth, tileGap);
    if (fitting < 1 || oneRowHeight > maxPageSide) {
        why = "a tile of " + std::to_string(plan.tileWidth) + " x " + std::to_string(plan.tileHeight) +
              " pixels does not fit a page";
        return false;
    }
    // Compared as unsigned because tiles may exceed the signed range; the result is at most
    // columns, so it fits when cast back.
    const std::int64_t wanted = static_cast<std::int64_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(columns), tiles));
    plan.columns = std::min(wanted, fitting);
    plan.columnsReduced = plan.columns < wanted;

    const std::int64_t width = Extent(plan.columns, plan.tileWidth, tileGap);
    const std::int64_t heightRoom = std::min(maxPageSide, maxPagePixels / width);
    // At least 1, since the columns were chosen so that one row keeps to both limits; tilesPerPage
    // is therefore never 0 below. Boxes of 128 x 128 in 4 columns give tiles of 260 x 147, a width
    // of 1080 and (16368 + 8) / 155 = 105 rows, 420 tiles a page.
    const std::int64_t rowsFitting = HowManyFit(heightRoom - 2 * margin, plan.tileHeight, tileGap);
    const std::uint64_t columnCount = static_cast<std::uint64_t>(plan.columns);
    // Rounded up by testing the remainder, as adding columnCount - 1 first could wrap for a huge
    // count.
    const std::uint64_t rowsNeeded = tiles / columnCount + (tiles % columnCount != 0 ? 1 : 0);
    plan.rowsPerPage = static_cast<std::int64_t>(
        std::min<std::uint64_t>(rowsNeeded, static_cast<std::uint64_t>(rowsFitting)));
    plan.tilesPerPage = columnCount * static_cast<std::uint64_t>(plan.rowsPerPage);
    plan.pages = tiles / plan.tilesPerPage + (tiles % plan.tilesPerPage != 0 ? 1 : 0);
    return true;
}

PageShape ShapeOfPage(const SheetPlan& plan, std::uint64_t page) {
    PageShape shape;
    shape.firstTile = page * plan.tilesPerPage;
    // The last page takes what is left: 1000 tiles at 420 a page leave 160 for page 2. A page at
    // or beyond plan.pages would make the subtraction wrap or give 0 tiles.
    shape.tileCount = std::min(plan.tilesPerPage, plan.tiles - shape.firstTile);
    const auto columns = static_cast<std::uint64_t>(plan.columns);
    shape.rows = static_cast<std::int64_t>(shape.tileCount / columns + (shape.tileCount % columns != 0 ? 1 : 0));
    shape.width = Extent(plan.columns, plan.tileWidth, tileGap);
    shape.height = Extent(shape.rows, plan.tileHeight, tileGap);
    return shape;
}
