// ConversionSettings: the inputs of one conversion run.
#pragma once

#include <cstdint>
#include <string>

// How the nearest colour is judged (core/colour_matcher.h).
enum class MatchMethod {
    weighted,  // weighted distance of 8-bit RGB, under colourWeight
    oklab,     // Euclidean distance in OKLab
};

// How the reduced mipmap levels are made.
enum class MipFilter {
    point,  // one source pixel per level pixel (formats/mat_levels.h)
    box,    // the mean of the covered source pixels (core/box_filter.h)
};

// The palette and colormap that both front ends read unless told otherwise:
// the files of these names in the program's folder (and, for the command
// line, first in the directory being converted).
constexpr char defaultPaletteName[] = "Standard.pal";
constexpr char defaultColormapName[] = "Uicolorm.cmp";

struct ConversionSettings {
    // Made current before the listing and put directly in front of every
    // listed name, so it must end with the path separator.
    std::string directory;
    std::string palettePath;   // Dark Forces PAL file
    std::string colormapPath;  // Jedi Knight CMP file
    bool convertColours = true;
    std::int32_t mipmapCount = 1;  // handed to WriteMat unchecked
    // Each picture gets the most levels the engine reads right
    // (AutomaticMipmapCount, core/material_limits.h); mipmapCount is unused.
    bool automaticMipmaps = false;
    double colourWeight = 2.5;     // red's factor in the colour distance

    // Beyond the dialog's six: the command line's choices of colour quality.
    MatchMethod matchMethod = MatchMethod::weighted;
    bool avoidFullbright = false;  // leave the colormap's full-bright colours out of the match
    MipFilter mipFilter = MipFilter::point;
    bool solidColour = false;      // each texture record's solid colour: the picture's mean

    // When not empty, the run converts the BM entries of this GOB archive
    // instead of the BM files of directory, and enters no directory.
    std::string archivePath;
    // Where the MAT files go. Empty: beside their BM files. A path ending in
    // ".gob" (any case): one Jedi Knight GOB holding every MAT as
    // mat\name.mat in lower case, put in place only when the whole run succeeds. Anything
    // else: a directory, made when missing, ending with the path separator.
    std::string outputPath;
    // Pictures flagged see-through keep colour 0 as their colour key.
    bool transparency = false;
    // A file the engine would misread or crash on is refused: nothing is
    // written for it, and the run goes on with the next one.
    bool strict = false;
    // MAT files beside their BMs or in a directory get lower-case names too,
    // as a GOB's entries always do.
    bool lowerCaseNames = false;
    // The pictures keep their Dark Forces indices, and beside the MAT files
    // goes a colormap whose palette is palettePath's (core/run_colormap.h);
    // colormapPath is not read.
    bool keepColours = false;
    // With keepColours: the Dark Forces CMP that colormap's light tables are
    // copied from; "": they are computed.
    std::string lightsPath;
};
