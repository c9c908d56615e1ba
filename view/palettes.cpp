#include "view/palettes.h"

#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"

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
