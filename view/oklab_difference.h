// How different two pictures look: the OKLab difference (core/oklab.h)
// between each pixel and the pixel at the same place, times 100, so that 1
// is about the smallest difference one sees between colours side by side.
#pragma once

#include "view/rgb_picture.h"

struct OkLabDifference {
    double mean = 0;   // over all pixels
    double worst = 0;  // the largest of any pixel
};

// The difference of two pictures of the same size; false when the sizes differ.
bool MeasureOkLabDifference(const RgbPicture& a, const RgbPicture& b, OkLabDifference& difference);
