// GOB archives: both games' catalogues read from bytes laid out here, every
// damage that must be refused with a message naming the archive and the
// entry, Jedi Knight GOBs written and read back (by the reader and by the
// test's own reading of the bytes), and paths that run into an archive.
#include "formats/dark_forces_palette.h"
#include "formats/gob_archive.h"
#include "formats/input_source.h"
#include "io/buffered_writer.h"
#include "io/file.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {


// A Jedi Knight GOB as the games' own: "GOB ", 0x14, catalogue offset 12, the
// catalogue (count, then offset, length and a 128-byte name per entry), then
// the entries' bytes.
Bytes JediKnightGob(const std::vector<GobFixtureEntry>& entries) {
    ByteBuilder gob;
    gob.Text("GOB ").U32(0x14).U32(12).U32(static_cast<std::uint32_t>(entries.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(16 + 136 * entries.size());
    for (const GobFixtureEntry& entry : entries) {
        gob.U32(offset).U32(static_cast<std::uint32_t>(entry.bytes.size()));
        gob.Text(entry.name).Repeat(128 - entry.name.size(), 0);
        offset += static_cast<std::uint32_t>(entry.bytes.size());
    }
    for (const GobFixtureEntry& entry : entries) gob.Append(entry.bytes);
    return gob.Build();
}

// Every byte a file gives until its end.
Bytes ReadAll(File& file) {
    Bytes bytes;
    std::uint8_t buffer[7];  // small, so that reads end inside and at the end of an entry
    for (std::size_t got; (got = file.Read(buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + got);
    return bytes;
}

std::uint32_t U32At(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes.at(offset)) | static_cast<std::uint32_t>(bytes.at(offset + 1)) << 8 |
           static_cast<std::uint32_t>(bytes.at(offset + 2)) << 16 | static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
}

// The message of the error that action raises, read from the error itself
// (a copy as FileError would lose the archive's own text).
std::string FailureMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const CException& error) {
        return error.MessageText();
    }
    ADD_FAILURE() << "no error";
    return std::string();
}

const std::vector<GobFixtureEntry> sampleEntries = {
    {"WALL.BM", {1, 2, 3, 4, 5}},
    {"SECBASE.PAL", {9, 8, 7}},
    {"EMPTY.BM", {}},
};

class GobArchiveTest : public ::testing::Test {
protected:
    TempDirectory directory;
    std::string path = directory / "TEST.GOB";
};

TEST_F(GobArchiveTest, BothKindsReadTheirCatalogueAndEntries) {
    const std::vector<GobFixtureEntry> jediKnightEntries = {
        {"mat\\wall.mat", {1, 2, 3, 4, 5}}, {"misc\\cmp\\01narsh.cmp", {9, 8, 7}}, {"EMPTY.BM", {}}};
    struct Case {
        const char* label;
        Bytes file;
        GobKind kind;
        const std::vector<GobFixtureEntry>& entries;
    };
    const Case cases[] = {
        {"Dark Forces", DarkForcesGob(sampleEntries), GobKind::darkForces, sampleEntries},
        {"Jedi Knight", JediKnightGob(jediKnightEntries), GobKind::jediKnight, jediKnightEntries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFileBytes(path, c.file);
        const CGobArchive archive(path);
        EXPECT_EQ(archive.Kind(), c.kind);
        ASSERT_EQ(archive.Entries().size(), c.entries.size());
        // Read back to front, so that every entry needs the archive to move.
        for (std::size_t i = c.entries.size(); i-- > 0;) {
            const GobEntry& entry = archive.Entries()[i];
            EXPECT_EQ(entry.name, c.entries[i].name);
            const std::unique_ptr<File> file = archive.OpenEntry(entry);
            EXPECT_EQ(file->RemainingBytes(), c.entries[i].bytes.size());
            EXPECT_EQ(ReadAll(*file), c.entries[i].bytes);
        }
    }
}

TEST_F(GobArchiveTest, NamesMatchWithoutRegardToCaseAndWithEitherSeparator) {
    WriteFileBytes(path, JediKnightGob({{"misc\\cmp\\01NARSH.cmp", {1}}, {"other.cmp", {2}}, {"ZAZZ.BM", {3}}, {"azaz.bm", {4}}}));
    const CGobArchive archive(path);
    struct Case {
        const char* lookup;
        const char* entry;
    };
    const Case cases[] = {
        {"misc\\cmp\\01NARSH.cmp", "misc\\cmp\\01NARSH.cmp"},
        {"MISC/CMP/01narsh.CMP", "misc\\cmp\\01NARSH.cmp"},
        {"misc\\cmp/01narsh.cmp", "misc\\cmp\\01NARSH.cmp"},
        // The first and the last letter, each against the other case, both ways.
        {"zazz.bm", "ZAZZ.BM"},
        {"AZAZ.BM", "azaz.bm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookup);
        const GobEntry* entry = archive.Find(c.lookup);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, c.entry);
    }
    EXPECT_EQ(archive.Find("01narsh.cmp"), nullptr);
    EXPECT_EQ(archive.Find("misc\\cmp\\01narsh.cm"), nullptr);
}

// Each damage is refused at the open, with the archive's path and what is
// wrong, naming the entry where there is one.
TEST_F(GobArchiveTest, DamagedCataloguesAreRefusedWithTheArchiveAndTheEntry) {
    const Bytes good = DarkForcesGob(sampleEntries);  // entries at 8, 13, 16; catalogue at 16
    const auto patched = [&](std::size_t offset, std::uint32_t value) {
        Bytes bytes = good;
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return bytes;
    };
    const std::size_t catalogue = 16;
    const std::size_t entry1 = catalogue + 4 + 21;  // WALL.BM's record is entry 0
    Bytes unterminated = good;
    for (std::size_t i = 0; i < 13; ++i) unterminated[entry1 + 8 + i] = 'N';
    Bytes jediKnightUnterminated = JediKnightGob({{"a.bm", {1}}});
    for (std::size_t i = 0; i < 128; ++i) jediKnightUnterminated[16 + 8 + i] = 'x';
    Bytes wrongVersion = JediKnightGob({});
    wrongVersion[4] = 0x13;

    struct Case {
        const char* label;
        Bytes file;
        std::string reason;
    };
    const Case cases[] = {
        {"no signature", ByteBuilder().Text("BM \x1E").U32(0).Build(), "it does not begin with \"GOB\""},
        {"too short", ByteBuilder().Text("GOB").U8(0x0A).Build(), "it is too short for a GOB header"},
        {"empty", {}, "it is too short for a GOB header"},
        {"Jedi Knight version", wrongVersion, "its version is 19, not 20"},
        {"catalogue past the end", patched(4, 80), "its catalogue offset 80 lies outside the file of 83 bytes"},
        {"catalogue in the header", patched(4, 4), "its catalogue offset 4 lies outside the file of 83 bytes"},
        {"count too large", patched(catalogue, 4), "its catalogue counts 4 entries, more than the file can hold"},
        {"count near 2^32", patched(catalogue, 0xFFFFFFFF),
         "its catalogue counts 4294967295 entries, more than the file can hold"},
        {"entry past the end", patched(entry1 + 4, 71),
         "entry 1 (SECBASE.PAL) reaches outside the file: 71 bytes from offset 13 in a file of 83"},
        {"entry offset past the end", patched(catalogue + 4, 0xFFFFFFF0),
         "entry 0 (WALL.BM) reaches outside the file: 5 bytes from offset 4294967280 in a file of 83"},
        {"entry over the catalogue", patched(entry1, 20), "entry 1 (SECBASE.PAL) overlaps the catalogue"},
        {"name without NUL", unterminated, "entry 1 has a name without its terminating NUL"},
        {"Jedi Knight name without NUL", jediKnightUnterminated, "entry 0 has a name without its terminating NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFileBytes(path, c.file);
        const FileError error = FileErrorOf([&] { CGobArchive archive(path); });
        EXPECT_EQ(error.kind, FileError::invalidFile);
        EXPECT_EQ(error.fileName, path);
        EXPECT_EQ(FailureMessage([&] { CGobArchive archive(path); }),
                  path + " is not a readable GOB archive: " + c.reason + ".");
    }
}

TEST_F(GobArchiveTest, EntriesOfLengthZeroAndRightAfterTheCatalogueAreFine) {
    // The catalogue lies at 8 and ends at 8 + 4 + 2 x 21 = 54. A full entry may
    // start right there; an empty one may point into the catalogue.
    const Bytes file = ByteBuilder()
                           .Text("GOB").U8(0x0A).U32(8)
                           .U32(2)
                           .U32(54).U32(3).Text("AFTER.BM").Repeat(5, 0)
                           .U32(10).U32(0).Text("NONE.BM").Repeat(6, 0)
                           .U8s({1, 2, 3})
                           .Build();
    WriteFileBytes(path, file);
    const CGobArchive archive(path);
    ASSERT_EQ(archive.Entries().size(), 2u);
    EXPECT_EQ(ReadAll(*archive.OpenEntry(archive.Entries()[0])), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadAll(*archive.OpenEntry(archive.Entries()[1])), Bytes());
}

// --- Writing ---------------------------------------------------------------------

void WriteGob(const std::string& path, const std::vector<GobFixtureEntry>& entries) {
    std::vector<std::string> names;
    for (const GobFixtureEntry& entry : entries) names.push_back(entry.name);
    CGobWriter writer(path, names);
    for (const GobFixtureEntry& entry : entries) {
        writer.BeginEntry().WriteBytes(entry.bytes.data(), entry.bytes.size());
        writer.EndEntry();
    }
    writer.Finish();
}

TEST_F(GobArchiveTest, WrittenGobsAreLaidOutAsTheGamesOwnAndReadBack) {
    Bytes large(10000);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
    const std::vector<GobFixtureEntry> entries = {{"mat\\WALL.mat", {1, 2, 3}}, {"mat\\empty.mat", {}}, {"mat\\big.mat", large}};
    WriteGob(path, entries);

    // The test's own reading: the bytes a Jedi Knight GOB of these entries has.
    EXPECT_EQ(ReadFileBytes(path), JediKnightGob(entries));

    const CGobArchive archive(path);
    EXPECT_EQ(archive.Kind(), GobKind::jediKnight);
    ASSERT_EQ(archive.Entries().size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(archive.Entries()[i].name, entries[i].name);
        EXPECT_EQ(ReadAll(*archive.OpenEntry(archive.Entries()[i])), entries[i].bytes);
    }
}

TEST_F(GobArchiveTest, WritingWithoutEntriesGivesAnEmptyCatalogue) {
    WriteGob(path, {});
    const Bytes bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(U32At(bytes, 4), 0x14u);
    EXPECT_EQ(U32At(bytes, 8), 12u);
    EXPECT_EQ(U32At(bytes, 12), 0u);
}

// An unfinished writer (the run ended with an error) leaves the earlier GOB
// as it was and no temporary file beside it.
TEST_F(GobArchiveTest, UnfinishedWritingLeavesTheEarlierFileAndNothingElse) {
    const Bytes earlier = {'o', 'l', 'd'};
    WriteFileBytes(path, earlier);
    {
        CGobWriter writer(path, {"mat\\a.mat", "mat\\b.mat"});
        const Bytes bytes(5000, 0x55);
        writer.BeginEntry().WriteBytes(bytes.data(), bytes.size());
        writer.EndEntry();
    }
    EXPECT_EQ(ReadFileBytes(path), earlier);
    EXPECT_EQ(DirectoryEntries(directory.Path()), std::vector<std::string>{"TEST.GOB"});

    WriteGob(path, {{"mat\\a.mat", {4}}});
    const CGobArchive written(path);
    EXPECT_EQ(ReadAll(*written.OpenEntry(written.Entries()[0])), Bytes{4});
    EXPECT_EQ(DirectoryEntries(directory.Path()), std::vector<std::string>{"TEST.GOB"});
}

TEST_F(GobArchiveTest, NamesLongerThanTheFieldAreRefusedBeforeAnythingIsWritten) {
    const std::string longest(127, 'n');
    WriteGob(path, {{longest, {1}}});
    EXPECT_EQ(CGobArchive(path).Entries()[0].name, longest);

    RemoveFile(path);
    EXPECT_EQ(FailureMessage([&] { CGobWriter writer(path, {longest + "n"}); }),
              path + " cannot be written as a GOB archive: the entry name " + longest + "n is longer than 127 characters.");
    EXPECT_TRUE(DirectoryEntries(directory.Path()).empty());
}

// --- Paths into archives ---------------------------------------------------------------

class InputSourceTest : public GobArchiveTest {
protected:
    void SetUp() override {
        WriteFileBytes(path, DarkForcesGob(sampleEntries));
        WriteFileBytes(directory / "plain.bin", {7, 7});
    }
};

TEST_F(InputSourceTest, PathsRunIntoTheArchiveWithoutRegardToCase) {
    for (const GobFixtureEntry& entry : sampleEntries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(ReadAll(*OpenInput(path + "/" + entry.name)), entry.bytes);
    }
    EXPECT_EQ(ReadAll(*OpenInput(path + "/wall.Bm")), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(ReadAll(*OpenInput(directory / "plain.bin")), (Bytes{7, 7}));
}

TEST_F(InputSourceTest, MissingEntriesAndFilesThatAreNoArchivesFailAsAPlainOpenWould) {
    const FileError missing = FileErrorOf([&] { OpenInput(path + "/NOPE.BM"); });
    EXPECT_EQ(missing.kind, FileError::fileNotFound);
    EXPECT_EQ(missing.fileName, path + "/NOPE.BM");

    // A leading part that is a file but no archive, and a path under no file at
    // all: the errors of the plain open, exactly.
    for (const std::string& other : {directory / "plain.bin/WALL.BM", directory / "nowhere/WALL.BM", directory / "none.bm"}) {
        SCOPED_TRACE(other);
        const FileError expected = FileErrorOf([&] { OpenForReading(other); });
        const FileError got = FileErrorOf([&] { OpenInput(other); });
        EXPECT_EQ(got.kind, expected.kind);
        EXPECT_EQ(got.osError, expected.osError);
        EXPECT_EQ(got.fileName, other);
    }
}

TEST_F(InputSourceTest, ReadersTakeTheirFilesFromArchives) {
    Bytes palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
    WriteFileBytes(directory / "DARK.GOB", DarkForcesGob({{"SECBASE.PAL", palette}}));
    WriteFileBytes(directory / "plain.pal", palette);
    RgbPalette fromArchive{}, fromFile{};
    LoadDarkForcesPalette(directory / "DARK.GOB/secbase.pal", fromArchive);
    LoadDarkForcesPalette(directory / "plain.pal", fromFile);
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(fromArchive[i].red, fromFile[i].red);
        EXPECT_EQ(fromArchive[i].green, fromFile[i].green);
        EXPECT_EQ(fromArchive[i].blue, fromFile[i].blue);
    }
    // An entry shorter than a palette ends like a short file.
    ExpectEndOfFile([&] { LoadDarkForcesPalette(path + "/SECBASE.PAL", fromArchive); });
}

}  // namespace
