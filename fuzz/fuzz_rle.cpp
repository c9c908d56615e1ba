// Compressed BM files, against a decoder written here from the layout alone:
// for every input the loaded picture must be that decoder's result when the
// file is consistent, and the stored reading (width x height bytes from
// offset 32, or the end-of-file error) when it is not.
#include "formats/bm_image.h"
#include "io/file_error.h"
#include "io/out_of_memory.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int32_t I16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

// The picture a consistent compressed single file holds; nothing when the
// file is not one.
std::optional<Bytes> Reference(const std::uint8_t* file, std::size_t size) {
    if (size < 32) return std::nullopt;
    const std::int32_t width = I16(file + 4), height = I16(file + 6);
    const int kind = file[14] | (file[15] << 8);
    const std::uint64_t dataSize = U32(file + 16);
    if ((kind != 1 && kind != 2) || width <= 0 || height <= 0 || dataSize == 0) return std::nullopt;
    if (width == 1 && height != 1) return std::nullopt;  // a multiple file
    if (static_cast<std::uint64_t>(width) * height > 127 * dataSize) return std::nullopt;
    if (size - 32 < dataSize + 4 * static_cast<std::uint64_t>(width)) return std::nullopt;
    const std::uint8_t* data = file + 32;
    Bytes pixels;
    for (std::int32_t x = 0; x < width; ++x) {
        std::uint64_t at = U32(data + dataSize + 4 * static_cast<std::uint64_t>(x));
        std::int32_t left = height;
        while (left > 0) {
            if (at >= dataSize) return std::nullopt;
            const int n = data[at++];
            if (n < 0x80) {
                if (n > left || at + n > dataSize) return std::nullopt;
                pixels.insert(pixels.end(), data + at, data + at + n);
                at += n;
                left -= n;
            } else {
                if (n - 0x80 > left) return std::nullopt;
                std::uint8_t value = 0;
                if (kind == 1) {
                    if (at >= dataSize) return std::nullopt;
                    value = data[at++];
                }
                pixels.insert(pixels.end(), static_cast<std::size_t>(n - 0x80), value);
                left -= n - 0x80;
            }
        }
    }
    return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Keep to single files, whose pictures this target is about; their size
    // is bounded by the input or by 127 pixels per byte of data.
    if (size < 32 || (I16(data + 4) == 1 && I16(data + 6) != 1)) return -1;
    const std::string input = WriteInput("in.bm", data, size);
    const std::optional<Bytes> decoded = Reference(data, size);
    const std::int64_t area = static_cast<std::int64_t>(I16(data + 4)) * I16(data + 6);
    auto image = std::make_unique<CBmImage>();
    try {
        image->Load(input);
    } catch (const FileError& error) {
        if (decoded || error.kind != FileError::endOfFile || static_cast<std::uint64_t>(area) <= size - 32)
            Fail("a load failed where the file holds its picture");
        return 0;
    } catch (const OutOfMemory&) {
        if (area >= 0) Fail("out of memory for a picture of no negative side");
        return 0;
    }
    if (image->m_cells.size() != 1) Fail("a single file gave another number of pictures than one");
    const CImageCell& cell = *image->m_cells[0];
    const Bytes expected = decoded ? *decoded : area > 0 ? Bytes(data + 32, data + 32 + area) : Bytes();
    if (cell.PixelCount() != expected.size() ||
        (!expected.empty() && std::memcmp(cell.m_pPixels.get(), expected.data(), expected.size()) != 0))
        Fail("the picture differs from the layout's reading");
    return 0;
}
