#include "io/output_files.h"

#include "io/file.h"
#include "io/quoted_name.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Whether two existing paths are one file (through links, or letter case
// where the file system ignores it); false when either does not exist.
bool SameFile(const std::string& a, const std::string& b) {
    FileIdentity first;
    FileIdentity second;
    return IdentityOf(a, first) && IdentityOf(b, second) && first == second;
}

}  // namespace

RenameRefused::RenameRefused(const FileError& cause, const std::string& temporary)
    : FileError(cause.kind, cause.osError, cause.fileName),
      m_text("could not rename " + temporary + " to " + cause.fileName + ": " +
             std::system_category().message(cause.osError)) {}

bool RenameRefused::GetErrorMessage(char* buffer, std::size_t size) const {
    return CopyMessageText(m_text, buffer, size);
}

std::size_t OutputFiles::Plan(const std::string& path, const std::string& source) {
    m_outputs.push_back(Output{path, MakeAbsolutePath(path), source, m_inputs.Replaced(path), nullptr});
    return m_outputs.size() - 1;
}

bool OutputFiles::ReplacesInput() const {
    for (const Output& output : m_outputs)
        if (!output.overInput.empty()) return true;
    return false;
}

std::vector<std::string> OutputFiles::Conflicts() const {
    std::vector<std::string> conflicts;
    for (std::size_t i = 0; i < m_outputs.size(); ++i) {
        const Output& output = m_outputs[i];
        bool found = false;
        for (std::size_t j = 0; j < i && !found; ++j) {
            const Output& earlier = m_outputs[j];
            if (earlier.absolute == output.absolute || SameFile(earlier.absolute, output.absolute)) {
                conflicts.push_back(earlier.source + " and " + output.source + " would both be written to " +
                                    QuotedName(output.path));
                found = true;
            }
        }
        if (!found && !output.overInput.empty()) {
            conflicts.push_back(output.source + " would be written to " + QuotedName(output.path) + ", which is " +
                                output.overInput);
            found = true;
        }
        std::error_code error;
        if (!found && fs::is_directory(fs::path(output.absolute), error))
            conflicts.push_back(output.source + " would be written to " + QuotedName(output.path) + ", which is a directory");
    }
    return conflicts;
}

void OutputFiles::Write(std::size_t output, const std::function<void(File&)>& write) {
    Output& planned = m_outputs[output];
    if (!planned.overInput.empty()) return;
    planned.temporary = std::make_unique<TemporaryFile>(planned.path);
    write(planned.temporary->Output());
    planned.temporary->Close();
}

void OutputFiles::PutInPlace(std::size_t output) {
    TemporaryFile& temporary = *m_outputs[output].temporary;
    try {
        temporary.PutInPlace();
    } catch (const FileError& error) {
        throw RenameRefused(error, temporary.Path());
    }
}
