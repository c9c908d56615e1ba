// What the command line needs of the platform beyond the engine's file layer.
#pragma once

#include "io/file.h"  // IsRegularFile, used by the console front ends too, is the file layer's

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

// Why path cannot be the directory of a conversion: "no such directory",
// "not a directory", "permission denied" (it cannot be entered or its
// entries cannot be listed), or the system's own reason; "" when it can.
std::string UnusableDirectoryReason(const std::string& path);

// The width in columns of the terminal that stream writes to, or 0 when it
// writes to none or the width is unknown. Asked afresh at every call, so a
// terminal that was resized is followed.
int TerminalColumns(std::FILE* stream);
