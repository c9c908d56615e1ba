/*
 * Prints an archive's entries as an aligned table, on its own or after a block of header lines.
 * PrintArchiveInfo opens the archive from a path and ends in PrintCatalogue, which takes one
 * already open. The kind column needs each entry opened and its first bytes read, so an entry that
 * cannot be read stops the listing after the lines already printed.
 */
#include "view/archive_catalogue.h"

#include "formats/file_kind.h"
#include "formats/gob_archive.h"
#include "io/file.h"
#include "io/quoted_name.h"

#include <algorithm>
#include <cinttypes>
#include <memory>
#include <vector>

namespace {

std::string TypedName(const std::string& stored) {
    std::string name = stored;
    std::replace(name.begin(), name.end(), '\\', '/');
    return QuotedName(name);
}

// By the entry's first bytes, its length and its name.
FileKind KindOfEntry(const CGobArchive& archive, const GobEntry& entry) {
    const std::unique_ptr<File> file = archive.OpenEntry(entry);
    std::uint8_t head[4];
    std::size_t length = 0;
    // One Read may give fewer bytes than asked for, so it is repeated until head is full or a 0
    // ends it; a 3-byte entry leaves length at 3.
    while (length < sizeof head) {
        const std::size_t got = file->Read(head + length, sizeof head - length);
        if (got == 0) break;
        length += got;
    }
    return SniffKind(head, length, entry.length, entry.name).Kind();
}

}  // namespace

void PrintCatalogue(const CGobArchive& archive, std::FILE* out) {
    std::vector<std::string> names;
    // The padding depends on the longest name, so all names are gathered before the first line is
    // printed.
    std::size_t width = 0;
    for (const GobEntry& entry : archive.Entries()) {
        names.push_back(TypedName(entry.name));
        width = std::max(width, names.back().size());
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const GobEntry& entry = archive.Entries()[i];
        std::fprintf(out, "%10" PRIu32 " %10" PRIu32 "  %-*s  %s\n", entry.offset, entry.length,
                     static_cast<int>(width), names[i].c_str(), KindName(KindOfEntry(archive, entry)));
    }
}

void PrintArchiveInfo(const std::string& path, std::FILE* out) {
    // Opened before the first line goes out, so an archive that fails to open prints nothing.
    const CGobArchive archive(path);
    const bool jediKnight = archive.Kind() == GobKind::jediKnight;
    std::fprintf(out, "file: %s\n", path.c_str());
    std::fprintf(out, "size: %" PRIu64 " bytes\n", archive.Size());
    std::fprintf(out, "kind: GOB (by its signature)\n");
    std::fprintf(out, "game: %s\n", jediKnight ? "Jedi Knight (\"GOB \")" : "Dark Forces (\"GOB\" 0x0A)");
    if (jediKnight) std::fprintf(out, "version: 20\n");
    std::fprintf(out, "catalogue offset: %" PRIu32 "\n", archive.CatalogueOffset());
    std::fprintf(out, "entry count: %zu\n", archive.Entries().size());
    std::fprintf(out, "entries:\n");
    PrintCatalogue(archive, out);
}
