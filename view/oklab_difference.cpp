/*
 * Measures the OKLab distance between matching pixels and gives its mean and its largest value.
 * Both overloads return false for unequal sizes, leaving the result untouched, and otherwise feed
 * pixel pairs to a DifferenceSum. For RGB pictures every pixel is converted; for indexed ones the
 * two palettes are converted once and pixels only look up their colours.
 */
#include "view/oklab_difference.h"

#include "core/oklab.h"
#include "formats/bm_image.h"
#include "formats/mat_reader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class DifferenceSum {
public:
    void Add(const OkLab& from, const OkLab& to) {
        const double d = 100 * std::sqrt(SquaredDistance(from, to));
        m_sum += d;
        m_worst = std::max(m_worst, d);
        ++m_count;
    }
    // With no pixel added, as when all of them are key, the mean is 0 rather than 0 / 0.
    OkLabDifference Result() const { return {m_count == 0 ? 0 : m_sum / m_count, m_worst}; }

private:
    double m_sum = 0, m_worst = 0, m_count = 0;
};

std::vector<OkLab> OkLabsOf(const RgbPalette& palette) {
    std::vector<OkLab> labs;
    for (const RgbColour colour : palette) labs.push_back(OkLabOf(colour));
    return labs;
}

}  // namespace

bool MeasureOkLabDifference(const RgbPicture& a, const RgbPicture& b, OkLabDifference& difference) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    const std::vector<std::uint8_t>& x = a.Bytes();
    const std::vector<std::uint8_t>& y = b.Bytes();
    DifferenceSum sum;
    for (std::size_t i = 0; i < x.size(); i += 3)
        sum.Add(OkLabOf({x[i], x[i + 1], x[i + 2]}), OkLabOf({y[i], y[i + 1], y[i + 2]}));
    difference = sum.Result();
    return true;
}

bool MeasureOkLabDifference(const CImageCell& cell, const RgbPalette& before, const MatLevel& level,
                            const RgbPalette& after, bool leaveOutKey, OkLabDifference& difference) {
    const std::int32_t w = cell.m_nWidth, h = cell.m_nHeight;
    if (w != level.m_nWidth || h != level.m_nHeight) return false;
    const std::vector<OkLab> from = OkLabsOf(before), to = OkLabsOf(after);
    DifferenceSum sum;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // The cell is stored by columns, bottom row first, and the level by rows from the top.
            // With h = 4, pixel (1, 0) is byte 4 * 2 - 0 - 1 = 7, the last of the second column.
            const std::uint8_t index = cell.m_pPixels[static_cast<std::size_t>(h) * (x + 1) - y - 1];
            if (leaveOutKey && index == 0) continue;
            sum.Add(from[index], to[level.m_pixels[static_cast<std::size_t>(y) * w + x]]);
        }
    difference = sum.Result();
    return true;
}
