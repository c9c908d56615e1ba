/*
 * Prepares pictures for a contact sheet and draws its pages, each tile holding a before and an
 * after picture above two lines of text. ShownCell and ShownLevel bring two different pixel orders
 * into the same top-down rows, reduced by a whole factor, and DrawStored later enlarges such rows
 * to fill a box. DrawPage picks entries by position, so the entries must be in their final order,
 * as SortForSheet leaves them, before the first page is drawn.
 */
#include "view/contact_sheet.h"

#include "view/text_drawing.h"
#include "formats/bm_image.h"
#include "formats/mat_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace sheet_layout;

namespace {

constexpr RgbColour sheetBackground{32, 32, 32};
constexpr RgbColour boxBackground{64, 64, 64};
constexpr RgbColour labelColour{230, 230, 230};
constexpr RgbColour errorColour{200, 200, 120};
constexpr RgbColour problemColour{255, 80, 80};
constexpr RgbColour emptyColour{150, 150, 150};

// Sorts entries into groups: 0 for a problem, 1 for a pair without one, 2 for a problem marked as
// empty. SortForSheet puts lower ranks first and DrawPage picks the second line's colour by rank,
// so a change here affects both.
int Rank(const SheetEntry& entry) {
    if (entry.problem.empty()) return 1;
    return entry.problemIsEmpty ? 2 : 0;
}

// Straight-line distance between two colours: (10, 20, 30) and (13, 24, 30) are 5 apart.
double Distance(const RgbColour& a, const RgbColour& b) {
    const double dr = double(a.red) - double(b.red);
    const double dg = double(a.green) - double(b.green);
    const double db = double(a.blue) - double(b.blue);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// Rounds up, so an incomplete last block still gives a pixel: side 10 with factor 4 gives 3, taken
// from positions 0, 4 and 8. The last position stays below side, which keeps the reads in
// ShownCell and ShownLevel within the picture.
std::int32_t Shrunk(std::int32_t side, std::int32_t factor) { return (side + factor - 1) / factor; }

void FillBox(RgbPicture& page, std::int64_t left, std::int64_t top, const SheetPlan& plan) {
    for (std::int64_t y = 0; y < plan.boxHeight; ++y)
        for (std::int64_t x = 0; x < plan.boxWidth; ++x)
            page.Set(static_cast<std::int32_t>(left + x), static_cast<std::int32_t>(top + y), boxBackground);
}

void DrawStored(RgbPicture& page, std::int64_t left, std::int64_t top, const StoredPicture& picture,
                const SheetPlan& plan, TileStore& store, const RgbPalette& palette) {
    // An absent picture leaves its box in the plain background colour.
    if (!picture.Present()) return;
    const std::vector<std::uint8_t> indices = store.Get(picture);
    const std::int64_t factor = Magnification(picture, plan);
    // Goes over the enlarged pixels and divides back to the stored one, so each index becomes a
    // factor x factor block; with factor 3, rows 0 to 2 all show stored row 0. The picture starts
    // at the box's top left corner.
    for (std::int64_t y = 0; y < picture.height * factor; ++y)
        for (std::int64_t x = 0; x < picture.width * factor; ++x)
            page.Set(static_cast<std::int32_t>(left + x), static_cast<std::int32_t>(top + y),
                     palette[indices[static_cast<std::size_t>((y / factor) * picture.width + x / factor)]]);
}

}  // namespace

// One factor serves both sides, which keeps the picture's shape. For 300 x 100 and maxBox 128 it
// is (300 + 127) / 128 = 3, and Shrunk then gives 100 x 34. maxBox must be positive.
std::int32_t ReductionFactor(std::int32_t width, std::int32_t height, std::int32_t maxBox) {
    const std::int32_t side = std::max(width, height);
    return side <= maxBox ? 1 : (side + maxBox - 1) / maxBox;
}

// Takes one pixel of each factor x factor block instead of a mean, since the values are palette
// indices. A cell is stored column by column from the bottom up, so the top pixel of column x is
// at h * (x + 1) - 1: with h 4 and factor 2, x 1 and y 1 read index 4 * 3 - 2 - 1 = 9, column 2,
// third from the top. The cell must hold its pixels.
std::vector<std::uint8_t> ShownCell(const CImageCell& cell, std::int32_t factor, std::int32_t& width,
                                    std::int32_t& height) {
    const std::int32_t h = cell.m_nHeight;
    width = Shrunk(cell.m_nWidth, factor);
    height = Shrunk(h, factor);
    std::vector<std::uint8_t> shown;
    shown.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            shown.push_back(cell.m_pPixels[static_cast<std::size_t>(h) * (x * factor + 1) - y * factor - 1]);
    return shown;
}

// Like ShownCell, but a level is stored in rows from the top: with width 8 and factor 2, x 3 and y
// 1 read index 16 + 6 = 22.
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

// Compares the pictures at full size, pairing the cell's bottom-up columns with the level's
// top-down rows and looking up each index in its own palette. Different sizes return false and
// leave distance as it was. The sides must be positive, because the sum is divided by their
// product.
bool MeanColourDistance(const CImageCell& cell, const RgbPalette& before, const MatLevel& level,
                        const RgbPalette& after, double& distance) {
    const std::int32_t w = cell.m_nWidth, h = cell.m_nHeight;
    if (w != level.m_nWidth || h != level.m_nHeight) return false;
    double sum = 0;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            sum += Distance(before[cell.m_pPixels[static_cast<std::size_t>(h) * (x + 1) - y - 1]],
                            after[level.m_pixels[static_cast<std::size_t>(y) * w + x]]);
    distance = sum / (double(w) * double(h));
    return true;
}

// Within rank 1 the largest error comes first. Entries of equal error, and those of the other
// ranks, keep their incoming order, which needs the stable sort.
void SortForSheet(std::vector<SheetEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const SheetEntry& a, const SheetEntry& b) {
        if (Rank(a) != Rank(b)) return Rank(a) < Rank(b);
        return Rank(a) == 1 && a.error > b.error;
    });
}

