// TemporaryFile: the one way a file is made that is to be renamed into place
// (or read back and dropped). It is created new and exclusively in the
// folder of its final file, so the rename stays within one file system,
// under the final name with this process's number and a counter added
// ("SHEET.png.PID.N.tmp"): no other run holds that name at the same time, and
// no file or link planted there is written through. It is removed when
// dropped, on every error path, unless it was put in place.
#pragma once

#include "io/file.h"

#include <memory>
#include <string>

class TemporaryFile {
public:
    // What the new file's permission bits are: the system's default for a
    // new file, or those of the file at the final path, which it replaces.
    enum class Permissions { fresh, likeFinal };

    // Creates the file. Raises FileError naming finalPath.
    explicit TemporaryFile(std::string finalPath, Permissions permissions = Permissions::fresh);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The file, open for reading and writing until Close.
    File& Output() { return *m_file; }
    const std::string& Path() const { return m_path; }

    // Closes the file. Raises FileError.
    void Close();

    // Closes the file if it is open and renames it over the final path.
    // Raises FileError naming the final path; the file is then removed.
    void PutInPlace();

private:
    std::string m_finalPath;
    std::string m_path;
    std::unique_ptr<File> m_file;
    bool m_inPlace = false;
};
