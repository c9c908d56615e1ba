// AtomicFile: a file that appears under its name whole or not at all. It is
// written under a temporary name beside the target and put in the target's
// place only by Commit, so that a failed writing leaves any earlier file of
// that name as it was, and leaves nothing else behind.
#pragma once

#include "io/file.h"

#include <memory>
#include <string>

class AtomicFile {
public:
    // Creates the temporary file. Raises FileError naming targetPath.
    explicit AtomicFile(std::string targetPath);
    // Removes the temporary file unless Commit has put it in place.
    ~AtomicFile();

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The temporary file, open for writing.
    File& Output() { return *m_file; }

    // Closes the temporary file and renames it over the target. Raises
    // FileError; the temporary file is then removed and the target untouched.
    void Commit();

private:
    std::string m_targetPath;
    std::string m_temporaryPath;
    std::unique_ptr<File> m_file;
    bool m_committed = false;
};
