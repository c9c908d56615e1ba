// A colour's place in the space a match compares colours in: the weighed
// 8-bit components of the weighted match, or L, a and b of OKLab. Either way
// the nearest colour is the one at the smallest Euclidean distance.
#pragma once

struct MatchPoint {
    double x = 0;
    double y = 0;
    double z = 0;
};
