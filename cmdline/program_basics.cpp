#include "cmdline/program_basics.h"

#include "cmdline/console_platform.h"
#include "core/conversion_settings.h"

#include <cstdio>

void ReportError(const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", programName, text.c_str());
}

std::string DefaultPalettePath() { return ProgramFolder() + defaultPaletteName; }

std::string DefaultColormapPath() { return ProgramFolder() + defaultColormapName; }
