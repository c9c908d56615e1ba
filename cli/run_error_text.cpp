/*
 * Works out what to say about a run that ended early. FileOfStatus recovers a file path from a
 * status text, and RunErrorText can put such a path before an error that names no file. The path
 * is found by matching the exact wording of the status, so a status reworded elsewhere gives ""
 * here without any error.
 */
#include "cli/run_error_text.h"

#include "io/file_error.h"
#include "io/message_table.h"

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string FileOfStatus(const std::string& status, const std::string& palettePath) {
    if (status == "Creating view palette...") return palettePath;
    // The longer prefixes first: "Loading " begins them all. A BM file's
    // path is absolute, so it never begins with "Colormap ".
    for (const char* prefix : {"Loading Colormap ", "Loading Dark Forces Palette ", "Loading ", "Writing "}) {
        if (StartsWith(status, prefix) && EndsWith(status, "...")) {
            // For "Loading /data/WALL.BM..." start is 8 and the size 24, so 24 - 8 - 3 = 13
            // characters remain: "/data/WALL.BM".
            const std::size_t start = std::string(prefix).size();
            return status.substr(start, status.size() - start - 3);
        }
    }
    return std::string();
}

std::string RunErrorText(const CException& error, const std::string& fileInHand) {
    std::string text = error.MessageText();
    if (text.empty()) text = VORLIX_TEXT_INTERNAL_ERROR;
    const auto* fileError = dynamic_cast<const FileError*>(&error);
    // The cast gives null for errors of other kinds, which keep their text unchanged.
    if (fileError != nullptr && fileError->fileName.empty() && !fileInHand.empty()) return fileInHand + ": " + text;
    return text;
}

std::string StoppedRunText(const std::string& signalName, std::size_t converted, std::size_t total) {
    std::string text = "stopped by " + signalName + ": " + std::to_string(converted) + " of " +
                       std::to_string(total) + " files converted";
    if (converted < total) text += ", the others not started";
    return text;
}
