/*
 * Finds the nearest allowed palette colour by placing palette and query in one coordinate space
 * and comparing distances there. The constructor does the palette's share once, keeping the points
 * in index order and, when all are finite, a second copy sorted by first coordinate. Each query
 * converts its colour with the same rule and goes through NearestTo, which picks a plain scan or
 * an outward search for that rule. Queries only read members, so the table builders' threads can
 * share one matcher.
 */
#include "core/colour_matcher.h"

#include <algorithm>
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
    // One NaN would break the ordering the sort needs, and an infinite weight can make one (0
    // times infinity). Returning here leaves m_nSorted at 0, which is what sends every query to
    // the scans.
    int order[256];
    for (int k = 0; k < m_nCount; ++k) {
        if (!std::isfinite(m_points[k].x) || !std::isfinite(m_points[k].y) || !std::isfinite(m_points[k].z))
            return;
        order[k] = k;
    }
    std::stable_sort(order, order + m_nCount, [this](int a, int b) { return m_points[a].x < m_points[b].x; });
    for (int k = 0; k < m_nCount; ++k) {
        m_sortedPoints[k] = m_points[order[k]];
        m_sortedIndices[k] = m_indices[order[k]];
    }
    // Set last, since a nonzero count is what switches queries to the sorted arrays.
    m_nSorted = m_nCount;
}

// With weight 2.5 the green factor is 1.75, so (100, 100, 100) becomes (250, 175, 100). Palette
// and query must both pass through here, or their distances mean nothing.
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
    // Stays the answer when no distance is below infinity: the lowest allowed index, or 0 with
    // none allowed.
    std::uint8_t result = m_nCount > 0 ? m_indices[0] : 0;
    for (int k = 0; k < m_nCount; ++k) {
        const double dR = m_points[k].x - source.x;
        const double dG = m_points[k].y - source.y;
        const double dB = m_points[k].z - source.z;
        const double square = (dR * dR + dG * dG) + dB * dB;
        // Written as a negation so that a NaN square is skipped too.
        if (!(square < bestSquare)) continue;
        const double d = std::sqrt(square);
        // Two different squares can round to the same root. The later one then loses here, and the
        // lower index stays.
        if (d < best) {
            best = d;
            bestSquare = square;
            result = m_indices[k];
        }
    }
    return result;
}

std::uint8_t ColourMatcher::NearestOkLab(const Point& source) const {
    double best = std::numeric_limits<double>::infinity();
    std::uint8_t result = m_nCount > 0 ? m_indices[0] : 0;
    for (int k = 0; k < m_nCount; ++k) {
        // Squares are compared directly, with no root taken, so SearchOkLab must compare squares
        // as well to break ties alike.
        const double square = SquaredDistance({m_points[k].x, m_points[k].y, m_points[k].z}, {source.x, source.y, source.z});
        if (square < best) {
            best = square;
            result = m_indices[k];
        }
    }
    return result;
}

ColourMatcher::Point ColourMatcher::PlaceOfLinear(const LinearRgb& colour) const {
    // OKLab is reached from linear light directly: the way through sRGB and
    // back would give the same colour up to rounding.
    if (m_rule.method == MatchMethod::oklab) {
        const OkLab lab = OkLabFromLinear(colour);
        return {lab.L, lab.a, lab.b};
    }
    // The components stay fractional; rounding them to bytes first could move a mean to another
    // nearest colour.
    return Weighed(SrgbFromLinear(colour.red), SrgbFromLinear(colour.green), SrgbFromLinear(colour.blue));
}

std::uint8_t ColourMatcher::Nearest(RgbColour colour) const {
    if (m_rule.method == MatchMethod::oklab) {
        const OkLab lab = OkLabOf(colour);
        return NearestTo({lab.L, lab.a, lab.b});
    }
    return NearestTo(Weighed(colour.red, colour.green, colour.blue));
}

std::uint8_t ColourMatcher::NearestToLinear(const LinearRgb& colour) const { return NearestTo(PlaceOfLinear(colour)); }

std::uint8_t ColourMatcher::NearestToLinear(const LinearRgb& colour, const LinearRgb& srgb) const {
    if (m_rule.method == MatchMethod::oklab) return NearestTo(PlaceOfLinear(colour));
    return NearestTo(Weighed(srgb.red, srgb.green, srgb.blue));
}

