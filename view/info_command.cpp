#include "view/info_command.h"

#include "cmdline/program_basics.h"
#include "view/file_info.h"
#include "view/command_options.h"
#include "view/input_errors.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int RunInfo(int argc, char** argv) {
    CLI::App app{"Prints the header fields of BM, MAT, PAL and CMP files, one field a line.",
                 std::string(programName) + " info"};
    InfoOptions options;
    std::vector<std::string> files;
    app.add_flag("--colours", options.listColours, "also list every palette entry of PAL and CMP files");
    app.add_option("FILE", files, "the files")->required();
    if (const std::optional<int> status = ParseCommandArguments(app, argc, argv)) return *status;

    bool allDone = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0) std::printf("\n");
        allDone = ForFile(files[i], [&] { PrintFileInfo(files[i], options, stdout); }) && allDone;
        std::fflush(stdout);
    }
    return allDone ? exitDone : exitFailed;
}
