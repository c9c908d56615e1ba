#include "io/temporary_file.h"

#include "io/file_error.h"

#include <atomic>
#include <utility>

namespace {

// Counts the temporaries of this process, so that each takes a name of its
// own at the first try; a name still taken (left by a process of the same
// number that was killed) is passed over.
std::atomic<unsigned> temporaryCount{0};

}  // namespace

TemporaryFile::TemporaryFile(std::string finalPath, Permissions permissions) : m_finalPath(std::move(finalPath)) {
    const std::string stem = m_finalPath + "." + std::to_string(ProcessNumber()) + ".";
    const std::string& model = permissions == Permissions::likeFinal ? m_finalPath : std::string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = stem + std::to_string(temporaryCount++) + ".tmp";
        try {
            m_file = CreateNewFile(candidate, model);
        } catch (const FileError& error) {
            throw FileError(error.kind, error.osError, m_finalPath);
        }
        if (m_file != nullptr) {
            m_path = candidate;
            return;
        }
    }
    throw FileError(FileError::accessDenied, -1, m_finalPath);
}

TemporaryFile::~TemporaryFile() {
    if (m_inPlace) return;
    m_file.reset();  // Windows removes no file that is still open
    RemoveFile(m_path);
}

void TemporaryFile::Close() {
    if (m_file == nullptr) return;
    const std::unique_ptr<File> file = std::move(m_file);
    file->Close();
}

void TemporaryFile::PutInPlace() {
    Close();
    RenameOver(m_path, m_finalPath);
    m_inPlace = true;
}
