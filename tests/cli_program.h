// The vorlix-cli program under test, as the cli suites start it.
#pragma once

#include "tests/process_runner.h"

#include <string>
#include <vector>

// The C runtime writes text streams; on Windows a line ends in CR LF there.
#ifdef _WIN32
inline const std::string newline = "\r\n";
#else
inline const std::string newline = "\n";
#endif

// The path of the vorlix-cli the build made, usable from this process.
inline std::string CliPath() { return ProgramPathFromBuild(VORLIX_CLI_PATH); }

// The lines, each ended as the program ends its lines.
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + newline;
    return text;
}
