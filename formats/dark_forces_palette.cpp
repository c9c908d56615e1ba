/*
 * Loads 6-bit palettes and scales them to 8 bits. Bytes go from the file into a raw array, then
 * into an RgbPalette, then through ExpandSixBit one component at a time.
 */
#include "formats/dark_forces_palette.h"

#include "formats/input_source.h"
#include "io/buffered_reader.h"
#include "io/file.h"
#include "io/file_error.h"

#include <memory>

void ReadPaletteBytes(const std::string& path, std::uint8_t (&bytes)[768]) {
    const std::unique_ptr<File> file = OpenInput(path);
    BufferedReader reader(*file);
    if (ReadPaletteColours(reader, bytes) < 256) ThrowPaletteCutShort(reader);
    reader.Close();
}

void ThrowPaletteCutShort(const BufferedReader& reader) {
    FileError ended(FileError::endOfFile, -1, std::string());
    ended.endedAt = reader.Position();
    ended.partOfFile = "the palette";
    throw ended;
}

std::size_t ReadPaletteColours(BufferedReader& reader, std::uint8_t (&bytes)[768]) {
    // Integer division drops a partial colour: 767 bytes give 255, so a count below 256 catches
    // even one missing byte.
    return reader.ReadUpTo(bytes, sizeof bytes) / 3;
}

std::uint8_t ExpandSixBit(std::uint8_t v) {
    // Adding 0.5 before the cut rounds to nearest: 32 gives about 130.02, so 130, and 63 gives
    // 255.5, so 255.
    const double scaled = v * (255.0 / 63.0) + 0.5;
    return static_cast<std::uint8_t>(static_cast<int>(scaled) & 0xFF);
}

RgbPalette ExpandPalette(const RgbPalette& stored) {
    RgbPalette expanded{};
    for (std::size_t i = 0; i < stored.size(); ++i)
        expanded[i] = {ExpandSixBit(stored[i].red), ExpandSixBit(stored[i].green), ExpandSixBit(stored[i].blue)};
    return expanded;
}

void LoadDarkForcesPalette(const std::string& path, RgbPalette& palette) {
    std::uint8_t bytes[768];
    // Raises before palette is assigned, so a failed load leaves the caller's palette as it was.
    ReadPaletteBytes(path, bytes);
    palette = ExpandPalette(PaletteFromBytes(bytes));
}
