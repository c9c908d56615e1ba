// Warnings before a run about inputs that will not do what the user expects.
// None of them changes the run: it proceeds, and fails, exactly as it would
// without them.
#pragma once

#include <optional>
#include <string>
#include <vector>

// For names listed for one run whose MAT files would be the same file
// (WALL.BM and WALL.bm both write WALL.mat on a system that tells letter
// case apart): which names, and which of them the MAT file holds in the
// end (the one converted last). With lowerCase, the names the MAT files
// get in lower case.
std::vector<std::string> SharedOutputWarnings(const std::vector<std::string>& names, bool lowerCase = false);

// A palette file that begins with "CMP ", a colormap's signature: the
// palette will be read from the colormap's header and be garbage.
std::optional<std::string> PaletteWarning(const std::string& path);

// A colormap file shorter than the 17216 bytes (82752 with a transparency
// table) that its header promises: the run will end at its end. Says what
// the file looks like instead.
std::optional<std::string> ColormapWarning(const std::string& path);
