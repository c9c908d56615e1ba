// vorlix-cli info for Dark Forces CMP files (layout in
// formats/dark_forces_colormap.h): what each light table does, which colours
// the light leaves alone, and the ends of the headlight ramp, printed as the
// reader reads them.
#include "view/field_printer.h"

#include "formats/dark_forces_colormap.h"

#include <memory>
#include <string>

namespace {

int UnchangedColours(const std::uint8_t (&table)[256]) {
    int unchanged = 0;
    for (int c = 0; c < 256; ++c) unchanged += table[c] == c ? 1 : 0;
    return unchanged;
}

// The indices whose entry is the same in all 32 tables: no light changes them.
std::string FullBrightIndices(const CDarkForcesColormap& colormap, int& count) {
    std::string list;
    count = 0;
    for (int c = 0; c < 256; ++c) {
        bool same = true;
        for (int d = 1; d < CDarkForcesColormap::tableCount && same; ++d)
            same = colormap.m_lightLevels[d][c] == colormap.m_lightLevels[0][c];
        if (!same) continue;
        list += (count > 0 ? " " : "") + std::to_string(c);
        ++count;
    }
    return list;
}

// Prints each part as CDarkForcesColormap::Serialize reads it.
class DarkForcesColormapPrinter final : public DarkForcesColormapFieldObserver {
public:
    explicit DarkForcesColormapPrinter(FieldPrinter& print) : m_print(print) {}

    void Read(const CDarkForcesColormap& colormap, Field field) override {
        switch (field) {
            case Field::lightLevels: PrintTables(colormap); break;
            case Field::headlight: PrintRamp(colormap); break;
        }
    }

private:
    void PrintTables(const CDarkForcesColormap& colormap) {
        m_print.Text("light levels", "32 tables of 256 entries, table 0 darkest, table 31 full light");
        for (int d = 0; d < CDarkForcesColormap::tableCount; ++d)
            m_print.Number("table " + std::to_string(d) + " unchanged colours",
                           UnchangedColours(colormap.m_lightLevels[d]));
        int count = 0;
        const std::string indices = FullBrightIndices(colormap, count);
        m_print.Text("full-bright colours", std::to_string(count) + (count > 0 ? " (" + indices + ")" : ""));
    }

    void PrintRamp(const CDarkForcesColormap& colormap) {
        m_print.Text("headlight ramp", colormap.m_bWholeLength ? "128 levels" : "128 levels, the missing ones read as 0");
        m_print.Number("headlight ramp first", colormap.m_headlight[0]);
        m_print.Number("headlight ramp last", colormap.m_headlight[127]);
    }

    FieldPrinter& m_print;
};

}  // namespace

void PrintDarkForcesCmpFields(FieldPrinter& print) {
    // About 8 KB: kept off the stack.
    const auto colormap = std::make_unique<CDarkForcesColormap>();
    DarkForcesColormapPrinter printer(print);
    colormap->Serialize(print.Reader(), &printer);
}
