/*
 * Reads the command line, then prints the catalogue of one archive after another and sums up the
 * outcome in the exit status. ReadCommandLine is given ReadListOptions, which fills the list of
 * archives, and returns a status when the command is to end there. Each archive is opened inside
 * its own ForFile step, so one that fails is reported and the next is still listed.
 */
#include "view/list_command.h"

#include "cmdline/option_help.h"
#include "cmdline/option_reader.h"
#include "cmdline/program_basics.h"
#include "cmdline/shared_options.h"
#include "cmdline/usage_error.h"
#include "formats/gob_archive.h"
#include "io/quoted_name.h"
#include "view/archive_catalogue.h"
#include "view/command_options.h"
#include "view/input_errors.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<OptionLine>& OptionTable() {
    static const std::vector<OptionLine> table = {helpOption};
    return table;
}

std::string ListHelp() {
    return std::string("Usage: ") + programName + " list [OPTION]... ARCHIVE...\n" +
           "List the entries of GOB archives of either game, a line each, as tar -tv\n"
           "does: the offset of its bytes, its size in bytes, its name and its kind (BM,\n"
           "MAT, PAL, CMP, GOB or unknown, told by its signature, else its size, else its\n"
           "extension). Of several archives, each list follows its name.\n"
           "\n" +
           OptionHelp(OptionTable()) +
           "\n"
           "Exit status: 0 when every archive was listed, 1 when some could not be (the\n"
           "others are still listed), 2 for a usage error.\n";
}

// Returns false when --help asks for the help.
bool ReadListOptions(const std::vector<std::string>& arguments, std::vector<std::string>& archives) {
    OptionReader reader(arguments, OptionTable());
    while (const std::optional<ReadOption> option = reader.Next()) {
        // Returns before the operands are checked, so asking for help without naming an archive is
        // no usage error.
        if (option->Is(helpOption)) return false;
    }
    archives = reader.Operands();
    if (archives.empty()) throw UsageError("missing archive operand");
    return true;
}

}  // namespace

int RunList(int argc, char** argv) {
    std::vector<std::string> archives;
    const auto read = [&](const std::vector<std::string>& arguments) { return ReadListOptions(arguments, archives); };
    if (const std::optional<int> status = ReadCommandLine("list", argc, argv, read, ListHelp)) return *status;

    bool allDone = true;
    for (std::size_t i = 0; i < archives.size(); ++i) {
        if (archives.size() > 1) std::printf("%s%s:\n", i > 0 ? "\n" : "", QuotedName(archives[i]).c_str());
        // ForFile stands left of && so that it runs whatever allDone holds; the other way round,
        // the first failure would skip the archives after it. If the second of three fails, the
        // third is still listed and allDone stays false.
        allDone = ForFile(archives[i], [&] { PrintCatalogue(CGobArchive(archives[i]), stdout); }) && allDone;
        std::fflush(stdout);
    }
    return allDone ? exitDone : exitFailed;
}
