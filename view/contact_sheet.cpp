/*
 * Draws pages of picture pairs, each pair in two equal boxes with a label and an error line below.
 * ShownCell and ShownLevel bring two pixel layouts into one, upright rows of palette indices, so
 * that DrawStored can treat both alike. The indices are fetched from the TileStore when a pair is
 * drawn. SortForSheet has to come before the first DrawPage, since a page picks its entries by
 * position and a later sort would shift them between pages.
 */
#include "view/contact_sheet.h"

#include "view/text_drawing.h"
#include "formats/bm_image.h"
#include "formats/mat_reader.h"

#include <algorithm>
#include <cstdio>

using namespace sheet_layout;

namespace {

constexpr RgbColour sheetBackground{32, 32, 32};
constexpr RgbColour boxBackground{64, 64, 64};
constexpr RgbColour labelColour{230, 230, 230};
constexpr RgbColour errorColour{200, 200, 120};
constexpr RgbColour problemColour{255, 80, 80};
constexpr RgbColour emptyColour{150, 150, 150};
// See-through pixels in the usual way: grey squares of checkerSquare page
// pixels, counted from the box's corner, so both halves show the same pattern.
constexpr RgbColour checkerLight{170, 170, 170};
constexpr RgbColour checkerDark{110, 110, 110};
constexpr std::int64_t checkerSquare = 4;

// Sort class of an entry: 0 for a problem, 1 for a compared pair, 2 for an empty picture. It also
// picks the colour of the error line. problemIsEmpty counts only when problem has text.
int Rank(const SheetEntry& entry) {
    if (entry.problem.empty()) return 1;
    return entry.problemIsEmpty ? 2 : 0;
}

RgbColour Checker(std::int64_t x, std::int64_t y) {
    return (x / checkerSquare + y / checkerSquare) % 2 == 0 ? checkerLight : checkerDark;
}

// Rounds up, so that the pixels at 0, factor, 2 * factor and so on are all counted: side 5 by
// factor 2 gives 3, for pixels 0, 2 and 4.
std::int32_t Shrunk(std::int32_t side, std::int32_t factor) { return (side + factor - 1) / factor; }

void FillBox(RgbPicture& page, std::int64_t left, std::int64_t top, const SheetPlan& plan) {
    for (std::int64_t y = 0; y < plan.boxHeight; ++y)
        for (std::int64_t x = 0; x < plan.boxWidth; ++x)
            page.Set(static_cast<std::int32_t>(left + x), static_cast<std::int32_t>(top + y), boxBackground);
}

// Draws a stored picture enlarged to its box. With key (the indices of the
// keyed picture before, of the same size), its places of index 0 show the
// checkerboard instead.
void DrawStored(RgbPicture& page, std::int64_t left, std::int64_t top, const StoredPicture& picture,
                const std::vector<std::uint8_t>& indices, const std::vector<std::uint8_t>* key,
                const SheetPlan& plan, const RgbPalette& palette) {
    const std::int64_t factor = Magnification(picture, plan);
    for (std::int64_t y = 0; y < picture.height * factor; ++y)
        for (std::int64_t x = 0; x < picture.width * factor; ++x) {
            // Dividing page coordinates by factor repeats each stored pixel factor times each way:
            // width 10, factor 3, x 7, y 4 gives 1 * 10 + 2 = 12. The checkerboard takes x and y
            // undivided, so its squares keep their size at any enlargement.
            const auto at = static_cast<std::size_t>((y / factor) * picture.width + x / factor);
            const RgbColour colour = key && (*key)[at] == 0 ? Checker(x, y) : palette[indices[at]];
            page.Set(static_cast<std::int32_t>(left + x), static_cast<std::int32_t>(top + y), colour);
        }
}

// The two pictures of an entry, each in its box.
void DrawPair(RgbPicture& page, std::int64_t left, std::int64_t afterLeft, std::int64_t top, const SheetEntry& entry,
              const SheetPlan& plan, TileStore& store, const RgbPalette& before, const RgbPalette& after) {
    if (!entry.before.Present()) return;
    const std::vector<std::uint8_t> shownBefore = store.Get(entry.before);
    const std::vector<std::uint8_t>* key = entry.keyed ? &shownBefore : nullptr;
    DrawStored(page, left, top, entry.before, shownBefore, key, plan, before);
    if (!entry.after.Present()) return;
    // The key is read at the after picture's own places, so one of another size would give wrong
    // pixels or be read past its end. Such a picture is drawn without the checkerboard.
    const bool sameSize = entry.after.width == entry.before.width && entry.after.height == entry.before.height;
    DrawStored(page, afterLeft, top, entry.after, store.Get(entry.after), sameSize ? key : nullptr, plan, after);
}

}  // namespace

// The early 1 also covers a side of 0, for which the rounded-up division would give 0, a factor
// Shrunk cannot divide by. With maxBox 64, a side of 100 gives 163 / 64 = 2 and is shown as 50.
std::int32_t ReductionFactor(std::int32_t width, std::int32_t height, std::int32_t maxBox) {
    const std::int32_t side = std::max(width, height);
    return side <= maxBox ? 1 : (side + maxBox - 1) / maxBox;
}

