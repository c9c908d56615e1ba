/*
 * Reads the catalogue of either kind of GOB archive and writes Jedi Knight ones. Reading happens
 * once, in the constructor: the signature picks a layout, each entry is checked against the file's
 * size, and opened entries are slices of the one shared file. Writing reserves room for the
 * catalogue, passes the entries' bytes through one writer that also tells their offsets, and goes
 * back in Finish to fill the catalogue in. Each name takes BeginEntry and EndEntry, or SkipEntry,
 * in the order given, before Finish.
 */
#include "formats/gob_archive.h"

#include "io/atomic_file.h"
#include "io/buffered_reader.h"
#include "io/buffered_writer.h"
#include "io/file.h"
#include "io/file_slice.h"
#include "io/input_file.h"

#include <cstring>
#include <stdexcept>
#include <utility>

// The text in what is kept as a bare pointer, so it must outlive the exception; both callers pass
// string literals. The reason comes without a full stop, as GetErrorMessage adds one.
GobFormatError::GobFormatError(std::string path, std::string reason_, const char* what)
    : FileError(FileError::invalidFile, -1, std::move(path)), reason(std::move(reason_)), m_what(what) {}

GobFormatError::GobFormatError(std::string path, std::string reason_)
    : GobFormatError(std::move(path), std::move(reason_), " is not a readable GOB archive: ") {}

GobFormatError GobFormatError::ForWriting(std::string path, std::string reason) {
    return GobFormatError(std::move(path), std::move(reason), " cannot be written as a GOB archive: ");
}

bool GobFormatError::GetErrorMessage(char* buffer, std::size_t size) const {
    return CopyMessageText(fileName + m_what + reason + ".", buffer, size);
}

namespace {

constexpr std::uint8_t darkForcesSignature[4] = {'G', 'O', 'B', 0x0A};
constexpr std::uint8_t jediKnightSignature[4] = {'G', 'O', 'B', ' '};
constexpr std::uint32_t jediKnightVersion = 0x14;

// The sizes that differ between the two kinds.
struct Layout {
    std::uint64_t headerSize;
    std::uint64_t nameSize;
    std::uint64_t EntrySize() const { return 8 + nameSize; }
};
constexpr Layout darkForcesLayout{8, 13};
constexpr Layout jediKnightLayout{12, 128};

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char FoldName(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c == '/' ? '\\' : c;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldName(a[i]) != FoldName(b[i])) return false;
    return true;
}

std::string Describe(std::size_t index, const std::string& name) {
    return "entry " + std::to_string(index) + " (" + name + ")";
}

}  // namespace

CGobArchive::CGobArchive(const std::string& path) : CGobArchive(std::shared_ptr<File>(OpenForReading(path)), path) {}

CGobArchive::CGobArchive(std::shared_ptr<File> file, std::string path) : m_file(std::move(file)), m_path(std::move(path)) {
    ReadCatalogue();
}

