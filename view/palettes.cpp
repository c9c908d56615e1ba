#include "view/palettes.h"

#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"

#include <memory>

namespace {

// The Jedi Knight palette of a colormap file, its bytes as stored. Raises FileError.
RgbPalette LoadColormapPalette(const std::string& path) {
    const auto colormap = std::make_unique<CColormap>();
    LoadColormap(path, *colormap);
    RgbPalette palette;
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = RgbColour{colormap->m_palette[3 * i], colormap->m_palette[3 * i + 1],
                               colormap->m_palette[3 * i + 2]};
    return palette;
}

}  // namespace

const RgbPalette& Palettes::DarkForces() {
    if (!m_darkForces) {
        RgbPalette palette;
        LoadDarkForcesPalette(m_options.palettePath, palette);
        m_darkForces = palette;
    }
    return *m_darkForces;
}

const RgbPalette& Palettes::JediKnight() {
    if (!m_jediKnight) m_jediKnight = LoadColormapPalette(m_options.colormapPath);
    return *m_jediKnight;
}
