// What the command line needs of the platform beyond the engine's file layer.
#pragma once

#include <cstdio>
#include <string>

// The folder that holds the running program, ending with the path separator.
std::string ProgramFolder();

// Whether path names an existing directory (links followed).
bool IsDirectory(const std::string& path);

// path with the platform's separator at its end (unchanged if it has one).
std::string WithTrailingSeparator(const std::string& path);

// Whether stream is an interactive terminal.
bool IsTerminal(std::FILE* stream);

// The last part of path, after its last separator (the whole path when it has none).
std::string FileNamePart(const std::string& path);
