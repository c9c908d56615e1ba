// The contact sheet's page arithmetic on any numbers: a tile count, the
// columns asked for and a box, 8 bytes each, little-endian. Under the
// sanitizers no product may overflow; a plan it accepts must put every tile on
// exactly one page and keep every page within its limits.
#include "view/sheet_layout.h"
#include "fuzz/fuzz_support.h"

#include <cstring>
#include <string>

namespace {

std::uint64_t Take(const std::uint8_t* data, std::size_t size, std::size_t at) {
    std::uint8_t bytes[8] = {};
    if (at < size) std::memcpy(bytes, data + at, size - at < 8 ? size - at : 8);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

void CheckPage(const SheetPlan& plan, std::uint64_t page) {
    const PageShape shape = ShapeOfPage(plan, page);
    if (shape.width > sheet_layout::maxPageSide || shape.height > sheet_layout::maxPageSide)
        Fail("a page side is over its limit");
    if (shape.width * shape.height > sheet_layout::maxPagePixels) Fail("a page has too many pixels");
    if (shape.tileCount == 0 || shape.firstTile != page * plan.tilesPerPage) Fail("a page's tiles are not its own");
    if (static_cast<std::uint64_t>(shape.rows) * static_cast<std::uint64_t>(plan.columns) < shape.tileCount)
        Fail("a page's rows cannot hold its tiles");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint64_t tiles = Take(data, size, 0);
    const auto columns = static_cast<std::int64_t>(Take(data, size, 8));
    const auto boxWidth = static_cast<std::int64_t>(Take(data, size, 16));
    const auto boxHeight = static_cast<std::int64_t>(Take(data, size, 24));
    SheetPlan plan;
    std::string why;
    if (!PlanSheet(tiles, columns, boxWidth, boxHeight, plan, why)) {
        if (why.empty()) Fail("a refused plan says not why");
        return 0;
    }
    if (plan.columns < 1 || plan.columns > columns || plan.pages == 0) Fail("a plan's columns or pages are wrong");
    CheckPage(plan, 0);
    CheckPage(plan, plan.pages / 2);
    CheckPage(plan, plan.pages - 1);
    const PageShape last = ShapeOfPage(plan, plan.pages - 1);
    if (last.firstTile + last.tileCount != tiles) Fail("the pages do not hold every tile exactly once");
    return 0;
}
