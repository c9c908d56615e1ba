#include "cmdline/program_basics.h"

#include "cmdline/console_platform.h"

#include <cstdio>

void ReportError(const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", programName, text.c_str());
}

int ReportUsageError(const CLI::App& app, const CLI::ParseError& error) {
    std::fprintf(stderr, "%s: %s\n", programName, error.what());
    std::fprintf(stderr, "Run '%s --help' for usage.\n", app.get_name().c_str());
    return exitUsage;
}

std::string DefaultPalettePath() { return ProgramFolder() + defaultPaletteName; }

std::string DefaultColormapPath() { return ProgramFolder() + defaultColormapName; }