std::uint8_t ColourMatcher::NearestTo(const Point& source) const {
    const bool oklab = m_rule.method == MatchMethod::oklab;
    if (m_nSorted == 0) return oklab ? NearestOkLab(source) : NearestWeighted(source);
    return oklab ? SearchOkLab(source) : SearchWeighted(source);
}

// The search visits candidates out of index order, so it keeps the pair
// (distance, index) smallest: the same choice as the scans in index order.
// A side ends where the first coordinate's difference alone makes every
// later candidate farther: distances only grow as squares are added.
template <class Visit, class Beyond>
void ColourMatcher::WalkOutwards(double first, const Visit& visit, const Beyond& beyond) const {
    // For first coordinates 10, 20, 20, 30 and a source at 20, start is 1: the walk visits 1, 2,
    // 3, then 0. If all lie below the source, start equals m_nSorted and only the downward loop
    // runs. That loop profits from the best distance the upward one found.
    const int start = static_cast<int>(
        std::lower_bound(m_sortedPoints, m_sortedPoints + m_nSorted, first,
                         [](const Point& p, double x) { return p.x < x; }) - m_sortedPoints);
    for (int k = start; k < m_nSorted && !beyond(k); ++k) visit(k);
    for (int k = start - 1; k >= 0 && !beyond(k); --k) visit(k);
}

std::uint8_t ColourMatcher::SearchWeighted(const Point& source) const {
    double best = std::numeric_limits<double>::infinity();
    // Squares above this have roots above best; at or below it, two squares
    // can share a root, and the index decides.
    double tieLimit = best;
    // Above every real index, so the first candidate wins even if its distance overflows to
    // infinity.
    int result = 256;
    const auto visit = [&](int k) {
        const double dR = m_sortedPoints[k].x - source.x;
        const double dG = m_sortedPoints[k].y - source.y;
        const double dB = m_sortedPoints[k].z - source.z;
        const double square = (dR * dR + dG * dG) + dB * dB;
        if (square > tieLimit) return;
        const double d = std::sqrt(square);
        const int index = m_sortedIndices[k];
        if (d < best || (d == best && index < result)) {
            best = d;
            // Squares sharing a rounded root differ by only a few parts in 2^52, so a margin of
            // 2^-48 covers them. After an exact match the limit is 0, and only other exact matches
            // get past it.
            tieLimit = square * (1 + 0x1p-48);
            result = index;
        }
    };
    const auto beyond = [&](int k) {
        const double dR = m_sortedPoints[k].x - source.x;
        const double square = dR * dR;
        // Must be strict: with best at 3, a candidate whose red difference is 3 may match in green
        // and blue and win the tie by a lower index. The cheap test on squares comes first, so the
        // root is rarely taken.
        return square > tieLimit && std::sqrt(square) > best;
    };
    WalkOutwards(source.x, visit, beyond);
    return static_cast<std::uint8_t>(result);
}

std::uint8_t ColourMatcher::SearchOkLab(const Point& source) const {
    double best = std::numeric_limits<double>::infinity();
    int result = 256;
    const auto visit = [&](int k) {
        const double square = SquaredDistance({m_sortedPoints[k].x, m_sortedPoints[k].y, m_sortedPoints[k].z},
                                              {source.x, source.y, source.z});
        const int index = m_sortedIndices[k];
        // Unlike in the scan, an equal distance may arrive with a lower index later, so the index
        // is compared explicitly.
        if (square < best || (square == best && index < result)) {
            best = square;
            result = index;
        }
    };
    const auto beyond = [&](int k) {
        const double dL = m_sortedPoints[k].x - source.x;
        // best is already a square here, so the lightness difference is squared to match, and
        // equality keeps walking for the sake of ties.
        return dL * dL > best;
    };
    WalkOutwards(source.x, visit, beyond);
    return static_cast<std::uint8_t>(result);
}

// Entry 0 is matched like any other, unlike in BuildKeyedConversionTable; index 0 stays out of the
// results only if the matcher's allowed set, not being empty, leaves it out.
ConversionTable BuildMatchedTable(const RgbPalette& darkForces, const ColourMatcher& matcher) {
    ConversionTable table{};
    for (int i = 0; i < 256; ++i) table[i] = matcher.Nearest(darkForces[i]);
    return table;
}
