#include "view/palettes.h"

#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "io/exception.h"

// Each file is read as an input of its own, so that a short or missing
// palette is blamed on the palette and not on the picture that needed it.
const RgbPalette& Palettes::DarkForces() {
    if (!m_darkForces) {
        WithFileInHand(m_options.palettePath, [&] {
            std::uint8_t stored[768];
            ReadPaletteBytes(m_options.palettePath, stored);
            m_darkForces = ExpandPalette(PaletteFromBytes(stored));
        });
    }
    return *m_darkForces;
}

const RgbPalette& Palettes::JediKnight() {
    if (!m_jediKnight) {
        WithFileInHand(m_options.colormapPath, [&] { m_jediKnight = LoadColormapPalette(m_options.colormapPath); });
    }
    return *m_jediKnight;
}
