/*
 * Decodes RLE and RLE0 pictures one column at a time. DecodeColumns looks up where a column starts
 * in data and gives DecodeColumn its own stretch of height bytes in pixels; the first column that
 * fails ends the work. Columns are found through offsets alone, so they may lie in data in any
 * order.
 */
#include "formats/bm_compression.h"

#include <cstring>

BmCompression CompressionOf(std::uint16_t wordC) {
    if (wordC == 1) return BmCompression::rle;
    if (wordC == 2) return BmCompression::rle0;
    return BmCompression::none;
}

namespace {

// One column into out (height bytes); false when the column does not come out
// at exactly height pixels within data.
bool DecodeColumn(BmCompression compression, const std::uint8_t* data, std::size_t dataSize, std::size_t position,
                  std::size_t height, std::uint8_t* out) {
    std::size_t filled = 0;
    // With height 5, the RLE bytes 02 07 08 83 09 give 07 08 09 09 09: two literals, then a run of
    // three. A count of 0 adds no pixels but uses up its control byte, so the loop still ends.
    while (filled < height) {
        if (position >= dataSize) return false;
        const std::uint8_t control = data[position++];
        if (control < 0x80) {
            const std::size_t count = control;
            // Comparing with what is left, instead of adding to filled or position, cannot wrap,
            // as neither ever passes its limit.
            if (count > height - filled || count > dataSize - position) return false;
            std::memcpy(out + filled, data + position, count);
            position += count;
            filled += count;
            continue;
        }
        const std::size_t count = control - 0x80u;
        if (count > height - filled) return false;
        std::uint8_t value = 0;
        if (compression == BmCompression::rle) {
            if (position >= dataSize) return false;
            value = data[position++];
        }
        std::memset(out + filled, value, count);
        filled += count;
    }
    return true;
}

}  // namespace

bool DecodeColumns(BmCompression compression, const std::uint8_t* data, std::size_t dataSize,
                   const std::uint32_t* offsets, std::int32_t width, std::int32_t height, std::uint8_t* pixels) {
    if (compression == BmCompression::none || width <= 0 || height <= 0) return false;
    const std::size_t columnHeight = static_cast<std::size_t>(height);
    for (std::int32_t x = 0; x < width; ++x) {
        const std::size_t offset = offsets[x];
        if (offset >= dataSize) return false;
        if (!DecodeColumn(compression, data, dataSize, offset, columnHeight,
                          pixels + static_cast<std::size_t>(x) * columnHeight))
            return false;
    }
    return true;
}
