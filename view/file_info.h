// vorlix-cli info: the header fields of BM, MAT, PAL and CMP files and GOB
// archives, decoded, one field a line ("name: value"), for bug reports and
// checking by eye.
#pragma once

#include "formats/file_kind.h"

#include <cstdio>
#include <string>

struct InfoOptions {
    bool listColours = false;  // every palette entry of PAL and CMP files
};

// Prints the fields of the file at path to out, its path first; of an
// archive, its header fields and catalogue (view/archive_catalogue.h). Raises
// FileError (or MatFormatError) when the file cannot be read, OutOfMemory,
// and ViewError when its kind cannot be told; what was printed before stays.
void PrintFileInfo(const std::string& path, const InfoOptions& options, std::FILE* out);

class InputFile;

// Raises ViewError "DIR: is a directory" (as cat says it) when path is one:
// a command about files refuses it by name.
void RefuseDirectory(const std::string& path);

// The kind of an input of a viewing command: its signature, else its
// extension. The size counts only for a Dark Forces CMP, which nothing else
// tells, so that a PAL piped in is told as the same file on disk, and a GOB
// signature counts for nothing: the viewing commands read no archive whole,
// only the files inside one. Reads the
// signature ahead (Read hands it out again).
FileSniff SniffViewedInput(InputFile& input);
