/*
 * Ties the temporary file's fate to m_committed, which the destructor checks.
 */
#include "io/atomic_file.h"

#include <utility>

AtomicFile::AtomicFile(std::string targetPath) : m_targetPath(std::move(targetPath)) {
    m_file = CreateTemporaryFile(m_targetPath, m_temporaryPath);
}

AtomicFile::~AtomicFile() {
    if (m_committed) return;
    m_file.reset();  // Windows removes no file that is still open
    RemoveFile(m_temporaryPath);
}

void AtomicFile::Commit() {
    m_file->Close();
    RenameOver(m_temporaryPath, m_targetPath);
    // Set last, so that a throw above leaves the removal to the destructor.
    m_committed = true;
}
