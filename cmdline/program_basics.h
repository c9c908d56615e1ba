// What every command of vorlix-cli shares: the program's name, its exit
// statuses, how errors and usage errors reach standard error, and the
// palette and colormap it reads unless told otherwise.
#pragma once

#include <string>

constexpr const char* programName = "vorlix-cli";

constexpr int exitDone = 0;
constexpr int exitFailed = 1;  // a run ended with an error, or some file could not be done
constexpr int exitUsage = 2;

// "vorlix-cli: text" on standard error, after whatever standard output still
// holds, so that the lines about a file come before its error.
void ReportError(const std::string& text);

// The files of the default names (core/conversion_settings.h) beside the program.
std::string DefaultPalettePath();
std::string DefaultColormapPath();
