// Where every command takes the palette and the colormap that its command
// line does not name: the file of the default name (Standard.pal,
// Uicolorm.cmp) in the folder of the input, where a user keeps them with the
// textures; else the one beside the program; else the one in the installed
// data folder, share/vorlix/ beside the program's bin/ (empty unless a user
// puts files there).
#pragma once

#include <optional>
#include <string>
#include <vector>

// The folder a default file is first looked for in, with its separator: a
// directory itself, a file's folder, and for an entry of an archive
// (DARK.GOB/WALL.BM) the archive's folder. Absolute.
std::string FolderOfInput(const std::string& input);

// The places looked in, in order, each with its separator: inputFolder, the
// program's folder, the installed data folder.
std::vector<std::string> DefaultInputFolders(const std::string& inputFolder);

// The path of the file called name in the first of those places that holds
// it; nothing when none does.
std::optional<std::string> FindDefaultInput(const std::string& name, const std::string& inputFolder);

// The error when none holds it, naming the places and the option that names
// a file instead: "Standard.pal was not found in /data/, /usr/bin/ or
// /usr/share/vorlix/; give --palette FILE".
std::string DefaultInputMissing(const std::string& name, const std::string& inputFolder,
                                const std::string& optionName);
