// The two palettes of the view commands: the Dark Forces palette for BM
// pictures and the Jedi Knight palette of a colormap for MAT textures.
#pragma once

#include "formats/rgb_palette.h"

#include <optional>
#include <string>

struct PaletteOptions {
    std::string palettePath;   // PAL file
    std::string colormapPath;  // CMP file
};

// The palettes, each read once and only when a file needs it, so that a
// command about BM files alone needs no colormap, and MAT files no PAL file.
class Palettes {
public:
    explicit Palettes(const PaletteOptions& options) : m_options(options) {}

    // Each reads its file once, the first time it is asked for, and raises
    // the error of that file with the file's own path in it.
    const RgbPalette& DarkForces();
    const RgbPalette& JediKnight();

private:
    PaletteOptions m_options;
    std::optional<RgbPalette> m_darkForces;
    std::optional<RgbPalette> m_jediKnight;
};
