/*
 * Reads a CMP file front to back into a CColormap, with no seeking, so the order of the reads is
 * the file layout. Serialize does the work on any open reader; the two loaders open a path, run it
 * and hand back the whole record or only its palette. Each group of reads runs under a name that
 * says which part of the file an error belongs to.
 */
#include "formats/colormap.h"

#include "formats/input_source.h"
#include "io/buffered_reader.h"
#include "io/file.h"
#include "io/file_error.h"

#include <cstring>

#include <memory>

void CColormap::Serialize(BufferedReader& reader, ColormapFieldObserver* observer) {
    using Field = ColormapFieldObserver::Field;
    const auto told = [&](Field field) {
        if (observer) observer->Read(*this, field);
    };
    InPartOfFile("the colormap header", [&] {
        reader.ReadBytes(m_magic, sizeof m_magic);
        told(Field::magic);
        m_nVersion = reader.ReadInt32();
        told(Field::version);
        m_nTransparency = reader.ReadInt32();
        told(Field::transparency);
        // These 52 bytes end the header at 4 + 4 + 4 + 52 = 64, where the palette starts; they
        // must be read even though nothing here uses them.
        reader.ReadBytes(m_reserved, sizeof m_reserved);
        told(Field::reserved);
    });
    InPartOfFile("the colormap's palette", [&] { reader.ReadBytes(m_palette, sizeof m_palette); });
    told(Field::palette);
    InPartOfFile("the light levels", [&] { reader.ReadBytes(&m_lightLevels[0][0], sizeof m_lightLevels); });
    told(Field::lightLevels);
    // Any non-zero flag counts, not just 1. With 0 the table keeps whatever it held before.
    if (m_nTransparency != 0)
        InPartOfFile("the transparency table",
                     [&] { reader.ReadBytes(&m_transparencyTable[0][0], sizeof m_transparencyTable); });
    // Told without the table too, so an observer must look at m_nTransparency before using its
    // bytes.
    told(Field::transparencyTable);
}

void LoadColormap(const std::string& path, CColormap& colormap) {
    const std::unique_ptr<File> file = OpenInput(path);
    BufferedReader reader(*file);
    colormap.Serialize(reader);
    reader.Close();
}

RgbPalette LoadColormapPalette(const std::string& path) {
    // About 81 KB: kept off the stack, and gone once its palette is copied.
    const auto colormap = std::make_unique<CColormap>();
    LoadColormap(path, *colormap);
    return PaletteFromBytes(colormap->m_palette);
}

bool IsCmpSignature(const std::uint8_t* first, std::size_t length) {
    // The length is tested first, so memcmp never reads past a shorter buffer.
    return length >= 4 && std::memcmp(first, "CMP ", 4) == 0;
}
