// The colormap a run with keepColours writes beside its MAT files: the Dark
// Forces palette as its palette, so that the pictures keep their indices, and
// light tables copied from the Dark Forces CMP of lightsPath or computed
// (core/colormap_tables.h), under the run's --match and --weight.
#pragma once

#include "formats/rgb_palette.h"

#include <memory>

class CColormap;
class RunObserver;
struct ConversionSettings;

// Made before any input is touched; reads settings.lightsPath when it is not
// "", warning through observer when that file is not 8320 bytes long. Raises
// FileError with the Dark Forces CMP in hand when it cannot be read.
std::unique_ptr<CColormap> MakeRunColormap(const ConversionSettings& settings, const RgbPalette& darkForces,
                                           RunObserver& observer);
