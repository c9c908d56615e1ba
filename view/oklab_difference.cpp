#include "view/oklab_difference.h"

#include "core/oklab.h"

#include <algorithm>
#include <cmath>
#include <vector>

bool MeasureOkLabDifference(const RgbPicture& a, const RgbPicture& b, OkLabDifference& difference) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    const std::vector<std::uint8_t>& x = a.Bytes();
    const std::vector<std::uint8_t>& y = b.Bytes();
    double sum = 0, worst = 0;
    for (std::size_t i = 0; i < x.size(); i += 3) {
        const OkLab from = OkLabOf({x[i], x[i + 1], x[i + 2]});
        const OkLab to = OkLabOf({y[i], y[i + 1], y[i + 2]});
        const double d = 100 * std::sqrt(SquaredDistance(from, to));
        sum += d;
        worst = std::max(worst, d);
    }
    difference.mean = sum / (double(x.size()) / 3.0);
    difference.worst = worst;
    return true;
}
