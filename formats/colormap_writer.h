// Writing a Jedi Knight CMP file (the layout of formats/colormap.h), little-endian:
//      0      4  "CMP "
//      4      4  30, int32
//      8      4  1 when the transparency table follows, else 0
//     12     52  zero (three float tint values 0.0 and reserved bytes)
//     64    768  the record's palette
//    832  16384  its 64 light-level tables, table 0 (darkest) first
//  17216  65536  its transparency table, entry 256 a + b; only with flag 1
// The header is always the one above, whatever the record holds there.
#pragma once

#include <string>

class BufferedWriter;
class CColormap;

// Puts the file's bytes into writer: the transparency table when
// colormap.m_nTransparency is non-zero. Raises FileError as the writer does.
void WriteColormap(BufferedWriter& writer, const CColormap& colormap);

// Writes the file at path whole or not at all (io/atomic_file.h): under a
// temporary name, renamed into place once complete. Raises FileError naming
// the file; any earlier file at path is then left as it was.
void SaveColormap(const std::string& path, const CColormap& colormap);
