// The preview of a run: the display colours of the Dark Forces palette, and
// an image drawn in them through the observer.
#pragma once

#include "core/palette_types.h"
#include "formats/rgb_palette.h"

#include <string>

class CBmImage;
class RunObserver;

// The display colours of the Dark Forces palette at palettePath, each
// component through ExpandSixBit. Raises FileError as LoadDarkForcesPalette does.
ViewPalette CreateViewPalette(const std::string& palettePath);

// The display colours of a palette already read by LoadDarkForcesPalette.
ViewPalette CreateViewPalette(const RgbPalette& colours);

// The preview area's fixed clip: columns 0..214 and rows 0..180 are drawn.
constexpr int previewColumns = 215;
constexpr int previewRows = 181;

// Draws every cell of image from the top-left corner of the preview area,
// clipped to previewColumns x previewRows pixels, in the colours of palette.
void DrawPreview(const CBmImage& image, const ViewPalette& palette, RunObserver& observer);
