/*
 * Sends one error line to standard error, flushing standard output first.
 */
#include "cmdline/program_basics.h"

#include <cstdio>

void ReportError(const std::string& text) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", programName, text.c_str());
}
