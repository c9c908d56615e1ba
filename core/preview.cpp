#include "core/preview.h"

#include "core/run_observer.h"
#include "formats/bm_image.h"
#include "formats/dark_forces_palette.h"

#include <algorithm>
#include <memory>

ViewPalette CreateViewPalette(const std::string& palettePath) {
    const auto image = std::make_unique<CBmImage>();
    image->LoadPalette(palettePath);
    ViewPalette palette{};
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t red = ExpandSixBit(image->m_palette[3 * i]);
        const std::uint32_t green = ExpandSixBit(image->m_palette[3 * i + 1]);
        const std::uint32_t blue = ExpandSixBit(image->m_palette[3 * i + 2]);
        palette[i] = red + green * 256 + blue * 65536;
    }
    return palette;
}

void CBmImage::DrawPreview(const ViewPalette& palette, RunObserver& observer) const {
    if (m_cells.empty()) return;
    observer.BeginPreview();
    for (const auto& cell : m_cells) {
        const std::int32_t width = cell->m_nWidth;
        const std::int32_t height = cell->m_nHeight;
        const std::uint8_t* pixels = cell->m_pPixels.get();
        const std::int32_t columns = std::min(width, std::int32_t{previewColumns});
        const std::int32_t lowestRow = std::min(height, std::int32_t{previewRows}) - 1;
        // Column by column from the left, each from its lowest drawn row up:
        // the order in which the bytes are stored.
        for (std::int32_t x = 0; x < columns; ++x) {
            for (std::int32_t y = lowestRow; y >= 0; --y)
                observer.PlotPreviewPixel(x, y, palette[pixels[(x + 1) * height - y - 1]]);
        }
    }
    observer.EndPreview();
}