void CGobArchive::ReadCatalogue() {
    // Throws, so the code after a failed check may rely on what was checked.
    const auto fail = [this](const std::string& reason) { throw GobFormatError(m_path, reason); };
    // Every check below is against the file's size: a catalogue that claims
    // more than the file holds is refused before anything is allocated for it.
    // A file that cannot tell its size (an empty one tells none, and a pipe
    // cannot move to its catalogue) holds no archive that can be read.
    const std::uint64_t told = m_file->RemainingBytes();
    const std::uint64_t size = told == File::unknownSize ? 0 : told;
    if (size < darkForcesLayout.headerSize) fail("it is too short for a GOB header");

    BufferedReader header(*m_file);
    std::uint8_t signature[4];
    header.ReadBytes(signature, sizeof signature);
    Layout layout = darkForcesLayout;
    if (std::memcmp(signature, darkForcesSignature, 4) == 0) {
        m_kind = GobKind::darkForces;
    } else if (std::memcmp(signature, jediKnightSignature, 4) == 0) {
        m_kind = GobKind::jediKnight;
        layout = jediKnightLayout;
        if (size < layout.headerSize) fail("it is too short for a GOB header");
        const std::uint32_t version = header.ReadUInt32();
        if (version != jediKnightVersion) fail("its version is " + std::to_string(version) + ", not 20");
    } else {
        fail("it does not begin with \"GOB\"");
    }
    const std::uint64_t catalogueOffset = header.ReadUInt32();
    // The 4 bytes are the entry count, which must itself lie inside the file; this also keeps the
    // subtraction below from wrapping. In 64 bits the sum cannot overflow, even for the largest
    // offset.
    if (catalogueOffset < layout.headerSize || catalogueOffset + 4 > size)
        fail("its catalogue offset " + std::to_string(catalogueOffset) + " lies outside the file of " +
             std::to_string(size) + " bytes");

    m_catalogueOffset = static_cast<std::uint32_t>(catalogueOffset);
    m_size = size;
    m_file->SeekTo(catalogueOffset);
    BufferedReader catalogue(*m_file);
    const std::uint64_t count = catalogue.ReadUInt32();
    // Dividing the room left gives the most entries that fit. In a Dark Forces file of 100 bytes
    // with its catalogue at 50, (100 - 50 - 4) / 21 allows 2 entries, and the catalogue then ends
    // at 50 + 4 + 42 = 96.
    if (count > (size - catalogueOffset - 4) / layout.EntrySize())
        fail("its catalogue counts " + std::to_string(count) + " entries, more than the file can hold");
    const std::uint64_t catalogueEnd = catalogueOffset + 4 + count * layout.EntrySize();

    m_entries.reserve(static_cast<std::size_t>(count));
    char name[128];
    for (std::size_t i = 0; i < count; ++i) {
        GobEntry entry;
        entry.offset = catalogue.ReadUInt32();
        entry.length = catalogue.ReadUInt32();
        catalogue.ReadBytes(reinterpret_cast<std::uint8_t*>(name), static_cast<std::size_t>(layout.nameSize));
        // The search stays within the name field, as a damaged name may have no NUL. Whatever
        // follows the first NUL is dropped.
        const void* end = std::memchr(name, '\0', static_cast<std::size_t>(layout.nameSize));
        if (end == nullptr) fail("entry " + std::to_string(i) + " has a name without its terminating NUL");
        entry.name.assign(name, static_cast<std::size_t>(static_cast<const char*>(end) - name));

        // Widened to 64 bits before adding, so that a large offset and length cannot wrap round to
        // a small end.
        const std::uint64_t first = entry.offset, last = first + entry.length;
        if (last > size)
            fail(Describe(i, entry.name) + " reaches outside the file: " + std::to_string(entry.length) +
                 " bytes from offset " + std::to_string(first) + " in a file of " + std::to_string(size));
        // Both ranges exclude their end, so touching is allowed: with a catalogue from 50 to 96,
        // an entry may end at 50 or start at 96. An empty entry has no bytes to overlap and may
        // carry an offset inside the catalogue.
        if (entry.length > 0 && first < catalogueEnd && last > catalogueOffset)
            fail(Describe(i, entry.name) + " overlaps the catalogue");
        m_entries.push_back(std::move(entry));
    }
}

const GobEntry* CGobArchive::Find(const std::string& name) const {
    for (const GobEntry& entry : m_entries)
        if (SameName(entry.name, name)) return &entry;
    return nullptr;
}

// The bounds are not checked again here, so entry should come from this archive's own catalogue.
// The slice shares the open file, which lets it be read after the archive object is gone, as
// OpenInput does.
std::unique_ptr<File> CGobArchive::OpenEntry(const GobEntry& entry) const {
    return std::make_unique<FileSlice>(m_file, entry.offset, entry.length, ArchiveEntryPath(m_path, entry.name));
}

bool IsGobFile(const std::string& path) {
    InputFile file(path);
    std::size_t length = 0;
    const std::uint8_t* first = file.Signature(length);
    const bool gob = IsGobSignature(first, length);
    file.Close();
    return gob;
}

bool IsArchiveSource(const std::string& source) {
    if (!IsRegularFile(source)) return false;
    try {
        return IsGobFile(source) || HasGobName(source);
    } catch (const FileError&) {
        return true;
    }
}

bool IsGobSignature(const std::uint8_t* first, std::size_t length) {
    return length >= 4 &&
           (std::memcmp(first, darkForcesSignature, 4) == 0 || std::memcmp(first, jediKnightSignature, 4) == 0);
}

bool HasGobName(const std::string& path) { return HasExtension(path, gobExtension); }

std::string ArchiveEntryPath(const std::string& archivePath, const std::string& entryName) {
    std::string path = archivePath + "/" + entryName;
    // Starts behind the archive's own path, whose backslashes stay: "C:\a\X.GOB" with "misc\b.pal"
    // gives "C:\a\X.GOB/misc/b.pal".
    for (std::size_t i = archivePath.size(); i < path.size(); ++i)
        if (path[i] == '\\') path[i] = '/';
    return path;
}

// --- writing -------------------------------------------------------------------

