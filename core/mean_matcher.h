// The nearest allowed colour to each of many means in linear light (the
// boxes of box-filtered mipmap levels), with the answers of
// ColourMatcher::NearestToLinear, found through a grid of candidates
// (core/candidate_grid.h) instead of a search among all colours.
//
// weighted: the grid's cells are boxes in linear light whose sides are even
//   steps of the sRGB scale, so each is a box of the weighted space too, and a
//   mean finds its cell from the bits of its linear components alone: a cell
//   with one candidate answers without the sRGB curve being taken at all.
// oklab: the cells are even boxes of OKLab, found from the mean's OKLab.
#pragma once

#include "core/candidate_grid.h"
#include "core/colour_matcher.h"
#include "core/oklab.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class MeanMatcher {
public:
    // matcher must outlive this.
    explicit MeanMatcher(const ColourMatcher& matcher);

    // A double's bits, as an integer.
    static std::uint64_t Bits(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    // How far a near mean may lie from the mean, in each component.
    static constexpr double nearMeanError = 1e-13;

    // The nearest allowed colour to a mean, from a near mean (within
    // nearMeanError of it) where that is enough to tell, else from the mean
    // itself, which exactMean() gives (as a LinearRgb).
    template <class ExactMean>
    std::uint8_t Nearest(const LinearRgb& nearMean, const ExactMean& exactMean) {
        KnownMean& known = KnownMeanSlot(nearMean);
        if (known.used && known.red == Bits(nearMean.red) && known.green == Bits(nearMean.green) &&
            known.blue == Bits(nearMean.blue))
            return known.colour;
        Pending pending;
        const int answer = NearestToNearMean(nearMean, pending);
        if (answer < 0) return NearestToMean(exactMean(), pending);
        known = {Bits(nearMean.red), Bits(nearMean.green), Bits(nearMean.blue), static_cast<std::uint8_t>(answer), true};
        return static_cast<std::uint8_t>(answer);
    }

private:
    // Near means met before whose colour they told by themselves (and so
    // will again): boxes of the same few colours recur all over a picture. A
    // mean replaces whatever shared its slot.
    struct KnownMean {
        std::uint64_t red = 0, green = 0, blue = 0;  // the near mean's bits
        std::uint8_t colour = 0;
        bool used = false;
    };
    static constexpr int knownMeanBits = 12;

    KnownMean& KnownMeanSlot(const LinearRgb& nearMean) {
        const std::uint64_t mixed = (Bits(nearMean.red) * 0x9E3779B97F4A7C15u) ^
                                    (Bits(nearMean.green) * 0xC2B2AE3D27D4EB4Fu) ^
                                    (Bits(nearMean.blue) * 0x165667B19E3779F9u);
        return m_knownMeans[static_cast<std::size_t>(mixed >> (64 - knownMeanBits))];
    }

    // What the near mean has left to decide: the candidates of its cell, or
    // that it lay outside the grid.
    struct Pending {
        CandidateGrid::Candidates candidates{nullptr, 0};
        bool outside = true;
    };
    int NearestToNearMean(const LinearRgb& nearMean, Pending& pending);
    std::uint8_t NearestToMean(const LinearRgb& mean, const Pending& pending) const;

    // The finest cells along each axis of the weighted grid (one step of the
    // sRGB scale), and along OKLab's L, a and b (about 0.004).
    static constexpr int weightedCells = 256;
    static constexpr int lightnessCells = 256;
    static constexpr int hueCells = 128;

    // A place of colour within m_nearPlaceReach of PlaceOfLinear's, for less
    // work; false for colours it cannot take.
    bool NearPlaceOf(const LinearRgb& colour, MatchPoint& place) const;
    // The nearest candidate when the near place is enough to tell, else -1.
    int ClearlyNearest(const CandidateGrid::Candidates& candidates, const MatchPoint& nearPlace) const;
    // The weighted grid's cell along an axis for a linear component.
    int WeightedCellOf(double linear) const;

    const ColourMatcher& m_matcher;
    std::unique_ptr<CandidateGrid> m_grid;
    double m_nearPlaceReach = 0;  // none when the plain search must answer
    // The weighted grid: the cell of a linear value, by the value's exponent
    // and first mantissa bits (see WeightedCellOf).
    std::vector<std::uint8_t> m_cellOfKey;
    std::vector<KnownMean> m_knownMeans;
};
