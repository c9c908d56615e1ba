/*
 * Keeps one table of the program's commands and answers three questions from it: which function
 * runs, what the usage lines say, and how the named commands are listed. The entry with the empty
 * name stands for the conversion; it gives usage lines but is never matched against an argument or
 * listed.
 */
#include "cli/commands.h"

#include "cli/check_command.h"
#include "cli/colormap_command.h"
#include "cmdline/program_basics.h"
#include "view/info_command.h"
#include "view/list_command.h"
#include "view/png_command.h"
#include "view/sheet_command.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Command {
    const char* name;  // "" for the conversion, which takes no command word
    // Every form of its operands, a usage line each, naming each kind it takes.
    std::vector<const char*> operands;
    const char* summary;
    int (*run)(int argc, char** argv);
};

const std::vector<Command>& Commands() {
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid. The conversion stands first because UsageLines follows this order and its form is to
    // open the help.
    static const std::vector<Command> commands = {
        {"", {"DIRECTORY", "--output=DIR|FILE.gob ARCHIVE"}, "", RunConverter},
        {"check", {"DIRECTORY|ARCHIVE|BM|MAT|CMP..."}, "Jedi Knight's limits, checked without writing", RunCheckCommand},
        {"colormap", {"PAL FILE.cmp"}, "a Jedi Knight colormap of a Dark Forces palette", RunColormapCommand},
        {"png", {"BM|MAT..."}, "PNG pictures of BM and MAT files", RunPng},
        {"sheet", {"DIRECTORY|ARCHIVE"}, "a contact sheet: each BM beside its MAT", RunSheet},
        {"info", {"BM|MAT|PAL|CMP|ARCHIVE..."}, "the header fields of BM, MAT, PAL, CMP and GOB files", RunInfo},
        {"list", {"ARCHIVE..."}, "the entries of GOB archives, a line each", RunList},
    };
    return commands;
}

bool IsNamed(const Command& command) { return command.name[0] != '\0'; }

}  // namespace

int RunCommand(int argc, char** argv) {
    for (const Command& command : Commands())
        if (IsNamed(command) && argc > 1 && std::strcmp(argv[1], command.name) == 0) return command.run(argc, argv);
    return RunConverter(argc, argv);
}

std::string UsageLines() {
    std::string lines;
    for (const Command& command : Commands()) {
        for (const char* operands : command.operands) {
            // Both prefixes are seven characters wide, so the program names line up.
            lines += lines.empty() ? "Usage: " : "  or:  ";
            lines += std::string(programName) + (IsNamed(command) ? std::string(" ") + command.name : "") +
                     " [OPTION]... " + operands + "\n";
        }
    }
    return lines;
}

std::string CommandList() {
    constexpr std::size_t gap = 4;  // between the longest name and its summary
    std::size_t column = 0;
    // The longest name, colormap, has 8 letters, so column is 12 and each summary starts after 14
    // characters, the indent of 2 included.
    for (const Command& command : Commands()) column = std::max(column, std::strlen(command.name) + gap);
    std::string list;
    for (const Command& command : Commands()) {
        if (!IsNamed(command)) continue;
        std::string line = std::string("  ") + command.name;
        line.resize(2 + column, ' ');
        list += line + command.summary + "\n";
    }
    return list;
}
