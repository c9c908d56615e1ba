// Where the colormap command's inputs lie: the Dark Forces colormap found
// beside a palette (--lights=auto), and the files an input path occupies, so
// that an output cannot replace one of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The Dark Forces CMP that goes with the palette at palettePath: the file of
// the same name with the extension CMP (letter case aside) in the same
// folder, or for a palette inside an archive ("DARK.GOB/SECBASE.PAL") the
// entry of that name in the same archive only. A Jedi Knight colormap (signature
// "CMP ") of that name is passed over. Nothing when there is none.
std::optional<std::string> FindLightsBeside(const std::string& palettePath);

// The Dark Forces CMP that --lights chooses for the palette: the file it
// names, the one FindLightsBeside finds for "auto", nothing for "none" (the
// tables are then computed).
std::optional<std::string> ChosenLights(const std::string& lights, const std::string& palettePath);

// The plain files that reading path reads: the file itself, or the archive
// that holds it.
std::vector<std::string> FilesRead(const std::string& path);

// Whether writing output would replace one of those files: the same path
// once made absolute, or the same file (device and inode, or letter case
// where the file system ignores it).
bool WouldReplace(const std::string& output, const std::vector<std::string>& inputs);
