/*
 * Finds a command by searching one table of names and handlers, which both functions share, so a
 * new command needs one new row.
 */
#include "view/view_commands.h"

#include "cmdline/program_basics.h"
#include "view/info_command.h"
#include "view/png_command.h"
#include "view/sheet_command.h"

#include <cstring>

namespace {

struct Command {
    const char* name;
    int (*run)(int, char**);
};

const Command commands[] = {{"png", RunPng}, {"sheet", RunSheet}, {"info", RunInfo}};

}  // namespace

bool IsViewCommand(const char* argument) {
    for (const Command& command : commands)
        if (std::strcmp(argument, command.name) == 0) return true;
    return false;
}

int RunViewCommand(int argc, char** argv) {
    for (const Command& command : commands)
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc, argv);
    return exitUsage;
}
