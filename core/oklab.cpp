#include "core/oklab.h"

#include "core/portable_roots.h"

#include <cmath>

double LinearFromSrgb(double component) {
    const double c = component / 255.0;
    if (c <= 0.04045) return c / 12.92;
    return RationalPower((c + 0.055) / 1.055, 12, 5);
}

double SrgbFromLinear(double linear) {
    if (linear <= 0.0031308) return linear * 12.92 * 255.0;
    // x^(1/2.4) = x^(5/12) = c c^(1/4) with c the cube root of x: a cube root
    // and two square roots, which IEEE rounds alike everywhere, cost far less
    // than a twelfth root, and this curve is taken once per averaged box.
    const double c = CubeRoot(linear);
    return (1.055 * (c * std::sqrt(std::sqrt(c))) - 0.055) * 255.0;
}

const std::array<double, 256>& LinearComponents() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int c = 0; c < 256; ++c) values[c] = LinearFromSrgb(c);
        return values;
    }();
    return table;
}

LinearRgb LinearOf(RgbColour colour) {
    const std::array<double, 256>& linear = LinearComponents();
    return {linear[colour.red], linear[colour.green], linear[colour.blue]};
}

OkLab OkLabFromLinear(const LinearRgb& colour) {
    const double r = colour.red, g = colour.green, b = colour.blue;
    const double l = CubeRoot(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = CubeRoot(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = CubeRoot(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

OkLab OkLabOf(RgbColour colour) { return OkLabFromLinear(LinearOf(colour)); }

double SquaredDistance(const OkLab& x, const OkLab& y) {
    const double dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return (dL * dL + da * da) + db * db;
}
