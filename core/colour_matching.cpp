#include "core/colour_matching.h"

#include "formats/bm_image.h"

#include <cmath>
#include <limits>

namespace {

// The Jedi Knight components already multiplied by their weights: the same
// products the distance takes, computed once per table instead of once per
// Dark Forces colour.
struct WeightedPalette {
    double red[256];
    double green[256];
    double blue[256];
};

void Weigh(const RgbPalette& jediKnight, double weight, WeightedPalette& weighted) {
    const double greenWeight = (weight + 1) * 0.5;
    for (int j = 0; j < 256; ++j) {
        weighted.red[j] = jediKnight[j].red * weight;
        weighted.green[j] = jediKnight[j].green * greenWeight;
        weighted.blue[j] = jediKnight[j].blue;
    }
}

std::int32_t Nearest(const WeightedPalette& weighted, const RgbColour& source, double weight) {
    const double w = weight;
    const double h = (w + 1) * 0.5;
    const double rw = source.red * w, gh = source.green * h, b = source.blue;

    // Starting from infinity every finite distance is a candidate, whatever
    // the weight; the order of every operation below is part of the result.
    // The square root is monotonic, so a sum of squares that is not below the
    // best one so far cannot give a smaller root, and its root is not taken;
    // every root that is taken is compared exactly as computed.
    double best = std::numeric_limits<double>::infinity();
    double bestSquare = best;
    std::int32_t result = 0;
    for (int j = 0; j < 256; ++j) {
        const double dR = weighted.red[j] - rw;
        const double dG = weighted.green[j] - gh;
        const double dB = weighted.blue[j] - b;
        const double square = (dR * dR + dG * dG) + dB * dB;
        if (!(square < bestSquare)) continue;
        const double d = std::sqrt(square);
        if (d < best) {
            best = d;
            bestSquare = square;
            result = j;
        }
    }
    return result;
}

}  // namespace

std::int32_t FindNearestColour(const RgbPalette& darkForces, const RgbPalette& jediKnight,
                               double weight, int darkForcesIndex) {
    WeightedPalette weighted;
    Weigh(jediKnight, weight, weighted);
    return Nearest(weighted, darkForces[darkForcesIndex], weight);
}

ConversionTable BuildConversionTable(const RgbPalette& darkForces, const RgbPalette& jediKnight,
                                     double weight) {
    WeightedPalette weighted;
    Weigh(jediKnight, weight, weighted);
    ConversionTable table{};
    for (int i = 0; i < 256; ++i) table[i] = Nearest(weighted, darkForces[i], weight);
    return table;
}

RgbPalette PaletteFromBytes(const std::uint8_t (&bytes)[768]) {
    RgbPalette palette{};
    for (int i = 0; i < 256; ++i) palette[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return palette;
}

void CBmImage::RemapColours(const ConversionTable& table) {
    // Only the low 8 bits of an entry reach a pixel; a table of bytes keeps
    // the look-ups in a quarter of the cache.
    std::uint8_t lowBytes[256];
    for (int i = 0; i < 256; ++i) lowBytes[i] = static_cast<std::uint8_t>(table[i] & 0xFF);
    for (const auto& cell : m_cells) {
        const std::int32_t count = std::int32_t{cell->m_nWidth} * std::int32_t{cell->m_nHeight};
        if (count <= 0) continue;
        std::uint8_t* pixels = cell->m_pPixels.get();
        for (std::int32_t i = 0; i < count; ++i) pixels[i] = lowBytes[pixels[i]];
    }
}
