// The contact sheet's page arithmetic on its own, with tile counts far past
// anything that could be drawn: nothing here allocates, so a million tiles,
// and 2^64 - 1, cost nothing, and the sanitizer build checks every product.
#include "view/sheet_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

struct Expected {
    std::int64_t columns, rowsPerPage;
    std::uint64_t pages;
    std::int64_t width, firstHeight, lastHeight;
};

struct Case {
    const char* what;
    std::uint64_t tiles;
    std::int64_t columns, boxWidth, boxHeight;
    Expected expected;
};

// Page sides worked out by hand from the rules in sheet_layout.h.
const Case cases[] = {
    // 89 = the 15-character minimum tile width; tile height 2 + 19.
    {"three small tiles in one row", 3, 4, 4, 2, {3, 1, 1, 16 + 3 * 89 + 2 * 8, 16 + 21, 16 + 21}},
    // Tiles 260 x 147: 105 rows fit 16384 pixels, so 420 tiles a page; the
    // fifth page holds the last 320 tiles in 80 rows.
    {"2,000 textures of 128 x 128", 2000, 4, 128, 128,
     {4, 105, 5, 1080, 16 + 105 * 147 + 104 * 8, 16 + 80 * 147 + 79 * 8}},
    // 32 multiple BMs of 32,767 one-pixel pictures: tiles 89 x 20, 584 rows a
    // page, 2,336 tiles; 448 full pages and 2,016 tiles (504 rows) on the last.
    {"a million one-pixel pictures", 32 * 32767, 4, 1, 1,
     {4, 584, 449, 396, 16 + 584 * 20 + 583 * 8, 16 + 504 * 20 + 503 * 8}},
    // Tiles 8196 x 4115: one row of two would pass 2^26 pixels, so one column,
    // and one row (a second would too).
    {"the largest box, 1,000 columns asked for", 10, 1000, 4096, 4096, {1, 1, 10, 8212, 4131, 4131}},
    {"more columns than tiles", 2, 1000, 8, 8, {2, 1, 1, 16 + 2 * 89 + 8, 16 + 27, 16 + 27}},
};

TEST(SheetLayoutTest, PagesOfTheCases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetPlan plan;
        std::string why;
        ASSERT_TRUE(PlanSheet(c.tiles, c.columns, c.boxWidth, c.boxHeight, plan, why)) << why;
        EXPECT_EQ(plan.columns, c.expected.columns);
        EXPECT_EQ(plan.rowsPerPage, c.expected.rowsPerPage);
        EXPECT_EQ(plan.pages, c.expected.pages);
        EXPECT_EQ(plan.columnsReduced, c.expected.columns < c.columns && c.expected.columns < std::int64_t(c.tiles));
        const PageShape first = ShapeOfPage(plan, 0);
        const PageShape last = ShapeOfPage(plan, plan.pages - 1);
        EXPECT_EQ(first.width, c.expected.width);
        EXPECT_EQ(first.height, c.expected.firstHeight);
        EXPECT_EQ(last.height, c.expected.lastHeight);
        EXPECT_EQ(last.firstTile + last.tileCount, c.tiles);
    }
}

// Every page within its limits, the tiles shared out without gap or overlap,
// for counts up to 2^64 - 1 and every box the command allows and more.
TEST(SheetLayoutTest, EveryPageFitsWhateverTheCount) {
    const std::uint64_t counts[] = {1, 2, 7, 420, 421, 2336, 2337, 1048544, std::uint64_t{1} << 31,
                                    std::uint64_t{1} << 40, std::numeric_limits<std::uint64_t>::max()};
    const std::int64_t columns[] = {1, 4, 999, 1000, std::int64_t{1} << 40, std::numeric_limits<std::int64_t>::max()};
    const std::int64_t boxes[] = {1, 8, 127, 128, 2000, 4096, 5000};
    for (const std::uint64_t tiles : counts)
        for (const std::int64_t wanted : columns)
            for (const std::int64_t box : boxes) {
                SCOPED_TRACE(std::to_string(tiles) + " tiles, " + std::to_string(wanted) + " columns, box " +
                             std::to_string(box));
                SheetPlan plan;
                std::string why;
                ASSERT_TRUE(PlanSheet(tiles, wanted, box, box, plan, why)) << why;
                ASSERT_GE(plan.columns, 1);
                ASSERT_LE(plan.columns, wanted);
                ASSERT_GE(plan.pages, 1u);
                for (const std::uint64_t page : {std::uint64_t{0}, plan.pages / 2, plan.pages - 1}) {
                    const PageShape shape = ShapeOfPage(plan, page);
                    EXPECT_LE(shape.width, sheet_layout::maxPageSide);
                    EXPECT_LE(shape.height, sheet_layout::maxPageSide);
                    EXPECT_LE(shape.width * shape.height, sheet_layout::maxPagePixels);
                    EXPECT_EQ(shape.firstTile, page * plan.tilesPerPage);
                    EXPECT_GE(shape.tileCount, 1u);
                    EXPECT_GE(std::uint64_t(shape.rows) * std::uint64_t(plan.columns), shape.tileCount);
                }
                const PageShape last = ShapeOfPage(plan, plan.pages - 1);
                EXPECT_EQ(last.firstTile + last.tileCount, tiles);
            }
}

TEST(SheetLayoutTest, RefusesWhatCannotBeLaidOut) {
    struct Refused {
        const char* what;
        std::uint64_t tiles;
        std::int64_t columns, boxWidth, boxHeight;
    };
    const Refused refused[] = {
        {"no tile", 0, 4, 8, 8},
        {"no column", 5, 0, 8, 8},
        {"negative columns", 5, -3, 8, 8},
        {"an empty box", 5, 4, 0, 8},
        {"a negative box", 5, 4, 8, -1},
        {"a box wider than a page", 5, 4, 16385, 8},
        {"a tile higher than a page", 5, 4, 8, 16384},
        {"a tile of more pixels than a page", 5, 4, 9000, 9000},
        {"the largest values", 5, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(),
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        SheetPlan plan;
        std::string why;
        EXPECT_FALSE(PlanSheet(r.tiles, r.columns, r.boxWidth, r.boxHeight, plan, why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
