/*
 * Joins the default name onto each folder in turn and takes the first regular file; folders need
 * their trailing separator, since none is added.
 */
#include "cli/default_inputs.h"

#include "cmdline/console_platform.h"

std::optional<std::string> FindDefaultInput(const std::string& name, const std::string& directory) {
    for (const std::string& folder : {directory, ProgramFolder()}) {
        if (IsRegularFile(folder + name)) return folder + name;
    }
    return std::nullopt;
}

std::string DefaultInputMissing(const std::string& name, const std::string& directory,
                                const std::string& optionName) {
    return name + " is in neither " + directory + " nor " + ProgramFolder() + "; name one with " +
           optionName;
}
