// Where the converter takes the palette and the colormap that its command
// line does not name: the file of the default name (Standard.pal,
// Uicolorm.cmp) in the directory being converted, where a user keeps them
// with the textures, else the one beside the program.
#pragma once

#include <optional>
#include <string>

// The path of the file called name in directory (which ends with its
// separator) or else beside the program; nothing when neither exists.
std::optional<std::string> FindDefaultInput(const std::string& name, const std::string& directory);

// The error when neither exists, naming both places and the option that
// names a file instead: "Standard.pal is in neither /data/ nor /usr/bin/;
// name one with --palette".
std::string DefaultInputMissing(const std::string& name, const std::string& directory,
                                const std::string& optionName);
