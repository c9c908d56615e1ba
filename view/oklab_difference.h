// How different two pictures look: the OKLab difference (core/oklab.h)
// between each pixel and the pixel at the same place, times 100, so that 1
// is about the smallest difference one sees between colours side by side.
#pragma once

#include "view/rgb_picture.h"

class CImageCell;
struct MatLevel;

struct OkLabDifference {
    double mean = 0;   // over all pixels
    double worst = 0;  // the largest of any pixel
};

// The difference of two pictures of the same size; false when the sizes differ.
bool MeasureOkLabDifference(const RgbPicture& a, const RgbPicture& b, OkLabDifference& difference);

// The difference of a drawable BM cell in the colours of before and a MAT
// level in the colours of after; false when their sizes differ. With
// leaveOutKey, the places of the cell's colour 0 (see-through) count in
// neither figure; a picture that is all key then differs by 0.
bool MeasureOkLabDifference(const CImageCell& cell, const RgbPalette& before, const MatLevel& level,
                            const RgbPalette& after, bool leaveOutKey, OkLabDifference& difference);
