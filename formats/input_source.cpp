#include "formats/input_source.h"

#include "formats/gob_archive.h"
#include "io/file.h"
#include "io/file_error.h"

namespace {

// The entry that the rest of a path after its archive names, read as the
// file system reads a path: empty and "." segments name nothing, so
// "DARK.GOB/./SECBASE.PAL" and "DARK.GOB//SECBASE.PAL" are SECBASE.PAL.
std::string EntryName(const std::string& rest) {
    std::string name;
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = start;
        while (end < rest.size() && !IsPathSeparator(rest[end])) ++end;
        const std::string segment = rest.substr(start, end - start);
        if (!segment.empty() && segment != ".") name += (name.empty() ? "" : "/") + segment;
        start = end + 1;
    }
    return name;
}

// How long the leading part of path is that names an archive; 0 when none does.
std::size_t ArchiveLength(const std::string& path) {
    // A plain file first: one look, and every path that named a file before
    // archives were known still opens as it did.
    if (IsRegularFile(path)) return 0;
    // No folder can lie below a file, so the first leading part that is a
    // file is the only one that can be an archive.
    for (std::size_t end = 1; end < path.size(); ++end) {
        if (!IsPathSeparator(path[end]) || IsPathSeparator(path[end - 1])) continue;
        const std::string prefix = path.substr(0, end);
        if (!IsRegularFile(prefix)) continue;
        return IsGobFile(prefix) || HasGobName(prefix) ? end : 0;
    }
    return 0;
}

}  // namespace

std::unique_ptr<InputFile> OpenInput(const std::string& path) {
    const std::size_t archiveLength = ArchiveLength(path);
    if (archiveLength == 0) return std::make_unique<InputFile>(path);
    const CGobArchive archive(path.substr(0, archiveLength));
    const GobEntry* entry = archive.Find(EntryName(path.substr(archiveLength + 1)));
    if (entry == nullptr) throw FileError(FileError::fileNotFound, -1, path);
    return std::make_unique<InputFile>(archive.OpenEntry(*entry), path);
}

std::string ArchiveOfInput(const std::string& path) { return path.substr(0, ArchiveLength(path)); }

void GuardInput(OutputGuard& guard, const std::string& path) {
    guard.AddInput(path);
    try {
        const std::string archive = ArchiveOfInput(path);
        if (!archive.empty()) guard.AddInput(path, archive);
    } catch (const FileError&) {
    }
}

void RefuseOutputOverInputs(const std::string& output, const std::vector<std::string>& inputs) {
    OutputGuard guard;
    for (const std::string& input : inputs) GuardInput(guard, input);
    guard.Refuse(output);
}
