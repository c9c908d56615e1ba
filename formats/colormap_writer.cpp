/*
 * Writes a CMP file from a colormap record in one forward pass. WriteColormap produces the bytes
 * for any writer; SaveColormap wraps it in a file that takes its final name only on Commit.
 */
#include "formats/colormap_writer.h"

#include "formats/colormap.h"
#include "io/atomic_file.h"
#include "io/buffered_writer.h"

namespace {

constexpr std::int32_t writtenVersion = 30;
constexpr int zeroBytesAfterFlag = 52;

}  // namespace

void WriteColormap(BufferedWriter& writer, const CColormap& colormap) {
    for (const char letter : {'C', 'M', 'P', ' '}) writer.WriteByte(static_cast<std::uint8_t>(letter));
    writer.WriteInt32(writtenVersion);
    const bool withTable = colormap.m_nTransparency != 0;
    // The flag is normalised: a record holding 5 is written as 1, with its table.
    writer.WriteInt32(withTable ? 1 : 0);
    for (int i = 0; i < zeroBytesAfterFlag; ++i) writer.WriteByte(0);
    writer.WriteBytes(colormap.m_palette, sizeof colormap.m_palette);
    writer.WriteBytes(&colormap.m_lightLevels[0][0], sizeof colormap.m_lightLevels);
    if (withTable) writer.WriteBytes(&colormap.m_transparencyTable[0][0], sizeof colormap.m_transparencyTable);
}

void SaveColormap(const std::string& path, const CColormap& colormap) {
    AtomicFile file(path);
    BufferedWriter writer(file.Output());
    WriteColormap(writer, colormap);
    // Must come before Commit, or bytes still in the buffer would be missing from the committed
    // file.
    writer.Flush();
    file.Commit();
}
