// CColormap: a Jedi Knight CMP file, read whole. Only its palette is used.
//
// CMP file, little-endian:
//      0      4  signature (stored, not checked)
//      4      4  version, int32 (stored, not checked)
//      8      4  transparency flag, int32: non-zero means the table at 17216 follows
//     12     52  reserved
//     64    768  palette: 256 x red, green, blue, 8 bits each
//    832  16384  64 light-level tables of 256 bytes
//  17216  65536  transparency table, 256 rows of 256 bytes (only when the flag is set)
// Complete at 17216 bytes (flag 0) or 82752 bytes; anything after is not read.
#pragma once

#include "formats/rgb_palette.h"

#include <cstddef>
#include <cstdint>
#include <string>

class BufferedReader;

// How a CMP file is known: "CMP " at its start, or its extension. Its
// complete sizes, without and with the transparency table.
constexpr const char* cmpExtension = "cmp";
constexpr std::uint64_t colormapSize = 17216;
constexpr std::uint64_t colormapWithTransparencySize = 82752;
bool IsCmpSignature(const std::uint8_t* first, std::size_t length);

class CColormap;

// Told of each field of a CMP file as CColormap::Serialize reads it. The
// transparency table is told of after the light levels whether the file
// has one or not.
class ColormapFieldObserver {
public:
    enum class Field { magic, version, transparency, reserved, palette, lightLevels, transparencyTable };
    virtual ~ColormapFieldObserver() = default;
    virtual void Read(const CColormap& colormap, Field field) = 0;
};

class CColormap {
public:
    virtual ~CColormap() = default;

    // Reads the record's fields in file order from a reader at the file's
    // start; an observer, when given, is told of each field once it is read.
    virtual void Serialize(BufferedReader& reader, ColormapFieldObserver* observer = nullptr);

    std::uint8_t m_magic[4] = {};
    std::int32_t m_nVersion = 0;
    std::int32_t m_nTransparency = 0;
    std::uint8_t m_reserved[52] = {};
    std::uint8_t m_palette[768] = {};
    std::uint8_t m_lightLevels[64][256] = {};
    std::uint8_t m_transparencyTable[256][256];  // unset when the flag is 0
};

// Reads the CMP file at path into colormap. Raises FileError when the file
// cannot be opened or ends before a field that is due.
void LoadColormap(const std::string& path, CColormap& colormap);

// The palette of the CMP file at path, its bytes as stored: the Jedi Knight
// palette that colours are matched to and MAT pictures are drawn in. Raises
// FileError as LoadColormap does.
RgbPalette LoadColormapPalette(const std::string& path);
