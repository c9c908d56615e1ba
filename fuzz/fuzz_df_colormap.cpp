// LoadDarkForcesColormap on any bytes: it loads exactly when the file holds
// the 8192 bytes of the 32 tables, then holds them and as much of the ramp as
// there is, and is whole exactly at 8320 bytes; a shorter file ends with
// endOfFile naming no file (its caller holds it).
#include "formats/dark_forces_colormap.h"
#include "io/file_error.h"
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = WriteInput("in.cmp", data, size);
    auto colormap = std::make_unique<CDarkForcesColormap>();
    try {
        LoadDarkForcesColormap(input, *colormap);
    } catch (const FileError& error) {
        if (error.kind != FileError::endOfFile || !error.fileName.empty())
            Fail("a Dark Forces colormap failed with another error than endOfFile naming no file");
        if (size >= CDarkForcesColormap::tablesSize) Fail("a Dark Forces colormap with whole tables did not load");
        return 0;
    }
    if (size < CDarkForcesColormap::tablesSize) Fail("a short Dark Forces colormap loaded");
    if (std::memcmp(colormap->m_lightLevels, data, sizeof colormap->m_lightLevels) != 0)
        Fail("the tables are not bytes 0 to 8191");
    const std::size_t ramp = std::min<std::size_t>(size - CDarkForcesColormap::tablesSize, 128);
    if (std::memcmp(colormap->m_headlight, data + CDarkForcesColormap::tablesSize, ramp) != 0)
        Fail("the ramp is not the bytes after the tables");
    for (std::size_t i = ramp; i < 128; ++i)
        if (colormap->m_headlight[i] != 0) Fail("a missing ramp byte is not 0");
    if (colormap->m_bWholeLength != (size == CDarkForcesColormap::fileSize)) Fail("whole length misjudged");
    return 0;
}
