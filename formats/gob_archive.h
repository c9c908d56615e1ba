// GOB archives: the files in which both games keep their data. Dark Forces
// keeps its textures in TEXTURES.GOB and its palettes in DARK.GOB; Jedi Knight
// takes a level's materials from a GOB of its own, and keeps its colormaps
// in one (Res2.gob).
//
// Dark Forces GOB, little-endian:
//    0   4  "GOB" 0x0A
//    4   4  catalogue offset, uint32
//  catalogue:
//    0   4  entry count, uint32
//    4  21  per entry: uint32 offset of its bytes, uint32 length,
//           13-byte name, NUL-terminated and NUL-padded
//
// Jedi Knight GOB, little-endian:
//    0   4  "GOB "
//    4   4  uint32 0x14
//    8   4  catalogue offset, uint32 (the games' own files: 12)
//  catalogue:
//    0   4  entry count, uint32
//    4 136  per entry: uint32 offset, uint32 length, 128-byte name,
//           NUL-terminated and NUL-padded; folders separated by '\'
//
// The entries' bytes lie anywhere outside the header and the catalogue.
// Names match without regard to letter case, as the games match them.
#pragma once

#include "io/file_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BufferedWriter;
class File;

// A file that is not a GOB archive, or whose catalogue cannot be right:
// FileError of kind invalidFile, osError -1, the archive's path, and a
// message that says what is wrong and with which entry.
class GobFormatError : public FileError {
public:
    // "<path> is not a readable GOB archive: <reason>."
    GobFormatError(std::string path, std::string reason);

    // "<path> cannot be written as a GOB archive: <reason>."
    static GobFormatError ForWriting(std::string path, std::string reason);

    bool GetErrorMessage(char* buffer, std::size_t size) const override;

    std::string reason;

private:
    GobFormatError(std::string path, std::string reason, const char* what);

    const char* m_what;
};

enum class GobKind { darkForces, jediKnight };

struct GobEntry {
    std::string name;  // as stored, folders separated by '\'
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

class CGobArchive {
public:
    // Opens the archive at path and reads its catalogue. Raises the FileError
    // of the failed open, and GobFormatError for a file that is not a GOB or
    // whose catalogue is damaged: a count the file cannot hold, an entry
    // that reaches outside the file or into the catalogue, a name without its
    // terminating NUL. Memory grows with the catalogue the file really holds.
    explicit CGobArchive(const std::string& path);

    // The archive in file, already open, shown under path. Raises as above.
    CGobArchive(std::shared_ptr<File> file, std::string path);

    GobKind Kind() const { return m_kind; }
    const std::string& Path() const { return m_path; }
    // The header's catalogue offset, and the archive's size in bytes.
    std::uint32_t CatalogueOffset() const { return m_catalogueOffset; }
    std::uint64_t Size() const { return m_size; }
    // In catalogue order.
    const std::vector<GobEntry>& Entries() const { return m_entries; }

    // The first entry whose name is name without regard to letter case, '/'
    // standing for '\'; null when there is none.
    const GobEntry* Find(const std::string& name) const;

    // The bytes of entry as a file of their own, named "<archive>/<entry>".
    // One entry is read at a time. Raises FileError when the archive's
    // position cannot be moved.
    std::unique_ptr<File> OpenEntry(const GobEntry& entry) const;

private:
    void ReadCatalogue();

    std::shared_ptr<File> m_file;
    std::string m_path;
    GobKind m_kind = GobKind::darkForces;
    std::uint32_t m_catalogueOffset = 0;
    std::uint64_t m_size = 0;
    std::vector<GobEntry> m_entries;
};

// How a GOB archive is known: either game's signature at its start, or
// its extension (HasGobName).
constexpr const char* gobExtension = "gob";

// Whether the first bytes of a file are a GOB signature of either game.
bool IsGobSignature(const std::uint8_t* first, std::size_t length);

// Whether the file at path begins with a GOB signature (of either game).
// Raises the FileError of a failed open.
bool IsGobFile(const std::string& path);

// Whether path's name ends in ".gob", in any letter case: a file so named is
// meant as an archive, and when it is none the archive reader says why.
bool HasGobName(const std::string& path);

// Whether a command's source is a GOB archive rather than a directory: a
// regular file that begins with a GOB signature or is named as one
// (HasGobName). A file that cannot be read, or so named but no archive
// (empty, say), is taken for one, so that the listing of its entries says
// why it cannot be read.
bool IsArchiveSource(const std::string& source);

// "<archive>/<entry>" with the entry's folders separated by '/': how paths
// into archives are shown and typed.
std::string ArchiveEntryPath(const std::string& archivePath, const std::string& entryName);

// Writes a Jedi Knight GOB whose entry names are known before the first byte:
// the header, the catalogue at offset 12, then each entry's bytes in
// catalogue order. The offsets and lengths are filled in by Finish. The GOB is
// built under a temporary name beside path and takes path's place only when
// Finish succeeds; until then an earlier file at path stays as it was.
class CGobWriter {
public:
    // Raises GobFormatError for a name of more than 127 characters, FileError
    // when the temporary file cannot be made or written.
    CGobWriter(const std::string& path, std::vector<std::string> names);
    ~CGobWriter();

    CGobWriter(const CGobWriter&) = delete;
    CGobWriter& operator=(const CGobWriter&) = delete;

    // The writer for the next entry's bytes, in the order of the names.
    BufferedWriter& BeginEntry();
    void EndEntry();
    // Leaves the next name out: the catalogue holds one entry fewer.
    void SkipEntry();

    // Writes the catalogue and puts the GOB in place. Every entry must have
    // been written. Raises FileError.
    void Finish();

private:
    class Output;
    std::unique_ptr<Output> m_output;
};
