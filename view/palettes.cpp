/*
 * Finds the palette file for an input, loads it and keeps the result. PathFor takes the file named
 * in the options, else the default found from the input's folder, else raises ViewError.
 * DarkForces and JediKnight look that path up in their own maps and, when it is new, warn, load
 * and store, so inputs that lead to the same path share one reading.
 */
#include "view/palettes.h"

#include "cmdline/default_inputs.h"
#include "cmdline/program_basics.h"
#include "core/conversion_settings.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "formats/kind_warnings.h"
#include "io/exception.h"
#include "view/view_error.h"

#include <optional>

namespace {

std::string PathFor(const std::string& named, const char* defaultName, const char* optionName,
                    const std::string& input) {
    if (!named.empty()) return named;
    const std::string folder = FolderOfInput(input);
    if (const std::optional<std::string> found = FindDefaultInput(defaultName, folder)) return *found;
    throw ViewError(DefaultInputMissing(defaultName, folder, optionName));
}

// Printed as the conversion prints its warnings about the same files.
void Warn(const std::optional<std::string>& warning) {
    if (warning) ReportError("warning: " + *warning);
}

}  // namespace

std::string PalettePathFor(const PaletteOptions& options, const std::string& input) {
    return PathFor(options.palettePath, defaultPaletteName, "--palette", input);
}

std::string ColormapPathFor(const PaletteOptions& options, const std::string& input) {
    return PathFor(options.colormapPath, defaultColormapName, "--colormap", input);
}

// Each file is read as an input of its own, so that a short or missing
// palette is blamed on the palette and not on the picture that needed it.
const RgbPalette& Palettes::DarkForces(const std::string& input) {
    const std::string path = PalettePathFor(m_options, input);
    // Looked up by palette path, not by input, since inputs in different folders may have
    // different default palettes.
    auto found = m_darkForces.find(path);
    if (found == m_darkForces.end()) {
        Warn(PaletteWarning(path));
        RgbPalette palette = WithFileInHand(path, [&] {
            std::uint8_t stored[768];
            ReadPaletteBytes(path, stored);
            return ExpandPalette(PaletteFromBytes(stored));
        });
        // Reached only when loading succeeded, so a file that failed is tried again for the next
        // input. Adding to a std::map moves no element, so references returned earlier stay valid.
        found = m_darkForces.emplace(path, palette).first;
    }
    return found->second;
}

const RgbPalette& Palettes::JediKnight(const std::string& input) {
    const std::string path = ColormapPathFor(m_options, input);
    auto found = m_jediKnight.find(path);
    if (found == m_jediKnight.end()) {
        Warn(ColormapWarning(path));
        RgbPalette palette = WithFileInHand(path, [&] { return LoadColormapPalette(path); });
        found = m_jediKnight.emplace(path, palette).first;
    }
    return found->second;
}
