// What the view commands do alike on their command lines: the palette
// options, the parsing of a command's arguments and of its numbers and paths.
#pragma once

#include "view/palettes.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

// --palette and --colormap, defaulting to the files beside the program.
void AddPaletteOptions(CLI::App& app, PaletteOptions& options);

// Parses the arguments after the command's name; returns an exit status when
// the command must end here (help, or a usage error, which it reports).
std::optional<int> ParseCommandArguments(CLI::App& app, int argc, char** argv);

// A whole number option, read as strictly as the converter's numbers
// ("010" is ten; no blanks, "0x" or exponent), within [minimum, maximum].
// Returns false after reporting a usage error for the option.
bool ParseDecimalOption(const CLI::App& app, const char* option, const std::string& text, std::int32_t minimum,
                        std::int32_t maximum, std::int32_t& value);

// Returns false after reporting a usage error when the path given to option is empty.
bool RequireNonEmptyPath(const CLI::App& app, const char* option, const std::string& path);
