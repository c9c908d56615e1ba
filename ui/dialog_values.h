// The values the main dialog computes without touching a window: what the
// edits mean for the settings, the defaults taken from the program's path,
// the file dialogs' filters and where the minimised dialog draws its icon.
#pragma once

#include "core/conversion_settings.h"

#include <string>

// The up-down control steps the mipmap count within these; a typed count is
// not held to them.
constexpr short mipmapSpinLowest = 1;
constexpr short mipmapSpinHighest = 24;

// The folder of an executable's full path: cut after the last backslash,
// which stays ("C:\TOOLS\ANY.EXE" gives "C:\TOOLS\"). A path without one
// gives "".
std::string DefaultDirectoryFromExePath(const std::string& exePath);

// The executable's file name without its extension ("C:\TOOLS\ANY.EXE" gives
// "ANY"); the application's name and the caption of its message boxes.
std::string AppNameFromExePath(const std::string& exePath);

// The settings every start begins with, for a program in defaultDirectory:
// the two default files there, and for the switch, the mipmap count and the
// colour weight the defaults of ConversionSettings itself.
ConversionSettings DefaultSettings(const std::string& defaultDirectory);

// The mipmap edit's text at every showing of the dialog: the starting count,
// whatever the setting holds by then.
std::string StartingMipmapText();

// An open-file dialog filter of one entry: description, NUL, pattern, and
// two NULs (the string's own terminator comes on top).
std::string FileFilter(const std::string& description, const std::string& pattern);

// Stores an edit's whole text into the setting that edit controlId stands
// for, as typed: texts unchanged, the mipmap count through atoi, the colour
// weight through atof. Returns false (and changes nothing) for any other id.
bool ApplyEditText(ConversionSettings& settings, int controlId, const std::string& text);

// The colour weight as the dialog shows it: "%.3f".
std::string FormatColourWeight(double weight);

// Where an icon of iconExtent pixels starts inside a client extent, so that it
// stands centred: (client - icon + 1) / 2, truncating toward zero.
int CentredIconOffset(int clientExtent, int iconExtent);
