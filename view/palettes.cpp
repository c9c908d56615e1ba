#include "view/palettes.h"

#include "view/input_file.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "io/buffered_reader.h"
#include "io/exception.h"

#include <memory>

// Each file is read as an input of its own, so that a short or missing
// palette is blamed on the palette and not on the picture that needed it.
const RgbPalette& Palettes::DarkForces() {
    if (!m_darkForces) {
        WithFileInHand(m_options.palettePath, [&] {
            InputFile input(m_options.palettePath);
            BufferedReader reader(input);
            std::uint8_t stored[768];
            reader.ReadBytes(stored, sizeof stored);
            input.Close();
            m_darkForces = ExpandPalette(PaletteFromBytes(stored));
        });
    }
    return *m_darkForces;
}

const RgbPalette& Palettes::JediKnight() {
    if (!m_jediKnight) {
        WithFileInHand(m_options.colormapPath, [&] {
            InputFile input(m_options.colormapPath);
            BufferedReader reader(input);
            const auto colormap = std::make_unique<CColormap>();
            colormap->Serialize(reader);
            input.Close();
            m_jediKnight = PaletteFromBytes(colormap->m_palette);
        });
    }
    return *m_jediKnight;
}