class CGobWriter::Output {
public:
    Output(const std::string& path, std::vector<std::string> names)
        : m_path(path), m_names(std::move(names)), m_file(path), m_writer(m_file.Output()) {
        for (const char letter : jediKnightSignature) m_writer.WriteByte(letter);
        m_writer.WriteUInt32(jediKnightVersion);
        m_writer.WriteUInt32(static_cast<std::uint32_t>(jediKnightLayout.headerSize));
        // A provisional count that Finish overwrites. With 3 names the reserved catalogue ends at
        // 16 + 3 x 136 = 424, which is where the first entry's bytes begin.
        m_writer.WriteUInt32(static_cast<std::uint32_t>(m_names.size()));
        // Room for the catalogue, written at Finish when every length is known.
        for (std::size_t i = 0; i < m_names.size() * jediKnightLayout.EntrySize(); ++i) m_writer.WriteByte(0);
    }

    // Does not move on to the next name; EndEntry or SkipEntry does that. The writer started at
    // the file's beginning, so its byte count serves as the entry's offset.
    BufferedWriter& BeginEntry() {
        if (NextName() >= m_names.size()) throw std::logic_error("more GOB entries than names");
        m_entryStart = m_writer.BytesWritten();
        return m_writer;
    }

    void EndEntry() {
        const std::uint64_t length = m_writer.BytesWritten() - m_entryStart;
        // Testing the end of the entry covers both casts below, since neither its start nor its
        // length can exceed its end.
        if (m_writer.BytesWritten() > UINT32_MAX) throw GobFormatError::ForWriting(m_path, "it would grow beyond 4 GiB");
        m_placed.push_back({m_names[NextName()], static_cast<std::uint32_t>(m_entryStart),
                            static_cast<std::uint32_t>(length)});
    }

    // The reserved room does not shrink: with 3 names and one skipped, the catalogue ends at 288
    // and zeros fill the file up to 424, so offsets already noted stay right.
    void SkipEntry() {
        if (NextName() >= m_names.size()) throw std::logic_error("more GOB entries than names");
        ++m_skipped;
    }

    void Finish() {
        if (NextName() != m_names.size()) throw std::logic_error("GOB entries left unwritten");
        // Buffered entry bytes must reach the file before its position moves, or they would land
        // on the catalogue.
        m_writer.Flush();
        // The count of the entries written; the room of the skipped ones stays zeros after them.
        m_file.Output().SeekTo(jediKnightLayout.headerSize);
        BufferedWriter catalogue(m_file.Output());
        catalogue.WriteUInt32(static_cast<std::uint32_t>(m_placed.size()));
        for (const GobEntry& entry : m_placed) {
            catalogue.WriteUInt32(entry.offset);
            catalogue.WriteUInt32(entry.length);
            const auto* name = reinterpret_cast<const std::uint8_t*>(entry.name.data());
            catalogue.WriteBytes(name, entry.name.size());
            for (std::size_t i = entry.name.size(); i < jediKnightLayout.nameSize; ++i) catalogue.WriteByte(0);
        }
        // Must come before Commit, or the end of the catalogue could still be in the buffer when
        // the file takes its place.
        catalogue.Flush();
        m_file.Commit();
    }

private:
    std::size_t NextName() const { return m_placed.size() + m_skipped; }

    std::string m_path;
    std::vector<std::string> m_names;
    // Declared before m_writer, which is constructed on this file's output.
    AtomicFile m_file;
    BufferedWriter m_writer;
    std::vector<GobEntry> m_placed;
    std::size_t m_skipped = 0;
    std::uint64_t m_entryStart = 0;
};

namespace {

// Runs before Output is constructed, so a name that is too long is refused before the temporary
// file is made.
std::vector<std::string> CheckedNames(const std::string& path, std::vector<std::string> names) {
    for (const std::string& name : names) {
        // The name field holds 128 bytes with the terminating NUL.
        if (name.size() >= jediKnightLayout.nameSize)
            throw GobFormatError::ForWriting(path, "the entry name " + name + " is longer than 127 characters");
    }
    return names;
}

}  // namespace

CGobWriter::CGobWriter(const std::string& path, std::vector<std::string> names)
    : m_output(std::make_unique<Output>(path, CheckedNames(path, std::move(names)))) {}

// Defined here, where Output is a complete type, as unique_ptr needs in order to delete it.
CGobWriter::~CGobWriter() = default;

BufferedWriter& CGobWriter::BeginEntry() { return m_output->BeginEntry(); }

void CGobWriter::EndEntry() { m_output->EndEntry(); }

void CGobWriter::SkipEntry() { m_output->SkipEntry(); }

void CGobWriter::Finish() { m_output->Finish(); }
