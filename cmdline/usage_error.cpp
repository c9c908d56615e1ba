/*
 * Words usage errors; ReportError runs first, so pending standard output precedes both lines.
 */
#include "cmdline/usage_error.h"

#include "cmdline/program_basics.h"

#include <cstdio>

int ReportUsageError(const std::string& command, const UsageError& error) {
    ReportError(error.what());
    std::fprintf(stderr, "Try '%s --help' for more information.\n", command.c_str());
    return exitUsage;
}

// Empty text gives '', so an empty value still shows.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }
