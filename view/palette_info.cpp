// vorlix-cli info for PAL and CMP files (layouts in formats/dark_forces_palette.h
// and formats/colormap.h).
#include "view/field_printer.h"

#include "io/buffered_reader.h"
#include "formats/dark_forces_palette.h"
#include "formats/rgb_palette.h"

#include <cstdio>

namespace {

std::string Hex(const RgbColour& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

// Every entry: as stored, then as shown.
void PrintColours(FieldPrinter& print, const RgbPalette& stored, const RgbPalette& shown) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const RgbColour& s = stored[i];
        print.Text("colour " + std::to_string(i), std::to_string(s.red) + " " + std::to_string(s.green) + " " +
                                                      std::to_string(s.blue) + " " + Hex(shown[i]));
    }
}

}  // namespace

void PrintPalFields(FieldPrinter& print, bool listColours) {
    std::uint8_t stored[768];
    const std::size_t complete = print.Reader().ReadUpTo(stored, sizeof stored) / 3;
    if (complete < 256) {
        print.Number("complete colours", static_cast<std::int64_t>(complete), "of 256");
        ThrowEndOfFile();
    }
    int largest = 0, aboveSixBits = 0;
    for (const std::uint8_t component : stored) {
        if (component > largest) largest = component;
        if (component > 63) ++aboveSixBits;
    }
    print.Text("colours", "256, six bits a component (0 to 63)");
    print.Number("largest component", largest);
    print.Number("components above 63 (they wrap when scaled)", aboveSixBits);
    if (listColours) {
        const RgbPalette palette = PaletteFromBytes(stored);
        PrintColours(print, palette, ExpandPalette(palette));
    }
}

void PrintCmpFields(FieldPrinter& print, bool listColours) {
    BufferedReader& reader = print.Reader();
    std::uint8_t bytes[52];
    print.ReadBytes("magic", bytes, 4, true);
    print.Int32("version");
    const std::int32_t transparency = reader.ReadInt32();
    print.Number("transparency", transparency,
                 transparency != 0 ? "a transparency table follows the light levels" : "no transparency table");
    print.ReadBytes("reserved", bytes, 52, false);
    std::uint8_t palette[768];
    reader.ReadBytes(palette, sizeof palette);
    print.Text("palette", "256 colours, eight bits a component");
    SkipBytes(reader, 64 * 256);
    print.Text("light levels", "64 tables of 256 entries");
    if (transparency != 0) SkipBytes(reader, 256 * 256);
    print.Text("transparency table", transparency != 0 ? "present, 256 x 256" : "absent");
    if (listColours) {
        const RgbPalette stored = PaletteFromBytes(palette);
        PrintColours(print, stored, stored);
    }
}
