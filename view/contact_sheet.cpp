#include "view/contact_sheet.h"

#include "view/bitmap_font.h"
#include "view/picture_reduction.h"
#include "view/text_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::int32_t margin = 8;
constexpr std::int32_t tileGap = 8;
constexpr std::int32_t pairGap = 4;
constexpr std::int32_t labelGap = 3;
constexpr std::int32_t lineGap = 2;
constexpr std::int32_t minimumTileWidth = 15 * bitmap_font::advance - 1;

constexpr RgbColour sheetBackground{32, 32, 32};
constexpr RgbColour boxBackground{64, 64, 64};
constexpr RgbColour labelColour{230, 230, 230};
constexpr RgbColour errorColour{200, 200, 120};
constexpr RgbColour problemColour{255, 80, 80};
constexpr RgbColour emptyColour{150, 150, 150};

int Rank(const SheetEntry& entry) {
    if (entry.problem.empty()) return 1;
    return entry.problemIsEmpty ? 2 : 0;
}

RgbPicture Shown(const RgbPicture& picture, std::int32_t maxBox) {
    return Reduced(picture, ReductionFactor(picture, maxBox));
}

}  // namespace

bool MeanColourDistance(const RgbPicture& a, const RgbPicture& b, double& distance) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    const std::vector<std::uint8_t>& x = a.Bytes();
    const std::vector<std::uint8_t>& y = b.Bytes();
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); i += 3) {
        const double dr = double(x[i]) - double(y[i]);
        const double dg = double(x[i + 1]) - double(y[i + 1]);
        const double db = double(x[i + 2]) - double(y[i + 2]);
        sum += std::sqrt(dr * dr + dg * dg + db * db);
    }
    distance = sum / (double(x.size()) / 3.0);
    return true;
}

void MeasureEntry(SheetEntry& entry) {
    if (!entry.problem.empty()) return;
    if (!entry.hasBefore || !entry.hasAfter) {
        entry.problem = "nothing to compare";
        return;
    }
    if (!MeanColourDistance(entry.before, entry.after, entry.error) ||
        !MeasureOkLabDifference(entry.before, entry.after, entry.difference))
        entry.problem = "size differs";
}

void SortForSheet(std::vector<SheetEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const SheetEntry& a, const SheetEntry& b) {
        if (Rank(a) != Rank(b)) return Rank(a) < Rank(b);
        return Rank(a) == 1 && a.error > b.error;
    });
}

std::int32_t ReductionFactor(const RgbPicture& picture, std::int32_t maxBox) {
    const std::int32_t side = std::max(picture.Width(), picture.Height());
    return side <= maxBox ? 1 : (side + maxBox - 1) / maxBox;
}

SheetLayout LayOutSheet(const std::vector<SheetEntry>& entries, std::int32_t columns, std::int32_t maxBox) {
    SheetLayout layout;
    layout.boxWidth = layout.boxHeight = 1;
    for (const SheetEntry& entry : entries) {
        for (const auto& [has, picture] : {std::make_pair(entry.hasBefore, &entry.before),
                                           std::make_pair(entry.hasAfter, &entry.after)}) {
            if (!has) continue;
            const std::int32_t factor = ReductionFactor(*picture, maxBox);
            layout.boxWidth = std::max(layout.boxWidth, (picture->Width() + factor - 1) / factor);
            layout.boxHeight = std::max(layout.boxHeight, (picture->Height() + factor - 1) / factor);
        }
    }
    const auto count = static_cast<std::int32_t>(entries.size());
    layout.columns = std::min(columns, count);
    layout.rows = (count + layout.columns - 1) / layout.columns;
    layout.tileWidth = std::max(2 * layout.boxWidth + pairGap, minimumTileWidth);
    layout.tileHeight = layout.boxHeight + labelGap + 2 * bitmap_font::glyphHeight + lineGap;
    layout.width = 2 * margin + layout.columns * layout.tileWidth + (layout.columns - 1) * tileGap;
    layout.height = 2 * margin + layout.rows * layout.tileHeight + (layout.rows - 1) * tileGap;
    return layout;
}

std::string ErrorLine(const SheetEntry& entry) {
    if (!entry.problem.empty()) return entry.problem;
    char text[32];
    std::snprintf(text, sizeof text, "dE %.1f max %.0f", entry.difference.mean, entry.difference.worst);
    return text;
}

RgbPicture DrawSheet(const std::vector<SheetEntry>& entries, const SheetLayout& layout, std::int32_t maxBox) {
    RgbPicture sheet(layout.width, layout.height, sheetBackground);
    const RgbPicture box(layout.boxWidth, layout.boxHeight, boxBackground);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SheetEntry& entry = entries[i];
        const auto column = static_cast<std::int32_t>(i) % layout.columns;
        const auto row = static_cast<std::int32_t>(i) / layout.columns;
        const std::int32_t left = margin + column * (layout.tileWidth + tileGap);
        const std::int32_t top = margin + row * (layout.tileHeight + tileGap);
        const std::int32_t afterLeft = left + layout.boxWidth + pairGap;
        sheet.Paste(box, left, top);
        sheet.Paste(box, afterLeft, top);
        if (entry.hasBefore) sheet.Paste(Shown(entry.before, maxBox), left, top);
        if (entry.hasAfter) sheet.Paste(Shown(entry.after, maxBox), afterLeft, top);

        const std::int32_t right = left + layout.tileWidth;
        const std::int32_t labelTop = top + layout.boxHeight + labelGap;
        DrawText(sheet, left, labelTop, entry.label, labelColour, right);
        const RgbColour colour = Rank(entry) == 1 ? errorColour : Rank(entry) == 0 ? problemColour : emptyColour;
        DrawText(sheet, left, labelTop + bitmap_font::glyphHeight + lineGap, ErrorLine(entry), colour, right);
    }
    return sheet;
}