std::vector<std::uint8_t> ShownCell(const CImageCell& cell, std::int32_t factor, std::int32_t& width,
                                    std::int32_t& height) {
    const std::int32_t h = cell.m_nHeight;
    width = Shrunk(cell.m_nWidth, factor);
    height = Shrunk(h, factor);
    std::vector<std::uint8_t> shown;
    shown.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Cell pixels run column by column, each from the bottom up, so the top of column c is at h *
    // (c + 1) - 1. With h 4 and factor 2, x 1 and y 1 read 4 * 3 - 2 - 1 = 9: column 2, third row
    // from the top.
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            shown.push_back(cell.m_pPixels[static_cast<std::size_t>(h) * (x * factor + 1) - y * factor - 1]);
    return shown;
}

std::vector<std::uint8_t> ShownLevel(const MatLevel& level, std::int32_t factor, std::int32_t& width,
                                     std::int32_t& height) {
    width = Shrunk(level.m_nWidth, factor);
    height = Shrunk(level.m_nHeight, factor);
    std::vector<std::uint8_t> shown;
    shown.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            shown.push_back(level.m_pixels[static_cast<std::size_t>(y) * factor * level.m_nWidth +
                                           static_cast<std::size_t>(x) * factor]);
    return shown;
}

void SortForSheet(std::vector<SheetEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const SheetEntry& a, const SheetEntry& b) {
        if (Rank(a) != Rank(b)) return Rank(a) < Rank(b);
        // Only compared pairs are ordered by mean. Two problems, or two empty pictures, count as
        // equal, and the stable sort leaves them in listing order.
        return Rank(a) == 1 && a.difference.mean > b.difference.mean;
    });
}

std::int32_t Magnification(const StoredPicture& picture, const SheetPlan& plan) {
    if (!picture.Present()) return 1;
    // The tighter side decides: in a 64 by 64 box, a 20 by 30 picture gives min(3, 2) = 2. A
    // picture larger than the box gives 0, which is raised to 1.
    const std::int64_t factor = std::min(plan.boxWidth / picture.width, plan.boxHeight / picture.height);
    return static_cast<std::int32_t>(std::max<std::int64_t>(factor, 1));
}

std::string ScaleText(const SheetEntry& entry, const SheetPlan& plan) {
    const StoredPicture& shown = entry.before.Present() ? entry.before : entry.after;
    if (!shown.Present()) return "-";
    // A reduced picture is still more than half of maxBox on its longer side, so a box within
    // maxBox cannot enlarge it again: 101 at maxBox 100 is shown as 51, and 100 / 51 is 1.
    if (entry.reduction > 1) return "1/" + std::to_string(entry.reduction);
    return "x" + std::to_string(Magnification(shown, plan));
}

std::string ErrorLine(const SheetEntry& entry) {
    if (!entry.problem.empty()) return entry.problem;
    char text[32];
    std::snprintf(text, sizeof text, "dE %.1f max %.0f", entry.difference.mean, entry.difference.worst);
    return text;
}

RgbPicture DrawPage(const std::vector<SheetEntry>& entries, const SheetPlan& plan, std::uint64_t page,
                    TileStore& store, const RgbPalette& before, const RgbPalette& after) {
    const PageShape shape = ShapeOfPage(plan, page);
    RgbPicture sheet(static_cast<std::int32_t>(shape.width), static_cast<std::int32_t>(shape.height),
                     sheetBackground);
    for (std::uint64_t i = 0; i < shape.tileCount; ++i) {
        const SheetEntry& entry = entries[static_cast<std::size_t>(shape.firstTile + i)];
        // Tiles fill each row from the left: with 3 columns, i 4 lands in column 1 of row 1, both
        // counted from 0.
        const auto column = static_cast<std::int64_t>(i % static_cast<std::uint64_t>(plan.columns));
        const auto row = static_cast<std::int64_t>(i / static_cast<std::uint64_t>(plan.columns));
        const std::int64_t left = margin + column * (plan.tileWidth + tileGap);
        const std::int64_t top = margin + row * (plan.tileHeight + tileGap);
        const std::int64_t afterLeft = left + plan.boxWidth + pairGap;
        FillBox(sheet, left, top, plan);
        FillBox(sheet, afterLeft, top, plan);
        DrawPair(sheet, left, afterLeft, top, entry, plan, store, before, after);

        const auto x = static_cast<std::int32_t>(left);
        const auto right = static_cast<std::int32_t>(left + plan.tileWidth);
        const auto labelTop = static_cast<std::int32_t>(top + plan.boxHeight + labelGap);
        DrawText(sheet, x, labelTop, entry.label, labelColour, right);
        const RgbColour colour = Rank(entry) == 1 ? errorColour : Rank(entry) == 0 ? problemColour : emptyColour;
        DrawText(sheet, x, labelTop + static_cast<std::int32_t>(lineHeight + lineGap), ErrorLine(entry), colour,
                 right);
    }
    return sheet;
}
