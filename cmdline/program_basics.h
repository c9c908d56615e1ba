// What every command of vorlix-cli shares: the program's name, its exit
// statuses and how errors and usage errors reach standard error.
#pragma once

#include <string>

constexpr const char* programName = "vorlix-cli";

constexpr int exitDone = 0;
constexpr int exitFailed = 1;  // a run ended with an error, or some file could not be done
constexpr int exitUsage = 2;

// "vorlix-cli: text" on standard error, after whatever standard output still
// holds, so that the lines about a file come before its error.
void ReportError(const std::string& text);
