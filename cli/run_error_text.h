// The words for an error that ended a conversion run.
#pragma once

#include "io/exception.h"

#include <cstddef>
#include <string>

// The file a run was reading or writing when it showed status: the palette
// while it makes the view palette, then the colormap, the palette again, and
// each BM and MAT file; "" for the steps that touch no file.
std::string FileOfStatus(const std::string& status, const std::string& palettePath);

// error's message. A file error that names no file (the end of a file, a
// failed read) gets the file in hand in front, its own text unchanged:
// "/data/WALL.BM: An attempt was made to access an unnamed file past its end."
std::string RunErrorText(const CException& error, const std::string& fileInHand);

// What a run that a signal stopped says: "stopped by SIGINT: 3 of 12 files
// converted, the others not started"; when the signal came during the last
// file there are no others to speak of.
std::string StoppedRunText(const std::string& signalName, std::size_t converted, std::size_t total);
