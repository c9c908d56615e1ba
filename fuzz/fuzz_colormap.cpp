// LoadColormap on any bytes: it loads exactly when the file holds the 17216
// bytes of a colormap (82752 with a transparency table), and otherwise ends
// with endOfFile, without a name.
#include "formats/colormap.h"
#include "io/file_error.h"
#include "fuzz/fuzz_support.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = WriteInput("in.cmp", data, size);
    const bool hasTable = size >= 12 && (data[8] | data[9] | data[10] | data[11]) != 0;
    const std::size_t needed = hasTable ? 82752 : 17216;
    auto colormap = std::make_unique<CColormap>();
    try {
        LoadColormap(input, *colormap);
    } catch (const FileError& error) {
        if (error.kind != FileError::endOfFile || error.osError != -1 || !error.fileName.empty())
            Fail("a colormap load failed with another error than endOfFile");
        if (size >= needed) Fail("a complete colormap did not load");
        return 0;
    }
    if (size < needed) Fail("a short colormap loaded");
    if (std::memcmp(colormap->m_palette, data + 64, sizeof colormap->m_palette) != 0)
        Fail("the colormap's palette is not bytes 64 to 831");
    return 0;
}
