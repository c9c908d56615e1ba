#include "core/colour_matching.h"

#include "formats/bm_image.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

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

std::int32_t Nearest(const WeightedPalette& weighted, const RgbColour& source, double weight,
                     int firstCandidate = 0) {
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
    std::int32_t result = firstCandidate;
    for (int j = firstCandidate; j < 256; ++j) {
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

ConversionTable BuildKeyedConversionTable(const RgbPalette& darkForces, const RgbPalette& jediKnight,
                                          double weight) {
    WeightedPalette weighted;
    Weigh(jediKnight, weight, weighted);
    ConversionTable table{};
    for (int i = 1; i < 256; ++i) table[i] = Nearest(weighted, darkForces[i], weight, 1);
    return table;
}

namespace {

// The table applied to two pixels at once: entry v is the pair of bytes v
// (as it lies in memory) with each byte replaced through the conversion
// table. 128 KiB, so it is built once for each conversion table, not once per
// image: a run re-maps every image through the same table.
class PairTable {
public:
    const std::uint16_t* For(const ConversionTable& table) {
        if (!m_valid || m_table != table) {
            std::uint8_t low[256];
            for (int i = 0; i < 256; ++i) low[i] = static_cast<std::uint8_t>(table[i] & 0xFF);
            for (int a = 0; a < 256; ++a) {
                for (int b = 0; b < 256; ++b) {
                    const std::uint8_t in[2] = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
                    const std::uint8_t out[2] = {low[a], low[b]};
                    std::uint16_t key, value;
                    std::memcpy(&key, in, 2);
                    std::memcpy(&value, out, 2);
                    m_pairs[key] = value;
                }
            }
            m_table = table;
            m_valid = true;
        }
        return m_pairs.data();
    }

private:
    bool m_valid = false;
    ConversionTable m_table{};
    std::array<std::uint16_t, 65536> m_pairs{};
};

}  // namespace

namespace {

// The pair table of a conversion table, kept per thread. A run re-maps with
// one table, or with two when see-through pictures have their own: each has
// a slot, so neither is rebuilt when the two alternate.
const std::uint16_t* PairsFor(const ConversionTable& table, int slot) {
    static thread_local std::unique_ptr<PairTable> pairTables[2];
    if (!pairTables[slot]) pairTables[slot] = std::make_unique<PairTable>();
    return pairTables[slot]->For(table);
}

void RemapCell(CImageCell& cell, const ConversionTable& table, const std::uint16_t* pairs) {
    // Only the low 8 bits of an entry reach a pixel. Eight pixels are loaded
    // at once and go through the pair table in four look-ups; a 16-bit field
    // of the word is always two neighbouring bytes, whatever the byte order.
    const std::int32_t count = std::int32_t{cell.m_nWidth} * std::int32_t{cell.m_nHeight};
    if (count <= 0) return;
    std::uint8_t* pixels = cell.m_pPixels.get();
    const std::size_t n = static_cast<std::size_t>(count);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, pixels + i, 8);
        const std::uint64_t mapped = std::uint64_t{pairs[word & 0xFFFF]} |
                                     std::uint64_t{pairs[(word >> 16) & 0xFFFF]} << 16 |
                                     std::uint64_t{pairs[(word >> 32) & 0xFFFF]} << 32 |
                                     std::uint64_t{pairs[word >> 48]} << 48;
        std::memcpy(pixels + i, &mapped, 8);
    }
    for (; i < n; ++i) pixels[i] = static_cast<std::uint8_t>(table[pixels[i]] & 0xFF);
}

}  // namespace

void RemapColours(CBmImage& image, const ConversionTable& table) {
    const std::uint16_t* pairs = PairsFor(table, 0);
    for (const auto& cell : image.m_cells) RemapCell(*cell, table, pairs);
}

void RemapColours(CBmImage& image, const ConversionTable& table, const ConversionTable& keyedTable) {
    for (const auto& cell : image.m_cells) {
        if (IsTransparent(*cell))
            RemapCell(*cell, keyedTable, PairsFor(keyedTable, 1));
        else
            RemapCell(*cell, table, PairsFor(table, 0));
    }
}
