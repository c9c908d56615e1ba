// CDarkForcesColormap: a Dark Forces CMP file, the light of one palette.
//
// No header, 8320 bytes:
//      0   8192  32 light-level tables of 256 palette indices, table 0
//                (darkest) first, table 31 full light
//   8192    128  the headlight ramp: 128 light levels by distance
// A file of at least 8192 bytes is read: a missing ramp byte reads as 0, and
// nothing after byte 8320 is read.
#pragma once

#include <cstdint>
#include <string>

class BufferedReader;
class CDarkForcesColormap;

// A Dark Forces CMP has no signature: a file without the Jedi Knight one
// (formats/colormap.h) is told as one by its size, the 32 tables and up to the
// 128 bytes of the ramp, together with the CMP extension (formats/file_kind.h).
bool IsDarkForcesColormapSize(std::uint64_t size);

// Told of each part of a Dark Forces CMP file as CDarkForcesColormap::Serialize
// reads it: the 32 tables, then the ramp (m_bWholeLength set).
class DarkForcesColormapFieldObserver {
public:
    enum class Field { lightLevels, headlight };
    virtual ~DarkForcesColormapFieldObserver() = default;
    virtual void Read(const CDarkForcesColormap& colormap, Field field) = 0;
};

class CDarkForcesColormap {
public:
    static constexpr int tableCount = 32;
    static constexpr std::uint64_t tablesSize = tableCount * 256;
    static constexpr std::uint64_t fileSize = tablesSize + 128;

    // Reads the tables, then as much of the ramp as the file holds; an
    // observer, when given, is told of each part once it is read. Raises
    // FileError endOfFile (without a name) when the tables are not whole.
    void Serialize(BufferedReader& reader, DarkForcesColormapFieldObserver* observer = nullptr);

    std::uint8_t m_lightLevels[tableCount][256] = {};
    std::uint8_t m_headlight[128] = {};
    // False when the file is not exactly fileSize bytes long.
    bool m_bWholeLength = false;
};

// What is said of a file read whose m_bWholeLength is false, after its path.
constexpr char notWholeLengthWarning[] =
    "not 8320 bytes long, as a Dark Forces colormap is; its first 8192 bytes are taken for the light tables";

// Reads the file at path (possibly inside an archive, formats/input_source.h).
// Raises FileError when it cannot be opened or is shorter than 8192 bytes
// (the end of the file naming none: the caller holds the file).
void LoadDarkForcesColormap(const std::string& path, CDarkForcesColormap& colormap);
