// Linear light and OKLab: where colours are averaged and where they are
// compared.
//
// An 8-bit sRGB component c is taken to linear light (the amount of light,
// which averages correctly) with the sRGB curve:
//   c/255 <= 0.04045 ? (c/255) / 12.92 : ((c/255 + 0.055) / 1.055)^2.4
// and back with its inverse. OKLab (Ottosson, 2020) turns linear red, green
// and blue into a lightness L and two opponent axes a (green-red) and b
// (blue-yellow):
//   l = 0.4122214708 r + 0.5363325363 g + 0.0514459929 b
//   m = 0.2119034982 r + 0.6806995451 g + 0.1073969566 b
//   s = 0.0883024619 r + 0.2817188376 g + 0.6299787005 b
//   L = 0.2104542553 l' + 0.7936177850 m' - 0.0040720468 s'
//   a = 1.9779984951 l' - 2.4285922050 m' + 0.4505937099 s'
//   b = 0.0259040371 l' + 0.7827717662 m' - 0.8086757660 s'
// with l', m', s' the cube roots of l, m, s. Euclidean distance in OKLab
// follows how different two colours look far better than any distance in
// sRGB: black is L = 0, white L = 1, and a difference of 0.01 is about the
// smallest one sees side by side.
//
// Everything is IEEE double, evaluated in the order written, with the powers
// of core/portable_roots.h, so the values are the same on every platform.
#pragma once

#include "formats/rgb_palette.h"

#include <array>
#include <cstdint>

struct LinearRgb {
    double red = 0;
    double green = 0;
    double blue = 0;
};

struct OkLab {
    double L = 0;
    double a = 0;
    double b = 0;
};

// The linear light of each 8-bit component, computed once.
const std::array<double, 256>& LinearComponents();

// The sRGB curve of a component given on the 0..255 scale, as a double.
double LinearFromSrgb(double component);

// The inverse curve, onto the 0..255 scale, as a double.
double SrgbFromLinear(double linear);

LinearRgb LinearOf(RgbColour colour);

OkLab OkLabFromLinear(const LinearRgb& colour);

OkLab OkLabOf(RgbColour colour);

// (dL^2 + da^2) + db^2.
double SquaredDistance(const OkLab& x, const OkLab& y);
