#include "cmdline/default_inputs.h"

#include "cmdline/console_platform.h"
#include "formats/input_source.h"
#include "io/exception.h"
#include "io/file.h"
#include "io/quoted_name.h"

namespace {

// The part of path up to and with its last separator; "" when it has none.
std::string FolderPart(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !IsPathSeparator(path[end - 1])) --end;
    return path.substr(0, end);
}

// PREFIX/share/vorlix/ for a program in PREFIX/bin/.
std::string InstalledDataFolder() {
    const std::string program = ProgramFolder();
    const std::string above = FolderPart(program.substr(0, program.size() - 1));
    return WithTrailingSeparator((above.empty() ? program + ".." + program.back() : above) + "share") + "vorlix" +
           program.back();
}

// The archive an input lies in, "" for a plain file or one whose archive
// cannot be opened (its own reading says why).
std::string ArchiveHolding(const std::string& input) {
    try {
        return ArchiveOfInput(input);
    } catch (const CException&) {
        return std::string();
    }
}

}  // namespace

std::string FolderOfInput(const std::string& input) {
    const std::string absolute = MakeAbsolutePath(input);
    if (IsDirectory(absolute)) return WithTrailingSeparator(absolute);
    const std::string archive = ArchiveHolding(absolute);
    return FolderPart(archive.empty() ? absolute : archive);
}

std::vector<std::string> DefaultInputFolders(const std::string& inputFolder) {
    return {inputFolder, ProgramFolder(), InstalledDataFolder()};
}

std::optional<std::string> FindDefaultInput(const std::string& name, const std::string& inputFolder) {
    for (const std::string& folder : DefaultInputFolders(inputFolder)) {
        if (IsRegularFile(folder + name)) return folder + name;
    }
    return std::nullopt;
}

std::string DefaultInputMissing(const std::string& name, const std::string& inputFolder,
                                const std::string& optionName) {
    const std::vector<std::string> folders = DefaultInputFolders(inputFolder);
    std::string places;
    for (std::size_t i = 0; i < folders.size(); ++i)
        places += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") + QuotedName(folders[i]);
    return name + " was not found in " + places + "; give " + optionName + " FILE";
}
