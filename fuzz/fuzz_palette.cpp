// Both reads of a PAL file on any bytes: each succeeds exactly when the file
// holds 768 bytes, CBmImage::LoadPalette keeps them as stored and
// LoadDarkForcesPalette scales each component to eight bits.
#include "formats/bm_image.h"
#include "formats/dark_forces_palette.h"
#include "formats/rgb_palette.h"
#include "io/file_error.h"
#include "fuzz/fuzz_support.h"

#include <cstring>
#include <memory>

namespace {

void ExpectShortFile(const FileError& error, std::size_t size) {
    if (error.kind != FileError::endOfFile || error.osError != -1 || !error.fileName.empty())
        Fail("a palette read failed with another error than endOfFile");
    if (size >= 768) Fail("a complete palette did not load");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = WriteInput("in.pal", data, size);

    auto image = std::make_unique<CBmImage>();
    try {
        image->LoadPalette(input);
        if (size < 768) Fail("a short palette loaded");
        if (std::memcmp(image->m_palette, data, 768) != 0) Fail("m_palette is not the stored bytes");
        if (!image->m_cells.empty()) Fail("LoadPalette touched the cells");
    } catch (const FileError& error) {
        ExpectShortFile(error, size);
    }

    RgbPalette palette{};
    try {
        LoadDarkForcesPalette(input, palette);
        if (size < 768) Fail("a short palette loaded");
        for (std::size_t i = 0; i < 256; ++i) {
            // Round(v * 255 / 63), kept to its low eight bits: integers only.
            const auto expand = [](unsigned v) { return static_cast<std::uint8_t>((v * 510 + 63) / 126); };
            if (palette[i].red != expand(data[3 * i]) || palette[i].green != expand(data[3 * i + 1]) ||
                palette[i].blue != expand(data[3 * i + 2]))
                Fail("a scaled component differs");
        }
    } catch (const FileError& error) {
        ExpectShortFile(error, size);
    }
    return 0;
}
