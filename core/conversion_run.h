// One conversion run: every BM file of a directory or a GOB archive to a MAT
// file, beside it, in a directory or in a Jedi Knight GOB.
#pragma once

#include "core/conversion_settings.h"
#include "core/output_name.h"

#include <string>

class RunObserver;

// Performs one run and reports it through observer, ending with "Done.".
// The first FileError or OutOfMemory ends the run and passes out unchanged;
// MAT files already written stay, and a GOB being written is not put in
// place. A directory run leaves the process in settings.directory.
void RunConversion(const ConversionSettings& settings, RunObserver& observer);
