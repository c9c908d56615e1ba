// Showing a large picture smaller, for the contact sheet's boxes.
#pragma once

#include "view/rgb_picture.h"

#include <cstdint>

// The picture reduced by an integer factor: pixel (x, y) of the result is
// pixel (x * factor, y * factor); the sides are rounded up. Nearest
// neighbour, so that every pixel shown is one of the picture's own colours.
RgbPicture Reduced(const RgbPicture& picture, std::int32_t factor);