// The largest whole factor at which both sides fit: a 40 x 30 picture in a 128 x 128 box gives
// min(3, 4) = 3. The result is at least 1, so a picture must already be reduced to the box's size
// when it is stored.
std::int32_t Magnification(const StoredPicture& picture, const SheetPlan& plan) {
    if (!picture.Present()) return 1;
    const std::int64_t factor = std::min(plan.boxWidth / picture.width, plan.boxHeight / picture.height);
    return static_cast<std::int32_t>(std::max<std::int64_t>(factor, 1));
}

// The before picture decides the text, and the after picture only when there is no before. A
// reduction by 3 reads "1/3", an enlargement by 3 "x3".
std::string ScaleText(const SheetEntry& entry, const SheetPlan& plan) {
    const StoredPicture& shown = entry.before.Present() ? entry.before : entry.after;
    if (!shown.Present()) return "-";
    if (entry.reduction > 1) return "1/" + std::to_string(entry.reduction);
    return "x" + std::to_string(Magnification(shown, plan));
}

// A problem's text takes the place of the figures, which otherwise read like "dE 3.2 max 41".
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
        // Tiles fill a row from left to right before the next begins: with 4 columns, tile 6
        // stands in column 2 of row 1, both counted from 0.
        const auto column = static_cast<std::int64_t>(i % static_cast<std::uint64_t>(plan.columns));
        const auto row = static_cast<std::int64_t>(i / static_cast<std::uint64_t>(plan.columns));
        const std::int64_t left = margin + column * (plan.tileWidth + tileGap);
        const std::int64_t top = margin + row * (plan.tileHeight + tileGap);
        const std::int64_t afterLeft = left + plan.boxWidth + pairGap;
        FillBox(sheet, left, top, plan);
        FillBox(sheet, afterLeft, top, plan);
        // Each side has its own palette, as the same index can mean different colours before and
        // after.
        DrawStored(sheet, left, top, entry.before, plan, store, before);
        DrawStored(sheet, afterLeft, top, entry.after, plan, store, after);

        const auto x = static_cast<std::int32_t>(left);
        const auto right = static_cast<std::int32_t>(left + plan.tileWidth);
        const auto labelTop = static_cast<std::int32_t>(top + plan.boxHeight + labelGap);
        // Both text lines get the tile's right edge as their limit, not the box's, so they may run
        // below both pictures.
        DrawText(sheet, x, labelTop, entry.label, labelColour, right);
        const RgbColour colour = Rank(entry) == 1 ? errorColour : Rank(entry) == 0 ? problemColour : emptyColour;
        DrawText(sheet, x, labelTop + static_cast<std::int32_t>(lineHeight + lineGap), ErrorLine(entry), colour,
                 right);
    }
    return sheet;
}
