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
    std::error_code error;
    const bool same = fs::equivalent(fs::path(a), fs::path(b), error);
    return !error && same;
}

}  // namespace

RenameRefused::RenameRefused(const FileError& cause, const std::string& temporary)
    : FileError(cause.kind, cause.osError, cause.fileName),
      m_text("could not rename " + temporary + " to " + cause.fileName + ": " +
             std::system_category().message(cause.osError)) {}

OutputFiles::~OutputFiles() {
    for (const Output& output : m_outputs)
        if (!output.temporary.empty()) RemoveFile(output.temporary);
}

bool RenameRefused::GetErrorMessage(char* buffer, std::size_t size) const {
    return CopyMessageText(m_text, buffer, size);
}

void OutputFiles::AddInput(const std::string& path) { m_inputs.push_back(MakeAbsolutePath(path)); }

std::size_t OutputFiles::Plan(const std::string& path, const std::string& source) {
    m_outputs.push_back(Output{path, MakeAbsolutePath(path), source, std::string()});
    return m_outputs.size() - 1;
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
        for (std::size_t k = 0; k < m_inputs.size() && !found; ++k) {
            if (m_inputs[k] == output.absolute || SameFile(m_inputs[k], output.absolute)) {
                conflicts.push_back(output.source + " would be written to " + QuotedName(output.path) +
                                    ", which is one of the inputs");
                found = true;
            }
        }
        std::error_code error;
        if (!found && fs::is_directory(fs::path(output.absolute), error))
            conflicts.push_back(output.source + " would be written to " + QuotedName(output.path) + ", which is a directory");
    }
    return conflicts;
}

void OutputFiles::Write(std::size_t output, const std::function<void(File&)>& write) {
    Output& planned = m_outputs[output];
    // Beside its place, so that the rename stays within one file system.
    planned.temporary = planned.path + "." + std::to_string(output) + ".part";
    const std::unique_ptr<File> file = OpenForWriting(planned.temporary);
    write(*file);
    file->Close();
}

void OutputFiles::PutInPlace(std::size_t output) {
    Output& planned = m_outputs[output];
    try {
        RenameOver(planned.temporary, planned.path);
    } catch (const FileError& error) {
        throw RenameRefused(error, planned.temporary);
    }
    planned.temporary.clear();
}
