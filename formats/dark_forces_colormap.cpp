#include "formats/dark_forces_colormap.h"

#include "formats/input_source.h"
#include "io/buffered_reader.h"
#include "io/file.h"
#include "io/file_error.h"

#include <memory>

namespace {

// Reads up to count bytes into destination; how many there were. Byte by
// byte, so that a stream that tells no size ends at its end.
std::size_t ReadUpTo(BufferedReader& reader, std::uint8_t* destination, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        try {
            destination[i] = reader.ReadByte();
        } catch (const FileError& error) {
            if (error.kind != FileError::endOfFile) throw;
            return i;
        }
    }
    return count;
}

}  // namespace

void CDarkForcesColormap::Serialize(BufferedReader& reader) {
    reader.ReadBytes(&m_lightLevels[0][0], sizeof m_lightLevels);
    const std::size_t ramp = ReadUpTo(reader, m_headlight, sizeof m_headlight);
    std::uint8_t beyond;
    m_bWholeLength = ramp == sizeof m_headlight && ReadUpTo(reader, &beyond, 1) == 0;
}

void LoadDarkForcesColormap(const std::string& path, CDarkForcesColormap& colormap) {
    const std::unique_ptr<File> file = OpenInput(path);
    BufferedReader reader(*file);
    colormap.Serialize(reader);
    reader.Close();
}
