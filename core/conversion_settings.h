// ConversionSettings: the six inputs of one conversion run.
#pragma once

#include <cstdint>
#include <string>

struct ConversionSettings {
    // Made current before the listing and put directly in front of every
    // listed name, so it must end with the path separator.
    std::string directory;
    std::string palettePath;   // Dark Forces PAL file
    std::string colormapPath;  // Jedi Knight CMP file
    bool convertColours = true;
    std::int32_t mipmapCount = 1;  // handed to WriteMat unchecked
    double colourWeight = 2.5;     // red's factor in the colour distance
};
