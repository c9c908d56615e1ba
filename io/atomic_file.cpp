/*
 * Runs RequireReplaceable inside the member initialiser, so a refused target raises before the
 * temporary file is constructed.
 */
#include "io/atomic_file.h"

namespace {

const std::string& Replaceable(const std::string& targetPath) {
    RequireReplaceable(targetPath);
    return targetPath;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& targetPath)
    : m_temporary(Replaceable(targetPath), TemporaryFile::Permissions::likeFinal) {}
