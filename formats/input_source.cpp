#include "formats/input_source.h"

#include "formats/gob_archive.h"
#include "io/file.h"
#include "io/file_error.h"

std::unique_ptr<File> OpenInput(const std::string& path) {
    // A plain file first: one look, and every path that named a file before
    // archives were known still opens as it did.
    if (!IsRegularFile(path)) {
        // No folder can lie below a file, so the first leading part that is a
        // file is the only one that can be an archive.
        for (std::size_t end = 1; end < path.size(); ++end) {
            if (!IsPathSeparator(path[end]) || IsPathSeparator(path[end - 1])) continue;
            const std::string prefix = path.substr(0, end);
            if (!IsRegularFile(prefix)) continue;
            if (!IsGobFile(prefix)) break;
            const CGobArchive archive(prefix);
            const GobEntry* entry = archive.Find(path.substr(end + 1));
            if (entry == nullptr) throw FileError(FileError::fileNotFound, -1, path);
            return archive.OpenEntry(*entry);
        }
    }
    return OpenForReading(path);
}
