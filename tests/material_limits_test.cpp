// What the engine does with a material, as the conversion and check report
// it: each warning's trigger beside a size one pixel, level or picture away
// that does not trigger it, and the level counts --mipmaps auto chooses.
#include "core/material_limits.h"
#include "formats/bm_image.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sides of a test picture in pixels. A side of 0 appears only in the AutomaticMipmapCount cases,
// which take the two numbers directly and build no cell.
struct Size {
    std::int16_t width;
    std::int16_t height;
};

// Builds one cell per size, in the order given, and that order is what "picture 0" and "picture 1"
// in the expected texts count. Each pixel is index 1, since the tests here look only at sizes and
// counts. Sides must not be negative: the product is cast to std::size_t, so a negative one would
// ask for a huge buffer.
std::unique_ptr<CBmImage> ImageOf(const std::vector<Size>& pictures) {
    auto image = std::make_unique<CBmImage>();
    for (const Size& size : pictures)
        image->m_cells.push_back(
            MakeCell(size.width, size.height, Bytes(static_cast<std::size_t>(size.width * size.height), 1)));
    return image;
}

// Tail of the misread texts, starting with a space so that a literal ending in the width can go
// before it. It is a std::string because + does not join two literals.
const std::string misread = " pixels wide, not a multiple of 4: the engine's desktop builds misread it";

TEST(MaterialLimitsTest, EachWarningAndItsAbsenceOnePixelAway) {
    struct Case {
        const char* what;
        std::vector<Size> pictures;
        std::int32_t mipmapCount;
        std::vector<MaterialWarning> expected;
    };
    // 4 x 4 at one level triggers no warning of its own, so the count of pictures is all that
    // differs between the last two cases.
    const std::vector<Size> sixteen(16, Size{4, 4});
    std::vector<Size> seventeen = sixteen;
    seventeen.push_back({4, 4});
    // Expected warnings stand in the order they must come: sides first, the crash of a
    // several-picture material last. A picture is named once, at its first misread level: 4 x 4
    // with 3 levels is 4, 2 and 1 wide, yet only level 1 is listed. 24 x 24 is 24, 12 and 6 wide,
    // so it is misread with 3 levels but not with 2.
    const std::vector<Case> cases = {
        {"sides that are powers of two", {{64, 64}}, 1, {}},
        {"a side one short of a power of two",
         {{64, 63}},
         1,
         {{"the picture is 64 x 63 pixels; Jedi Knight draws only sides that are powers of two", false}}},
        {"4 levels", {{64, 64}}, 4, {}},
        {"5 levels", {{64, 64}}, 5, {{"5 mipmap levels; Jedi Knight crashes on more than 4", true}}},
        {"a last level 1 high", {{64, 4}}, 3, {}},
        {"a level 0 high",
         {{64, 2}},
         3,
         {{"mipmap level 2 of the picture is 16 x 0 pixels: its levels shrink to nothing", false}}},
        {"a width of 4", {{4, 4}}, 1, {}},
        {"a width of 5", {{5, 4}}, 1, {{"the picture is 5 x 4 pixels; Jedi Knight draws only sides that are powers of two", false},
          {"level 0 of the picture is 5" + misread, true}}},
        {"a width of 3", {{3, 4}}, 1, {{"the picture is 3 x 4 pixels; Jedi Knight draws only sides that are powers of two", false},
          {"level 0 of the picture is 3" + misread, true}}},
        {"levels 8 and 4 wide", {{8, 8}}, 2, {}},
        {"a level 2 wide",
         {{8, 8}},
         3,
         {{"level 2 of the picture is 2" + misread, true}}},
        {"one picture misread of several: the engine crashes",
         {{32, 32}, {24, 24}},
         3,
         {{"picture 1 is 24 x 24 pixels; Jedi Knight draws only sides that are powers of two", false},
          {"level 2 of picture 1 is 6 pixels wide, not a multiple of 4: the engine's desktop builds misread it", true},
          {"level 2 of picture 1 is misread in a material of 2 pictures: the engine's desktop builds crash on it",
           true}}},
        {"the same pictures a level fewer",
         {{32, 32}, {24, 24}},
         2,
         {{"picture 1 is 24 x 24 pixels; Jedi Knight draws only sides that are powers of two", false}}},
        {"two misread pictures: each says so, the first the crash",
         {{4, 4}, {32, 32}, {8, 8}},
         3,
         {{"level 1 of picture 0 is 2" + misread, true},
          {"level 2 of picture 2 is 2" + misread, true},
          {"level 1 of picture 0 is misread in a material of 3 pictures: the engine's desktop builds crash on it",
           true}}},
        {"16 pictures", sixteen, 1, {}},
        {"17 pictures", seventeen, 1, {{"17 pictures; Jedi Knight crashes on a material of more than 16", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = ImageOf(c.pictures);
        // With false, the case's own count is used instead of an automatic one, so counts such as
        // 5 reach the check.
        const std::vector<MaterialWarning> warnings =
            MaterialLimitWarnings(*image, MipmapCounts(*image, c.mipmapCount, false));
        // A differing count must stop here, because the loop indexes both lists by the same i.
        ASSERT_EQ(warnings.size(), c.expected.size());
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_EQ(warnings[i].text, c.expected[i].text);
            EXPECT_EQ(warnings[i].breaksEngine, c.expected[i].breaksEngine) << warnings[i].text;
        }
    }
}

TEST(MaterialLimitsTest, AutomaticCountsAreTheLevelsTheEngineReadsRight) {
    struct Case {
        Size size;
        std::int32_t count;
    };
    // Halving goes on while the width stays a multiple of 4 and the height stays above 0, up to 4
    // levels. 16 x 4 gives 16 x 4, 8 x 2 and 4 x 1, so 3; 256 x 2 reaches height 0 at level 2, so
    // 2. The result is 1 even where level 0 is itself misread (65 wide) or empty.
    const Case cases[] = {
        {{64, 64}, 4}, {{8, 8}, 2},   {{12, 12}, 1},  {{65, 33}, 1}, {{4, 256}, 1}, {{256, 1}, 1},
        {{256, 2}, 2}, {{1024, 1024}, 4}, {{16, 4}, 3}, {{0, 4}, 1},   {{4, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
        EXPECT_EQ(AutomaticMipmapCount(c.size.width, c.size.height), c.count);
    }
}

TEST(MaterialLimitsTest, AutomaticCountsArePerPictureAndWarnOnlyOfAMisreadLevel0) {
    // The pictures of one multiple BM each get their own count; of these only
    // the 65-pixel-wide one is misread even at one level.
    const auto image = ImageOf({{64, 64}, {8, 8}, {12, 12}, {256, 2}, {64, 32}});
    // The 9 appears in none of the expected counts: with true, each picture's size decides.
    const std::vector<std::int32_t> counts = MipmapCounts(*image, 9, true);
    EXPECT_EQ(counts, (std::vector<std::int32_t>{4, 2, 1, 2, 4}));
    const std::vector<MaterialWarning> sizes = MaterialLimitWarnings(*image, counts);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].text, "picture 2 is 12 x 12 pixels; Jedi Knight draws only sides that are powers of two");

    const auto odd = ImageOf({{65, 33}});
    const std::vector<MaterialWarning> warnings = MaterialLimitWarnings(*odd, MipmapCounts(*odd, 4, true));
    // The first warning is for sides that are not powers of two, so the misread one is at index 1.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1].text, "level 0 of the picture is 65" + misread);
}

}  // namespace
