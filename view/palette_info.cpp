// vorlix-cli info for PAL and CMP files (layouts in formats/dark_forces_palette.h
// and formats/colormap.h), read by the formats' own readers and printed as
// they read.
#include "view/field_printer.h"

#include "io/buffered_reader.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "formats/rgb_palette.h"

#include <cstdio>
#include <memory>

namespace {

// Eight characters hold the # sign, two digits for each of three components up to 255, and the
// closing zero.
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

// Reads the whole palette first, then prints figures about it, and the colours themselves only
// when asked.
void PrintPalFields(FieldPrinter& print, bool listColours) {
    std::uint8_t stored[768];
    const std::size_t complete = ReadPaletteColours(print.Reader(), stored);
    // A short file still shows how many whole colours it had before the error ends the command's
    // work on it. Past this point all 768 bytes of stored have been read; before it some may be
    // uninitialised, so nothing above may use them.
    if (complete < 256) {
        print.Number("complete colours", static_cast<std::int64_t>(complete), "of 256");
        ThrowPaletteCutShort(print.Reader());
    }
    int largest = 0, aboveSixBits = 0;
    for (const std::uint8_t component : stored) {
        if (component > largest) largest = component;
        // Counts components, not colours: one colour of 64 64 10 adds 2, while 63, the largest
        // six-bit value, adds nothing.
        if (component > 63) ++aboveSixBits;
    }
    print.Text("colours", "256, six bits a component (0 to 63)");
    print.Number("largest component", largest);
    print.Number("components above 63 (they wrap when scaled)", aboveSixBits);
    if (listColours) {
        // Keeps the components as stored, so that a line shows the file's own numbers beside the
        // expanded colour in hex.
        const RgbPalette palette = PaletteFromBytes(stored);
        PrintColours(print, palette, ExpandPalette(palette));
    }
}

namespace {

// Serialize calls Read as it goes through the colormap, so the lines before an error are already
// printed when it is raised. The large tables are only described by their size.
class ColormapPrinter final : public ColormapFieldObserver {
public:
    explicit ColormapPrinter(FieldPrinter& print) : m_print(print) {}

    void Read(const CColormap& colormap, Field field) override {
        // Used by the two transparency cases alone; for a field read earlier the number may not
        // have come in yet.
        const bool transparency = colormap.m_nTransparency != 0;
        switch (field) {
            case Field::magic: m_print.Bytes("magic", colormap.m_magic, sizeof colormap.m_magic, true); break;
            case Field::version: m_print.Number("version", colormap.m_nVersion); break;
            case Field::transparency:
                m_print.Number("transparency", colormap.m_nTransparency,
                               transparency ? "a transparency table follows the light levels" : "no transparency table");
                break;
            case Field::reserved:
                m_print.Bytes("reserved", colormap.m_reserved, sizeof colormap.m_reserved, false);
                break;
            case Field::palette: m_print.Text("palette", "256 colours, eight bits a component"); break;
            case Field::lightLevels: m_print.Text("light levels", "64 tables of 256 entries"); break;
            case Field::transparencyTable:
                m_print.Text("transparency table", transparency ? "present, 256 x 256" : "absent");
                break;
        }
    }

private:
    FieldPrinter& m_print;
};

}  // namespace

void PrintCmpFields(FieldPrinter& print, bool listColours) {
    // About 81 KB: kept off the stack.
    const auto colormap = std::make_unique<CColormap>();
    ColormapPrinter printer(print);
    // The colours are listed only once this returns, so a colormap that raises an error here lists
    // none.
    colormap->Serialize(print.Reader(), &printer);
    if (listColours) {
        const RgbPalette stored = PaletteFromBytes(colormap->m_palette);
        // The same palette serves as stored and as shown, because its components already have
        // eight bits and need no expanding: 255 128 0 is printed with #FF8000.
        PrintColours(print, stored, stored);
    }
}
