// The exact sum of some colours in linear light.
//
// Every linear value of an 8-bit component is a multiple of 2^-64 (the
// smallest one above 0 is about 3e-4, whose last bit is worth 2^-64), so
// values times 2^64 are integers, added exactly as 128-bit integers in any
// order. The mean is each sum rounded once to a double and divided by the
// count: the same whatever order the colours come in.
#pragma once

#include "core/oklab.h"

#include <cstdint>

struct LinearSum {
    __extension__ typedef unsigned __int128 Wide;

    // A linear value (0 or at least 2^-12, at most a hair above 1) as such an
    // integer. (Multiplying by a power of two is exact.)
    static Wide Scaled(double linear) { return static_cast<Wide>(linear * 0x1p64); }

    Wide red = 0, green = 0, blue = 0;
    std::int64_t count = 0;

    // count must be at least 1.
    LinearRgb Mean() const {
        const double n = static_cast<double>(count);
        return {Unscaled(red) / n, Unscaled(green) / n, Unscaled(blue) / n};
    }

private:
    static double Unscaled(Wide sum) { return static_cast<double>(sum) * 0x1p-64; }
};
