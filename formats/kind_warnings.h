// Warnings about a file to be read as a palette, a colormap or a texture
// whose contents say it is another kind. None of them changes what is read: the reading proceeds,
// and fails, exactly as it would without them. None raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What is said of a file read as one kind whose contents say it is another
// or none: "PATH: no BM signature (it looks like a MAT file); read as a BM
// all the same", with missing "no BM signature", readAs "a BM", and the
// kind the first bytes (first, length) say, else its size (File::unknownSize
// when not known); names say nothing here, as each was named as the kind
// expected.
std::string KindWarning(const std::string& path, const std::string& missing, const std::uint8_t* first,
                        std::size_t length, std::uint64_t size, const std::string& readAs);

// A palette file that begins with another kind's signature (a colormap's, a
// texture's): the palette will be read from its header and be garbage.
// "PATH: not a PAL file (it looks like a CMP file); read as a palette all the same".
std::optional<std::string> PaletteWarning(const std::string& path);

// A colormap file that is a texture, a material or an archive by its
// signature ("PATH: no CMP signature (it looks like a BM file); read as a
// colormap all the same"), or else shorter than the 17216 bytes (82752
// with a transparency table) that its header promises: the reading will
// end at its end. Says what the file looks like instead.
std::optional<std::string> ColormapWarning(const std::string& path);
