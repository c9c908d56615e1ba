/*
 * Derives output file names from input paths by editing text alone, and raises an error for a name
 * that cannot be used. The functions that build names do not check them; that is left to
 * RequireUsableOutputName, which has to run before anything is written.
 */
#include "core/output_name.h"

#include "io/file.h"
#include "io/quoted_name.h"

#include <algorithm>

namespace {

bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::string MakeOutputName(const std::string& inputPath, const std::string& oldExtension,
                           const std::string& newExtension) {
    std::string output = inputPath;
    // The cap keeps the start position from wrapping below zero when the path is shorter than the
    // extension.
    const std::size_t blanked = std::min(oldExtension.size(), output.size());
    // The dot stays, as the extensions come without one: "WALL.BM" becomes "WALL.", then
    // "WALL.mat".
    output.replace(output.size() - blanked, blanked, blanked, ' ');
    while (!output.empty() && IsTrailingSpace(output.back())) output.pop_back();
    return output + newExtension;
}

std::string ColormapName(const std::string& palettePath) {
    const std::size_t slash = palettePath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? palettePath : palettePath.substr(slash + 1);
    // Searched after the folders are cut off, so a dot in "DARK.GOB/" cannot count.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return LowerCaseName(name) + ".cmp";
}

std::string MatName(const std::string& bmPath) { return MakeOutputName(bmPath, "bm", "mat"); }

OutputNameError::OutputNameError(const std::string& input, const std::string& outputName, const std::string& reason)
    : m_text(QuotedName(input) + " cannot be written as " + QuotedName(outputName) + ": " + reason + ".") {}

bool OutputNameError::GetErrorMessage(char* buffer, std::size_t size) const {
    return CopyMessageText(m_text, buffer, size);
}

void RequireUsableOutputName(const std::string& input, const std::string& outputName) {
    // An empty reason means the name is usable.
    const std::string reason = UnusableFileNameReason(outputName);
    if (!reason.empty()) throw OutputNameError(input, outputName, reason);
}

std::string LowerCaseName(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}
