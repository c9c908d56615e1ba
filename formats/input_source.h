// Opening an input by its path, where the path may run into an archive: when
// a leading part of the path names a GOB file, the rest names an entry in it
// ("DARK.GOB/SECBASE.PAL", "Res2.gob/misc/cmp/01narsh.cmp"; on Windows either
// separator). Entry names match without regard to letter case. Every reader
// of BM, PAL, CMP, MAT and GOB files opens its input here, so every input
// keeps the bounds of InputFile.
#pragma once

#include "io/input_file.h"
#include "io/output_guard.h"

#include <memory>
#include <string>
#include <vector>

// The file path names, open for reading as an InputFile. A path whose
// leading parts are not files opens as a plain file, with the errors of
// OpenForReading. Into an
// archive: FileError fileNotFound with the whole path when the archive holds
// no such entry, GobFormatError when its catalogue is damaged; InputRefused
// for a device.
std::unique_ptr<InputFile> OpenInput(const std::string& path);

// The leading part of path that names the archive the input lies in, "" for
// a plain file. Raises the FileError of an archive that cannot be opened.
std::string ArchiveOfInput(const std::string& path);

// Notes path as an input of a command that writes: the file it names and,
// for a path into an archive, the archive, which no output may replace
// either. An archive that cannot be opened is left to the reading to report.
void GuardInput(OutputGuard& guard, const std::string& path);

// For a command of one output (a colormap written from a palette): raises
// OutputOverInput when output would replace one of inputs or an archive one
// of them lies in. Called before anything is read or written.
void RefuseOutputOverInputs(const std::string& output, const std::vector<std::string>& inputs);
