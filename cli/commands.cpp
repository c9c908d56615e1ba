#include "cli/commands.h"

#include "cli/check_command.h"
#include "view/info_command.h"
#include "view/png_command.h"
#include "view/sheet_command.h"

#include <algorithm>
#include <cstring>

namespace {

struct Command {
    const char* name;
    const char* operands;  // as the list in --help shows them
    const char* summary;
    int (*run)(int argc, char** argv);
};

const Command commands[] = {
    {"check", "SOURCE...", "Jedi Knight's limits, checked without writing", RunCheckCommand},
    {"png", "FILE...", "PNG pictures of BM and MAT files", RunPng},
    {"sheet", "DIRECTORY", "a contact sheet: each BM beside its MAT", RunSheet},
    {"info", "FILE...", "the header fields of BM, MAT, PAL and CMP files", RunInfo},
};

std::string Synopsis(const Command& command) { return std::string(command.name) + " " + command.operands; }

}  // namespace

int RunCommand(int argc, char** argv) {
    for (const Command& command : commands)
        if (argc > 1 && std::strcmp(argv[1], command.name) == 0) return command.run(argc, argv);
    return RunConverter(argc, argv);
}

std::string CommandList() {
    constexpr std::size_t gap = 4;  // between the widest synopsis and its summary
    std::size_t column = 0;
    for (const Command& command : commands) column = std::max(column, Synopsis(command).size() + gap);
    std::string list;
    for (const Command& command : commands) {
        std::string line = "  " + Synopsis(command);
        line.resize(2 + column, ' ');
        list += line + command.summary + "\n";
    }
    return list;
}
