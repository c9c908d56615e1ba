// The commands of vorlix-cli, chosen by the very first argument spelled
// exactly so:
//
//   vorlix-cli [OPTION]... DIRECTORY|ARCHIVE     the conversion (cli/main.cpp)
//   vorlix-cli check [OPTION]... SOURCE...       (cli/check_command.h)
//   vorlix-cli png [OPTION]... FILE...           (view/png_command.h)
//   vorlix-cli sheet [OPTION]... DIRECTORY|ARCHIVE  (view/sheet_command.h)
//   vorlix-cli info [OPTION]... FILE...          (view/info_command.h)
//
// Anything else is the conversion's command line as it always was: a
// directory called "png" is converted by naming it differently ("./png") or
// after an option ("vorlix-cli -m 4 png").
#pragma once

#include <string>

// The conversion, with argv[1] its first argument; returns the exit status.
// It stands in cli/main.cpp.
int RunConverter(int argc, char** argv);

// Runs the command that argv[1] names, or else the conversion, and returns
// its exit status. Each named command takes argv[1] as its own name.
int RunCommand(int argc, char** argv);

// The named commands as the converter's --help lists them, a line each:
// "  check SOURCE...    Jedi Knight's limits, checked without writing".
std::string CommandList();
