#include "core/colour_matcher.h"

#include <cmath>
#include <limits>

ColourMatcher::ColourMatcher(const RgbPalette& palette, const ColourSet& allowed, const MatchRule& rule)
    : m_rule(rule) {
    for (int j = 0; j < 256; ++j) {
        if (!allowed.test(static_cast<std::size_t>(j))) continue;
        const RgbColour colour = palette[j];
        if (rule.method == MatchMethod::oklab) {
            const OkLab lab = OkLabOf(colour);
            m_points[m_nCount] = {lab.L, lab.a, lab.b};
        } else {
            m_points[m_nCount] = Weighed(colour.red, colour.green, colour.blue);
        }
        m_indices[m_nCount] = static_cast<std::uint8_t>(j);
        ++m_nCount;
    }
}

ColourMatcher::Point ColourMatcher::Weighed(double red, double green, double blue) const {
    const double w = m_rule.weight;
    const double h = (w + 1) * 0.5;
    return {red * w, green * h, blue};
}

std::uint8_t ColourMatcher::NearestWeighted(const Point& source) const {
    // The steps of BuildConversionTable, so that with every colour allowed
    // both give the same table: from infinity, a sum of squares compared
    // before its root is taken, and the root compared as computed.
    double best = std::numeric_limits<double>::infinity();
    double bestSquare = best;
    std::uint8_t result = m_nCount > 0 ? m_indices[0] : 0;
    for (int k = 0; k < m_nCount; ++k) {
        const double dR = m_points[k].x - source.x;
        const double dG = m_points[k].y - source.y;
        const double dB = m_points[k].z - source.z;
        const double square = (dR * dR + dG * dG) + dB * dB;
        if (!(square < bestSquare)) continue;
        const double d = std::sqrt(square);
        if (d < best) {
            best = d;
            bestSquare = square;
            result = m_indices[k];
        }
    }
    return result;
}

std::uint8_t ColourMatcher::NearestOkLab(const OkLab& source) const {
    double best = std::numeric_limits<double>::infinity();
    std::uint8_t result = m_nCount > 0 ? m_indices[0] : 0;
    for (int k = 0; k < m_nCount; ++k) {
        const double square = SquaredDistance({m_points[k].x, m_points[k].y, m_points[k].z}, source);
        if (square < best) {
            best = square;
            result = m_indices[k];
        }
    }
    return result;
}

std::uint8_t ColourMatcher::Nearest(RgbColour colour) const {
    if (m_rule.method == MatchMethod::oklab) return NearestOkLab(OkLabOf(colour));
    return NearestWeighted(Weighed(colour.red, colour.green, colour.blue));
}

std::uint8_t ColourMatcher::NearestToLinear(const LinearRgb& colour) const {
    // OKLab is reached from linear light directly: the way through sRGB and
    // back would give the same colour up to rounding.
    if (m_rule.method == MatchMethod::oklab) return NearestOkLab(OkLabFromLinear(colour));
    return NearestWeighted(
        Weighed(SrgbFromLinear(colour.red), SrgbFromLinear(colour.green), SrgbFromLinear(colour.blue)));
}

ConversionTable BuildMatchedTable(const RgbPalette& darkForces, const ColourMatcher& matcher) {
    ConversionTable table{};
    for (int i = 0; i < 256; ++i) table[i] = matcher.Nearest(darkForces[i]);
    return table;
}
