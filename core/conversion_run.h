// One conversion run: every BM file of a directory to a MAT file beside it.
#pragma once

#include "core/conversion_settings.h"

#include <string>

class RunObserver;

// Performs one run and reports it through observer, ending with "Done.".
// The first FileError or OutOfMemory ends the run and passes out unchanged;
// MAT files already written stay. Leaves the process in settings.directory.
void RunConversion(const ConversionSettings& settings, RunObserver& observer);

// inputPath with its last oldExtension.size() characters blanked, trailing
// white space removed and newExtension appended: "WALL.BM" -> "WALL.mat".
std::string MakeOutputName(const std::string& inputPath, const std::string& oldExtension,
                           const std::string& newExtension);
