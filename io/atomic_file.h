// AtomicFile: a file that replaces another whole or not at all, keeping what
// it was. It is written as a TemporaryFile beside the target, with the
// target's permission bits, and put in the target's place only by Commit, so
// that a failed writing leaves any earlier file of that name as it was, and
// leaves nothing else behind. A target that could not be written (a
// directory, a file this user may not write) is refused before any writing.
#pragma once

#include "io/file.h"
#include "io/temporary_file.h"

#include <string>

class AtomicFile {
public:
    // Creates the temporary file. Raises FileError naming targetPath.
    explicit AtomicFile(const std::string& targetPath);

    // The temporary file, open for writing.
    File& Output() { return m_temporary.Output(); }

    // Closes the temporary file and renames it over the target. Raises
    // FileError; the temporary file is then removed and the target untouched.
    void Commit() { m_temporary.PutInPlace(); }

private:
    TemporaryFile m_temporary;
};
