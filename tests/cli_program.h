// The vorlix-cli program under test, as the cli suites start it.
#pragma once

#include "tests/process_runner.h"

#include <string>

// The C runtime writes text streams; on Windows a line ends in CR LF there.
#ifdef _WIN32
inline const std::string newline = "\r\n";
#else
inline const std::string newline = "\n";
#endif

// The path of the vorlix-cli the build made, usable from this process.
inline std::string CliPath() { return ProgramPathFromBuild(VORLIX_CLI_PATH); }
