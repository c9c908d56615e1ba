// Roots and rational powers that come out the same, bit for bit, on every
// platform.
//
// The C libraries of the two platforms differ in the last bit of pow and
// cbrt (and neither is always correctly rounded), while a colour table built
// from them must be the same everywhere: one bit can tip a near tie to another
// colour. These functions use nothing but IEEE additions, multiplications and
// divisions, exact scalings by powers of two and integer bit operations, which
// every IEEE machine rounds alike, and land within one unit in the last place
// of the exact value, nearly always on the correctly rounded one.
#pragma once

// x^(power / root) for finite x >= 0, with power and root from 1 to 12.
double RationalPower(double x, int power, int root);

// The real cube root, also of negative numbers.
double CubeRoot(double x);
