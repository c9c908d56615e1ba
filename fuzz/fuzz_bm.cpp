// A BM file through every stage of a run: load, preview (into an observer
// that draws nothing), re-map and write as a MAT. Whatever the bytes, the load
// either succeeds or ends with endOfFile or OutOfMemory, and the MAT written
// holds exactly the sizes its header and blocks announce.
#include "core/colour_matching.h"
#include "core/palette_types.h"
#include "core/preview.h"
#include "core/run_observer.h"
#include "formats/bm_image.h"
#include "io/file_error.h"
#include "io/out_of_memory.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <memory>

namespace {

// Draws nothing; fails on a pixel outside the preview area.
class ClipCheckingObserver : public RunObserver {
public:
    void PlotPreviewPixel(std::int32_t x, std::int32_t y, std::uint32_t) override {
        if (x < 0 || x >= 215 || y < 0 || y >= 181) Fail("preview pixel outside the area");
    }
};

std::int32_t At16(const std::uint8_t* data) {
    return static_cast<std::int16_t>(data[0] | (data[1] << 8));
}

// A picture of a multiple file that stores fewer bytes than its area is padded
// to width x height, up to 1 GiB for 28 bytes of sub-header. That buffer is
// real memory and a real MAT to write; such inputs are passed over so that a
// run measures the readers rather than the allocator.
bool PadsBeyond(const std::uint8_t* data, std::size_t size, std::uint64_t limit) {
    if (size < 34 || At16(data + 4) != 1 || At16(data + 6) == 1) return false;
    const std::int32_t count = At16(data + 10);
    std::uint64_t position = 34 + 4 * static_cast<std::uint64_t>(count > 0 ? count : 0);
    std::uint64_t total = 0;
    for (std::int32_t i = 0; i < count && position + 12 <= size; ++i) {
        const std::int32_t area = At16(data + position) * At16(data + position + 2);
        const std::uint32_t dataSize = data[position + 8] | (data[position + 9] << 8) |
                                       (data[position + 10] << 16) |
                                       (static_cast<std::uint32_t>(data[position + 11]) << 24);
        if (area > 0) total += static_cast<std::uint64_t>(area);
        if (total > limit) return true;
        position += 28 + std::uint64_t{dataSize};
    }
    return false;
}

std::uint64_t LevelBytes(std::int32_t width, std::int32_t height, std::int32_t level) {
    const std::int32_t w = level >= 31 ? (width < 0 ? -1 : 0) : width >> level;
    const std::int32_t h = level >= 31 ? (height < 0 ? -1 : 0) : height >> level;
    return w > 0 && h > 0 ? static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (PadsBeyond(data, size, std::uint64_t{1} << 18)) return -1;
    const std::string input = WriteInput("in.bm", data, size);
    auto image = std::make_unique<CBmImage>();
    try {
        image->Load(input);
    } catch (const FileError& error) {
        if (error.kind != FileError::endOfFile || error.osError != -1 || !error.fileName.empty())
            Fail("a BM load failed with another error than endOfFile");
        return 0;
    } catch (const OutOfMemory&) {
        return 0;
    }

    ViewPalette view{};
    for (std::size_t i = 0; i < view.size(); ++i) view[i] = static_cast<std::uint32_t>(i * 0x010101u);
    ClipCheckingObserver observer;
    DrawPreview(*image, view, observer);

    ConversionTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::int32_t>(255 - i);
    RemapColours(*image, table);

    // The mipmap count varies with the input, empty and negative counts included.
    const std::int32_t mipmaps = static_cast<std::int32_t>(size % 12) - 2;
    const std::string output = FuzzDirectory() + "out.mat";
    image->WriteMat(output, mipmaps);

    std::uint64_t expected = 76 + 40 * static_cast<std::uint64_t>(image->m_cells.size());
    for (const auto& cell : image->m_cells) {
        expected += 24;
        for (std::int32_t level = 0; level < mipmaps; ++level)
            expected += LevelBytes(cell->m_nWidth, cell->m_nHeight, level);
    }
    if (FileSize(output) != static_cast<long long>(expected)) Fail("MAT size differs from its layout");
    return 0;
}
