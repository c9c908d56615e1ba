#include "core/mean_matcher.h"

#include "core/portable_roots.h"

#include <cmath>
#include <cstring>

namespace {

// The steepest slope of the sRGB curve on the 0..255 scale, per unit of
// linear light: that of its straight part near black (the curved part starts
// below it, at about 3240, and flattens).
constexpr double steepestSrgbSlope = 12.92 * 255;

// Means above this do not occur (every linear value is at most 1, to a
// rounding); one would be searched for without the grid.
constexpr double largestMean = 1 + 1e-7;

// The weighted grid finds a linear value's cell by its bits: the exponent and
// first ten mantissa bits (keyShift drops the rest) from 2^-12 up to 2, in
// a table; values below 2^-12 lie in the first cell.
constexpr int keyShift = 42;
constexpr double smallestKeyed = 0x1p-12;
constexpr int keyedOctaves = 13;

double ValueOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const std::uint64_t firstKey = MeanMatcher::Bits(smallestKeyed) >> keyShift;

// How far NearPlaceOf's places may lie from the exact places of the mean, on
// the scale of either match (weighted: sRGB steps, before the weights). The
// near mean's error of 1e-13 moves an sRGB value by at most the curve's
// slope times that, 3.3e-10; OKLab, whose cube roots are steep near 0, is
// taken this way only where l, m and s are at least 1e-5, where the roots
// move by at most 1e-13 / (3 x 1e-5^(2/3)) = 7.2e-11, and L, a and b by at
// most 4.86 times that. The near cube root adds 1e-13 of the root.
constexpr double nearPlaceError = 1e-9;
constexpr double smallestNearLms = 1e-5;

// The sRGB curve of SrgbFromLinear, with the near cube root.
double NearSrgbFromLinear(double linear) {
    if (linear <= 0.0031308) return linear * 12.92 * 255.0;
    const double c = NearCubeRoot(linear);
    return (1.055 * (c * std::sqrt(std::sqrt(c))) - 0.055) * 255.0;
}

// OKLab of colours in linear light from 0 to 1 lies well inside these
// (L from 0 to 1, a from -0.234 to 0.277, b from -0.312 to 0.199).
constexpr double lightnessRange[2] = {-0.01, 1.01};
constexpr double aRange[2] = {-0.26, 0.30};
constexpr double bRange[2] = {-0.33, 0.23};

std::vector<double> EvenBounds(const double range[2], int cells) {
    std::vector<double> bounds(static_cast<std::size_t>(cells) + 1);
    for (int c = 0; c <= cells; ++c) bounds[static_cast<std::size_t>(c)] = range[0] + (range[1] - range[0]) * c / cells;
    return bounds;
}

// The cell of an OKLab coordinate, or -1 outside the grid.
int EvenCellOf(double value, const double range[2], int cells) {
    if (!(value >= range[0] && value <= range[1])) return -1;
    const int cell = static_cast<int>((value - range[0]) * (cells / (range[1] - range[0])));
    return cell < cells ? cell : cells - 1;
}

}  // namespace

MeanMatcher::MeanMatcher(const ColourMatcher& matcher)
    : m_matcher(matcher), m_knownMeans(std::size_t{1} << knownMeanBits) {
    if (!matcher.PlacesAreFinite() || matcher.AllowedCount() == 0) return;
    std::array<std::vector<double>, 3> bounds;
    std::array<double, 3> margins{};
    if (matcher.Rule().method == MatchMethod::oklab) {
        bounds = {EvenBounds(lightnessRange, lightnessCells), EvenBounds(aRange, hueCells),
                  EvenBounds(bRange, hueCells)};
        margins = {2 * nearPlaceError, 2 * nearPlaceError, 2 * nearPlaceError};
        m_nearPlaceReach = nearPlaceError * std::sqrt(3.0);
    } else {
        // Cell c of an axis holds the linear values from linearBounds[c] up
        // to linearBounds[c + 1], even steps of sRGB cut down to a key, so
        // that every key lies in one cell.
        std::vector<double> linearBounds(weightedCells + 1);
        for (int c = 1; c < weightedCells; ++c) {
            const double linear = LinearFromSrgb(255.0 * c / weightedCells);
            linearBounds[static_cast<std::size_t>(c)] = ValueOf(MeanMatcher::Bits(linear) >> keyShift << keyShift);
        }
        linearBounds[weightedCells] = largestMean;
        m_cellOfKey.resize(static_cast<std::size_t>(keyedOctaves) << (52 - keyShift));
        int cell = 0;
        for (std::size_t key = 0; key < m_cellOfKey.size(); ++key) {
            const double value = ValueOf((firstKey + key) << keyShift);
            while (cell + 1 < weightedCells && linearBounds[static_cast<std::size_t>(cell) + 1] <= value) ++cell;
            m_cellOfKey[key] = static_cast<std::uint8_t>(cell);
        }
        // Each axis is the sRGB scale times its weight; a mean's place may
        // lie beyond its cell by the mean's error times the curve's slope,
        // and by the curve's rounding.
        const double weight = matcher.Rule().weight;
        const double weights[3] = {weight, (weight + 1) * 0.5, 1};
        for (int a = 0; a < 3; ++a) {
            for (const double linear : linearBounds) bounds[a].push_back(weights[a] * SrgbFromLinear(linear));
            margins[a] = std::fabs(weights[a]) * (nearMeanError * steepestSrgbSlope + 255 * 1e-9);
        }
        m_nearPlaceReach = nearPlaceError * std::sqrt(weights[0] * weights[0] + weights[1] * weights[1] + 1);
    }
    m_grid = std::make_unique<CandidateGrid>(matcher.AllowedPoints(), matcher.AllowedCount(), bounds, margins);
}

