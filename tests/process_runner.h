// Runs a program the way a user's shell would, and collects what it leaves:
// its exit status, its standard output and its standard error, apart.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;           // -1 when the program did not exit on its own
    std::string standardOutput;  // the bytes as written, line ends untranslated
    std::string standardError;
};

// Starts program (a path, never searched for) with arguments, no shell in
// between, and waits for it. Its standard input is empty, and its standard
// output and error go to files of their own, so neither is a terminal. It runs
// in workingDirectory unless that is empty. Throws std::runtime_error when the
// program cannot be started.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory = std::string());

// One argument as it must stand on a Windows command line for the C runtime's
// parser to give it back unchanged: quoted when it holds blanks, tabs or
// quotes (or is empty), with backslashes doubled where they precede a quote.
std::string QuoteWindowsArgument(const std::string& argument);

// A program path as the build system spelled it, usable by this process. The
// cross build names its programs with the build machine's paths
// ("/.../vorlix-cli.exe"); under Wine such a path reaches the same file through
// Wine's own mapping of Unix paths. Other paths are returned unchanged.
std::string ProgramPathFromBuild(const std::string& path);
