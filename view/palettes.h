// The two palettes of the view commands: the Dark Forces palette for BM
// pictures and the Jedi Knight palette of a colormap for MAT textures.
#pragma once

#include "formats/rgb_palette.h"

#include <map>
#include <string>

struct PaletteOptions {
    std::string palettePath;   // PAL file; "" for the default one (cmdline/default_inputs.h)
    std::string colormapPath;  // CMP file; "" for the default one
};

// The file an input is drawn with: the one named, else the one of the
// default name found from the input's folder. Raises ViewError naming the
// places looked in when there is none.
std::string PalettePathFor(const PaletteOptions& options, const std::string& input);
std::string ColormapPathFor(const PaletteOptions& options, const std::string& input);

// The palettes, each file read once and only when an input needs it, so that
// a command about BM files alone needs no colormap, and MAT files no PAL file.
class Palettes {
public:
    explicit Palettes(const PaletteOptions& options) : m_options(options) {}

    // The palette input is drawn with. Each reads its file the first time it
    // is asked for, warning first when the file looks like another kind
    // (formats/kind_warnings.h), and raises the error of that file with the file's own
    // path in it.
    const RgbPalette& DarkForces(const std::string& input);
    const RgbPalette& JediKnight(const std::string& input);
    // The same when the options name both files.
    const RgbPalette& DarkForces() { return DarkForces(std::string()); }
    const RgbPalette& JediKnight() { return JediKnight(std::string()); }

private:
    PaletteOptions m_options;
    std::map<std::string, RgbPalette> m_darkForces;  // by path
    std::map<std::string, RgbPalette> m_jediKnight;
};
