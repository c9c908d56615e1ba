/*
 * Runs the info command over its files, one after another, and sums up the result in the exit
 * status. RunInfo first has ReadCommandLine call ReadInfoOptions, which fills options and files or
 * ends the command early. Each file is then printed through ForFile, which turns a reported
 * failure into false, so that one unreadable file does not stop the rest.
 */
#include "view/info_command.h"

#include "cmdline/option_help.h"
#include "cmdline/option_reader.h"
#include "cmdline/program_basics.h"
#include "cmdline/shared_options.h"
#include "cmdline/usage_error.h"
#include "view/file_info.h"
#include "view/command_options.h"
#include "view/input_errors.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

const OptionDefinition coloursDefinition = {'\0', "colours", nullptr, "also list every palette entry of PAL and CMP files"};

// Built on the first call, not at program start, so the copy of helpOption does not depend on the
// order in which source files initialise their globals.
const std::vector<OptionLine>& OptionTable() {
    static const std::vector<OptionLine> table = {coloursDefinition, helpOption};
    return table;
}

std::string InfoHelp() {
    return std::string("Usage: ") + programName + " info [OPTION]... FILE...\n" +
           "Print the header fields of BM, MAT, PAL and CMP files, one field a line, and\n"
           "those of GOB archives, followed by their entries as list prints them. The\n"
           "kind is told by the signature, else the extension. A FILE may lie inside a\n"
           "GOB archive: DARK.GOB/WALL.BM. A directory is refused.\n"
           "\n" +
           OptionHelp(OptionTable()) +
           "\n"
           "Exit status: 0 when every file was read, 1 when some file could not be (the\n"
           "others are still printed), 2 for a usage error.\n";
}

// Returns false when --help asks for the help.
bool ReadInfoOptions(const std::vector<std::string>& arguments, InfoOptions& options,
                     std::vector<std::string>& files) {
    OptionReader reader(arguments, OptionTable());
    while (const std::optional<ReadOption> option = reader.Next()) {
        // Returns before the operand check, so that info --help works without a file.
        if (option->Is(helpOption)) return false;
        if (option->Is(coloursDefinition)) options.listColours = true;
    }
    files = reader.Operands();
    if (files.empty()) throw UsageError("missing file operand");
    return true;
}

}  // namespace

int RunInfo(int argc, char** argv) {
    InfoOptions options;
    std::vector<std::string> files;
    const auto read = [&](const std::vector<std::string>& arguments) {
        return ReadInfoOptions(arguments, options, files);
    };
    if (const std::optional<int> status = ReadCommandLine("info", argc, argv, read, InfoHelp)) return *status;

    bool allDone = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0) std::printf("\n");
        // ForFile has to stand on the left: with allDone first, && would skip every file after a
        // failure.
        allDone = ForFile(files[i], [&] { PrintFileInfo(files[i], options, stdout); }) && allDone;
        // Sends out each file's lines before the next file is begun.
        std::fflush(stdout);
    }
    return allDone ? exitDone : exitFailed;
}
