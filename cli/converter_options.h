// The converter's command line: vorlix-cli [OPTION]... DIRECTORY|ARCHIVE
#pragma once

#include "core/conversion_settings.h"

#include <string>
#include <vector>

struct ConverterOptions {
    enum class Request { convert, help, version };
    Request request = Request::convert;

    std::string directory;  // as typed: a directory, or a GOB archive
    // What the options say of the run. A palettePath or colormapPath left
    // empty is looked for by its default name; the directory, archive and
    // output paths are made from the ones typed.
    ConversionSettings settings;
    std::string output;  // as typed; "": beside each BM; a FILE.gob, or a directory
    bool quiet = false;
    std::string lights = "auto";  // --lights as typed: a file, "auto" or "none"
};

// Reads the arguments after the program's name. --help and --version end
// the reading where they stand, as with GNU tools; an option given twice
// counts as given last. Raises UsageError for anything else that is wrong,
// the first fault in command-line order first, and for a missing or second
// DIRECTORY after that.
ConverterOptions ReadConverterOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string ConverterHelp();
