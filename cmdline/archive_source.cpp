/*
 * Checks the file type before signature and name, so a directory named like a GOB stays a
 * directory.
 */
#include "cmdline/archive_source.h"

#include "formats/gob_archive.h"
#include "io/file.h"
#include "io/file_error.h"

bool IsArchiveSource(const std::string& source) {
    if (!IsRegularFile(source)) return false;
    try {
        return IsGobFile(source) || HasGobName(source);
    } catch (const FileError&) {
        return true;
    }
}
