#include "core/portable_roots.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A value held as the unevaluated sum hi + lo, about 106 bits of it.
struct DoubleDouble {
    double hi;
    double lo;
};

// Veltkamp's split: hi keeps the upper 26 bits of a, so that the products of
// two halves are exact.
DoubleDouble Split(double a) {
    const double scaled = 134217729.0 * a;  // 2^27 + 1
    const double hi = scaled - (scaled - a);
    return {hi, a - hi};
}

// a * b without rounding, as hi + lo (Dekker's product, which needs no fused
// multiply-add).
DoubleDouble ExactProduct(double a, double b) {
    const double product = a * b;
    const DoubleDouble x = Split(a), y = Split(b);
    return {product, ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

DoubleDouble Times(DoubleDouble a, double b) {
    const DoubleDouble product = ExactProduct(a.hi, b);
    const double lo = product.lo + a.lo * b;
    const double hi = product.hi + lo;
    return {hi, lo - (hi - product.hi)};
}

DoubleDouble PowerOf(double x, int n) {
    DoubleDouble result{x, 0.0};
    for (int i = 1; i < n; ++i) result = Times(result, x);
    return result;
}

double RoundedPowerOf(double x, int n) {
    double result = x;
    for (int i = 1; i < n; ++i) result *= x;
    return result;
}

// s^(1 / root) within a few per cent, for s > 0: dividing the bit pattern's
// distance from 1.0 by root divides the exponent, and roughly the logarithm.
double RootGuess(double s, int root) {
    std::int64_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    constexpr std::int64_t one = 0x3FF0000000000000;
    const std::int64_t guessBits = one + (bits - one) / root;
    double guess;
    std::memcpy(&guess, &guessBits, sizeof guess);
    return guess;
}

// s^(1 / root) for s far from overflow and underflow: Newton's steps in
// double until a step is below 2^-40 of y (the one after it would be below
// the last bit, as each step squares the error), then one on the residual
// s - y^root taken to 106 bits, which brings y within about half a unit in
// the last place.
double Root(DoubleDouble s, int root) {
    double y = RootGuess(s.hi, root);
    for (int step = 0; step < 8; ++step) {
        const double below = RoundedPowerOf(y, root - 1);
        const double change = (below * y - s.hi) / (root * below);
        y -= change;
        if (std::fabs(change) <= y * 0x1p-40) break;
    }
    const DoubleDouble power = PowerOf(y, root);
    const double residual = ((s.hi - power.hi) + s.lo) - power.lo;
    return y + residual / (root * RoundedPowerOf(y, root - 1));
}

}  // namespace

double RationalPower(double x, int power, int root) {
    if (!(x > 0)) return 0.0;
    // x = m 2^e with m in [0.5, 1); e * power = q * root + r, 0 <= r < root,
    // so x^(power / root) = (m^power 2^r)^(1 / root) 2^q, and the root is
    // taken of a number near 1 whatever the size of x.
    int e = 0;
    const double m = std::frexp(x, &e);
    const int scaled = e * power;
    int q = scaled / root;
    int r = scaled % root;
    if (r < 0) {
        r += root;
        --q;
    }
    const DoubleDouble mPower = PowerOf(m, power);
    const DoubleDouble s{std::ldexp(mPower.hi, r), std::ldexp(mPower.lo, r)};
    return std::ldexp(Root(s, root), q);
}

double CubeRoot(double x) {
    const double magnitude = std::fabs(x);
    // Where nothing can overflow or lose bits, the root is taken directly;
    // the guess is as good for any exponent.
    const double root = magnitude >= 0x1p-500 && magnitude <= 0x1p500 ? Root({magnitude, 0.0}, 3)
                                                                       : RationalPower(magnitude, 1, 3);
    return x < 0 ? -root : root;
}
