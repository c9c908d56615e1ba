// The converter's command line: vorlix-cli [OPTION]... DIRECTORY|ARCHIVE
#pragma once

#include "core/conversion_settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ConverterOptions {
    enum class Request { convert, help, version };
    Request request = Request::convert;

    std::string directory;                    // as typed: a directory, or a GOB archive
    std::optional<std::string> palettePath;   // none: looked for by its default name
    std::optional<std::string> colormapPath;
    std::int32_t mipmapCount = 1;
    double colourWeight = 2.5;
    bool convertColours = true;
    MatchMethod matchMethod = MatchMethod::weighted;
    bool avoidFullbright = false;
    MipFilter mipFilter = MipFilter::point;
    bool solidColour = false;
    bool quiet = false;
    std::string output;  // "": beside each BM; a FILE.gob, or a directory
    bool transparency = false;
};

// Reads the arguments after the program's name. --help and --version end
// the reading where they stand, as with GNU tools; an option given twice
// counts as given last. Raises UsageError for anything else that is wrong,
// the first fault in command-line order first, and for a missing or second
// DIRECTORY after that.
ConverterOptions ReadConverterOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string ConverterHelp();
