// A GOB archive's catalogue and entries. Whatever the bytes, opening either
// succeeds or ends with the archive's own error (invalidFile, naming the
// archive); every entry of an archive that opens gives exactly its length in
// bytes, both through the archive and through a path into it, and is found
// again by its name.
#include "formats/gob_archive.h"
#include "formats/input_source.h"
#include "io/file.h"
#include "io/file_error.h"
#include "fuzz/fuzz_support.h"

#include <cstdint>
#include <memory>

namespace {

std::uint64_t CountBytes(File& file) {
    std::uint8_t buffer[4096];
    std::uint64_t total = 0;
    for (std::size_t got; (got = file.Read(buffer, sizeof buffer)) > 0;) total += got;
    return total;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// A name that a path can carry: no separator at either end, none doubled and
// no "." folder, all of which a path into an archive passes over as the file
// system does, so that "archive/name" names this entry.
bool PathCarries(const std::string& name) {
    if (name.empty() || IsSeparator(name.front()) || IsSeparator(name.back())) return false;
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !IsSeparator(name[i])) continue;
        if (i == segmentStart || name.compare(segmentStart, i - segmentStart, ".") == 0) return false;
        segmentStart = i + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteInput("in.gob", data, size);
    std::unique_ptr<CGobArchive> archive;
    try {
        archive = std::make_unique<CGobArchive>(path);
    } catch (const FileError& error) {
        if (error.kind != FileError::invalidFile || error.fileName != path) Fail("a GOB failed with another error");
        return 0;
    }
    for (const GobEntry& entry : archive->Entries()) {
        const std::unique_ptr<File> file = archive->OpenEntry(entry);
        if (CountBytes(*file) != entry.length) Fail("an entry gave another number of bytes than its length");
        const GobEntry* found = archive->Find(entry.name);
        if (found == nullptr || found > &entry) Fail("an entry was not found by its name");
        if (PathCarries(entry.name) && CountBytes(*OpenInput(path + "/" + entry.name)) != found->length)
            Fail("a path into the archive gave another entry's bytes");
    }
    return 0;
}
