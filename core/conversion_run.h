// One conversion run: every BM file of a directory or a GOB archive to a MAT
// file, beside it, in a directory or in a Jedi Knight GOB.
#pragma once

#include "core/conversion_settings.h"
#include "core/output_name.h"

#include <string>

class RunObserver;
class RunInputs;

// Performs one run and reports it through observer, ending with "Done.".
// The first FileError or OutOfMemory ends the run and passes out, its text
// unchanged, with the file in hand in CException::fileInHand: the palette,
// the colormap, the BM being loaded, the MAT or GOB being written. MAT files
// already written stay, and a GOB being written is not put in place. A
// directory run leaves the process in settings.directory.
void RunConversion(const ConversionSettings& settings, RunObserver& observer);

// The same run over inputs listed before it (ListRunInputs), so that a front
// end that looks at them first and the run convert the same list.
void RunConversion(const ConversionSettings& settings, const RunInputs& inputs, RunObserver& observer);
