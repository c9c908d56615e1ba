// What the view commands do alike: the palette options, the parsing of a
// command's arguments, and the reporting of a file's error, after which the
// command goes on with the next file.
#pragma once

#include "view/palettes.h"
#include "io/exception.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>

// --palette and --colormap, defaulting to the files beside the program.
void AddPaletteOptions(CLI::App& app, PaletteOptions& options);

// Parses the arguments after the command's name; returns an exit status when
// the command must end here (help, or a usage error, which it reports).
std::optional<int> ParseCommandArguments(CLI::App& app, int argc, char** argv);

// The text of an error about the file at path. The reader's end-of-file
// error carries no name; here the file is known, so the message names it.
std::string MessageOf(CException& error, const std::string& path);

// Runs action for one file; reports its error and returns false when it fails.
bool ForFile(const std::string& path, const std::function<void()>& action);
