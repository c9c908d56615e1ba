// The commands of vorlix-cli that look at files instead of converting them:
//
//   vorlix-cli png [OPTION]... FILE...
//   vorlix-cli sheet [OPTION]... DIRECTORY|ARCHIVE
//   vorlix-cli info [OPTION]... FILE...
//
// Each reads its command line as the converter does (view/command_options.h).
//
// A command is chosen only by the very first argument, spelled exactly so;
// anything else is the conversion's command line as it always was. A
// directory called "png", "sheet" or "info" is converted by naming it
// differently ("./png") or after an option ("vorlix-cli -m 4 png").
#pragma once

// Whether argument names one of these commands.
bool IsViewCommand(const char* argument);

// Runs the command named by argv[1] with the arguments after it. Exit
// status: 0 when everything was written or printed, 1 when some file could
// not be read or written (the others are still done), 2 for a usage error.
int RunViewCommand(int argc, char** argv);
