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

class File;

// An input of the run, shown as path and open in file, that does not begin
// with a BM signature: it is read as a BM all the same, as the dialog reads
// it. "PATH: no BM signature (it looks like a MAT file); read as a BM all the
// same". Reads the first bytes of file.
std::optional<std::string> TextureWarning(const std::string& path, File& file);
