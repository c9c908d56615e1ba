// The commands of vorlix-cli, chosen by the very first argument spelled
// exactly so: check (cli/check_command.h), colormap (cli/colormap_command.h),
// png, sheet, info and list (view/); their
// operands are in the table of cli/commands.cpp, which the converter's --help
// shows. Anything else is the conversion's command line as it always was
// (cli/main.cpp): a directory called "png" is converted by naming it
// differently ("./png") or after an option ("vorlix-cli -m 4 png").
#pragma once

#include <string>

// The conversion, with argv[1] its first argument; returns the exit status.
// It stands in cli/main.cpp.
int RunConverter(int argc, char** argv);

// Runs the command that argv[1] names, or else the conversion, and returns
// its exit status. Each named command takes argv[1] as its own name.
int RunCommand(int argc, char** argv);

// The usage lines of the converter's --help, one for every form of every
// command's operands: "Usage: vorlix-cli [OPTION]... DIRECTORY", then
// "  or:  vorlix-cli sheet [OPTION]... DIRECTORY|ARCHIVE" and the others.
std::string UsageLines();

// The named commands as the converter's --help lists them, a line each:
// "  check    Jedi Knight's limits, checked without writing".
std::string CommandList();
