#include "core/colour_matching.h"

#include "formats/bm_image.h"

#include <cmath>
#include <limits>

std::int32_t FindNearestColour(const RgbPalette& darkForces, const RgbPalette& jediKnight,
                               double weight, int darkForcesIndex) {
    const RgbColour& source = darkForces[darkForcesIndex];
    const double r = source.red, g = source.green, b = source.blue;
    const double w = weight;
    const double h = (w + 1) * 0.5;

    // Starting from infinity every finite distance is a candidate, whatever
    // the weight; the order of every operation below is part of the result.
    double best = std::numeric_limits<double>::infinity();
    std::int32_t result = 0;
    for (int j = 0; j < 256; ++j) {
        const double R = jediKnight[j].red, G = jediKnight[j].green, B = jediKnight[j].blue;
        const double dR = R * w - r * w;
        const double dG = G * h - g * h;
        const double dB = B - b;
        const double d = std::sqrt((dR * dR + dG * dG) + dB * dB);
        if (d < best) {
            best = d;
            result = j;
        }
    }
    return result;
}

ConversionTable BuildConversionTable(const RgbPalette& darkForces, const RgbPalette& jediKnight,
                                     double weight) {
    ConversionTable table{};
    for (int i = 0; i < 256; ++i) table[i] = FindNearestColour(darkForces, jediKnight, weight, i);
    return table;
}

RgbPalette PaletteFromBytes(const std::uint8_t (&bytes)[768]) {
    RgbPalette palette{};
    for (int i = 0; i < 256; ++i) palette[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return palette;
}

void CBmImage::RemapColours(const ConversionTable& table) {
    for (const auto& cell : m_cells) {
        const std::int32_t count = std::int32_t{cell->m_nWidth} * std::int32_t{cell->m_nHeight};
        if (count <= 0) continue;
        std::uint8_t* pixels = cell->m_pPixels.get();
        for (std::int32_t i = 0; i < count; ++i)
            pixels[i] = static_cast<std::uint8_t>(table[pixels[i]] & 0xFF);
    }
}
