/*
 * Converts 256 palette entries into packed display colours and plots an image with them, one
 * observer call per pixel. The path overload of CreateViewPalette loads the file and hands its
 * colours to the other overload.
 */
#include "core/preview.h"

#include "core/run_observer.h"
#include "formats/bm_image.h"
#include "formats/dark_forces_palette.h"

#include <algorithm>

ViewPalette CreateViewPalette(const std::string& palettePath) {
    RgbPalette colours;
    LoadDarkForcesPalette(palettePath, colours);
    return CreateViewPalette(colours);
}

ViewPalette CreateViewPalette(const RgbPalette& colours) {
    ViewPalette palette{};
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t red = colours[i].red;
        const std::uint32_t green = colours[i].green;
        const std::uint32_t blue = colours[i].blue;
        // Red fills the lowest byte: red 255, green 128, blue 0 gives 255 + 32768 = 33023.
        palette[i] = red + green * 256 + blue * 65536;
    }
    return palette;
}

void DrawPreview(const CBmImage& image, const ViewPalette& palette, RunObserver& observer) {
    if (image.m_cells.empty()) return;
    observer.BeginPreview();
    for (const auto& cell : image.m_cells) {
        const std::int32_t width = cell->m_nWidth;
        const std::int32_t height = cell->m_nHeight;
        const std::uint8_t* pixels = cell->m_pPixels.get();
        const std::int32_t columns = std::min(width, std::int32_t{previewColumns});
        // A cell of height 0 gives -1 here, so its columns plot nothing.
        const std::int32_t lowestRow = std::min(height, std::int32_t{previewRows}) - 1;
        // Column by column from the left, each from its lowest drawn row up:
        // the order in which the bytes are stored.
        for (std::int32_t x = 0; x < columns; ++x) {
            // The stride is the full height, not the clipped one: with height 4, x = 1 and y = 0
            // read byte 7.
            for (std::int32_t y = lowestRow; y >= 0; --y)
                observer.PlotPreviewPixel(x, y, palette[pixels[(x + 1) * height - y - 1]]);
        }
    }
    observer.EndPreview();
}
