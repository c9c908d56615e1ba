#include "formats/dark_forces_palette.h"

#include "formats/bm_image.h"
#include "io/buffered_reader.h"
#include "io/file.h"

#include <memory>

std::uint8_t ExpandSixBit(std::uint8_t v) {
    const double scaled = v * (255.0 / 63.0) + 0.5;
    return static_cast<std::uint8_t>(static_cast<int>(scaled) & 0xFF);
}

void CBmImage::LoadPalette(const std::string& path) {
    const std::unique_ptr<File> file = OpenForReading(path);
    BufferedReader reader(*file);
    for (std::uint8_t& component : m_palette) component = reader.ReadByte();
    reader.Close();
}

void LoadDarkForcesPalette(const std::string& path, RgbPalette& palette) {
    const std::unique_ptr<File> file = OpenForReading(path);
    BufferedReader reader(*file);
    for (RgbColour& colour : palette) {
        colour.red = reader.ReadByte();
        colour.green = reader.ReadByte();
        colour.blue = reader.ReadByte();
        colour.red = ExpandSixBit(colour.red);
        colour.green = ExpandSixBit(colour.green);
        colour.blue = ExpandSixBit(colour.blue);
    }
    reader.Close();
}
