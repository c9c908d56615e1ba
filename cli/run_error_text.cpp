/*
 * Builds the sentence for a run that an error or a signal ended, and returns it for the caller to
 * show.
 */
#include "cli/run_error_text.h"

#include "io/message_table.h"
#include "io/quoted_name.h"

std::string RunErrorText(const CException& error) {
    const std::string text = error.MessageText();
    // An error with an empty message still gets a text, so the user is not left without words.
    return text.empty() ? VORLIX_TEXT_INTERNAL_ERROR : text;
}

std::string RunErrorText(FileError& error) {
    const std::string text = FileErrorTextIn(error, error.fileInHand);
    return text.empty() ? VORLIX_TEXT_INTERNAL_ERROR : text;
}

std::string StoppedRunText(const std::string& signalName, std::size_t converted, std::size_t total) {
    std::string text = "stopped by " + signalName + ": " + std::to_string(converted) + " of " +
                       std::to_string(total) + " files converted";
    if (converted < total) text += ", the others not started";
    return text;
}

std::string StoppedGobRunText(const std::string& signalName, const std::string& gobPath, bool earlierGobKept) {
    std::string text = "stopped by " + signalName + ": no GOB was written";
    // The disk is not looked at here: the caller must have found out whether an earlier file lies
    // at gobPath.
    if (earlierGobKept) text += "; the earlier " + QuotedName(gobPath) + " is kept as it was";
    return text;
}
