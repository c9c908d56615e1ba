/*
 * Reads a headerless Dark Forces colormap, strict about the light tables and lenient about the
 * ramp after them: short tables raise an error, while a short ramp only clears m_bWholeLength.
 */
#include "formats/dark_forces_colormap.h"

#include "formats/input_source.h"
#include "io/buffered_reader.h"
#include "io/file_error.h"

#include <memory>

bool IsDarkForcesColormapSize(std::uint64_t size) {
    return size >= CDarkForcesColormap::tablesSize && size <= CDarkForcesColormap::fileSize;
}

void CDarkForcesColormap::Serialize(BufferedReader& reader, DarkForcesColormapFieldObserver* observer) {
    using Field = DarkForcesColormapFieldObserver::Field;
    InPartOfFile("the light tables", [&] { reader.ReadBytes(&m_lightLevels[0][0], sizeof m_lightLevels); });
    if (observer) observer->Read(*this, Field::lightLevels);
    const std::size_t ramp = reader.ReadUpTo(m_headlight, sizeof m_headlight);
    std::uint8_t beyond;
    // Probes for one byte past the ramp. 8320 bytes give a full ramp and no extra byte, so true;
    // 8300 stop at 108 ramp bytes and 8321 yield the extra byte, both false.
    m_bWholeLength = ramp == sizeof m_headlight && reader.ReadUpTo(&beyond, 1) == 0;
    if (observer) observer->Read(*this, Field::headlight);
}

void LoadDarkForcesColormap(const std::string& path, CDarkForcesColormap& colormap) {
    const std::unique_ptr<InputFile> file = OpenInput(path);
    BufferedReader reader(*file);
    colormap.Serialize(reader);
    reader.Close();
}
