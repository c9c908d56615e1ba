// The words for an error that ended a conversion run.
#pragma once

#include "io/exception.h"
#include "io/file_error.h"

#include <cstddef>
#include <string>

// error's message, as it is.
std::string RunErrorText(const CException& error);

// A file error that names no file (the end of a file, a failed read) names
// the run's file in hand in its place, and an end of file says where it came:
// "An attempt was made to access /data/WALL.BM past its end. It ended at
// byte 5, in the BM header."
std::string RunErrorText(FileError& error);

// What a run that a signal stopped says: "stopped by SIGINT: 3 of 12 files
// converted, the others not started"; when the signal came during the last
// file there are no others to speak of.
std::string StoppedRunText(const std::string& signalName, std::size_t converted, std::size_t total);

// What a run into a GOB says when a signal stopped it before the GOB took its
// place: "stopped by SIGINT: no GOB was written", and when a file lies at
// gobPath, "; the earlier /data/OUT.GOB is kept as it was".
std::string StoppedGobRunText(const std::string& signalName, const std::string& gobPath, bool earlierGobKept);