int MeanMatcher::WeightedCellOf(double linear) const {
    if (linear < smallestKeyed) return 0;
    const std::uint64_t key = (MeanMatcher::Bits(linear) >> keyShift) - firstKey;
    return key < m_cellOfKey.size() ? m_cellOfKey[key] : weightedCells - 1;
}

bool MeanMatcher::NearPlaceOf(const LinearRgb& colour, MatchPoint& place) const {
    if (m_matcher.Rule().method == MatchMethod::oklab) {
        const double r = colour.red, g = colour.green, b = colour.blue;
        const double l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b;
        const double m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b;
        const double s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b;
        if (!(l >= smallestNearLms && m >= smallestNearLms && s >= smallestNearLms)) return false;
        const double l1 = NearCubeRoot(l), m1 = NearCubeRoot(m), s1 = NearCubeRoot(s);
        place = {0.2104542553 * l1 + 0.7936177850 * m1 - 0.0040720468 * s1,
                 1.9779984951 * l1 - 2.4285922050 * m1 + 0.4505937099 * s1,
                 0.0259040371 * l1 + 0.7827717662 * m1 - 0.8086757660 * s1};
        return true;
    }
    const double weight = m_matcher.Rule().weight;
    place = {NearSrgbFromLinear(colour.red) * weight, NearSrgbFromLinear(colour.green) * ((weight + 1) * 0.5),
             NearSrgbFromLinear(colour.blue)};
    return true;
}

int MeanMatcher::ClearlyNearest(const CandidateGrid::Candidates& candidates, const MatchPoint& nearPlace) const {
    // Every distance from the near place is within m_nearPlaceReach of the
    // one from the exact place, so a candidate nearer than all others by more
    // than twice that is the nearest from the exact place too, and no tie.
    const MatchPoint* points = m_matcher.AllowedPoints();
    double best = INFINITY, second = INFINITY;
    int nearest = -1;
    for (int i = 0; i < candidates.count; ++i) {
        const MatchPoint& point = points[candidates.positions[i]];
        const double dx = point.x - nearPlace.x, dy = point.y - nearPlace.y, dz = point.z - nearPlace.z;
        const double square = (dx * dx + dy * dy) + dz * dz;
        if (square < best) {
            second = best;
            best = square;
            nearest = candidates.positions[i];
        } else if (square < second) {
            second = square;
        }
    }
    if (nearest < 0 || !(std::sqrt(second) - std::sqrt(best) > 4 * m_nearPlaceReach)) return -1;
    return m_matcher.AllowedIndex(nearest);
}

int MeanMatcher::NearestToNearMean(const LinearRgb& nearMean, Pending& pending) {
    if (!m_grid) return -1;
    MatchPoint nearPlace;
    bool placed = false;
    if (m_matcher.Rule().method == MatchMethod::oklab) {
        // The cell is found from the near place: the cells reach beyond their
        // bounds by more than its error.
        placed = NearPlaceOf(nearMean, nearPlace);
        if (!placed) return -1;
        const int x = EvenCellOf(nearPlace.x, lightnessRange, lightnessCells);
        const int y = EvenCellOf(nearPlace.y, aRange, hueCells);
        const int z = EvenCellOf(nearPlace.z, bRange, hueCells);
        if (x < 0 || y < 0 || z < 0) return -1;
        pending.candidates = m_grid->CandidatesOf(x, y, z);
    } else {
        if (!(nearMean.red <= largestMean && nearMean.green <= largestMean && nearMean.blue <= largestMean))
            return -1;
        pending.candidates = m_grid->CandidatesOf(WeightedCellOf(nearMean.red), WeightedCellOf(nearMean.green),
                                                  WeightedCellOf(nearMean.blue));
    }
    pending.outside = false;
    const CandidateGrid::Candidates& candidates = pending.candidates;
    if (candidates.count == 1) return m_matcher.AllowedIndex(candidates.positions[0]);
    if (candidates.count == 0) return -1;
    if (!placed && !NearPlaceOf(nearMean, nearPlace)) return -1;
    return ClearlyNearest(candidates, nearPlace);
}

std::uint8_t MeanMatcher::NearestToMean(const LinearRgb& mean, const Pending& pending) const {
    if (pending.outside) return m_matcher.NearestToLinear(mean);
    const MatchPoint place = m_matcher.PlaceOfLinear(mean);
    const CandidateGrid::Candidates& candidates = pending.candidates;
    if (candidates.count == 0) return m_matcher.NearestAmong(place, nullptr, m_matcher.AllowedCount());
    return m_matcher.NearestAmong(place, candidates.positions, candidates.count);
}
