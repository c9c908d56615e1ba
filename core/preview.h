// The preview colours of a run.
#pragma once

#include "core/palette_types.h"

#include <string>

// The display colours of the Dark Forces palette at palettePath, each
// component through ExpandSixBit. Raises FileError as CBmImage::LoadPalette does.
ViewPalette CreateViewPalette(const std::string& palettePath);

// The preview area's fixed clip: columns 0..214 and rows 0..180 are drawn.
constexpr int previewColumns = 215;
constexpr int previewRows = 181;
