// Runs over GOB archives and into output directories and GOBs: the order and
// status texts, MAT bytes that equal those of a directory run over the same
// pictures, a failed run that leaves an earlier GOB as it was, entry names
// that cannot lead a write out of the output directory, see-through pictures
// keyed on colour 0 and their solid colours, lower-case GOB entries, automatic
// level counts, and the warnings about Jedi Knight's limits and the files a
// strict run refuses for them.
#include "core/conversion_run.h"
#include "core/conversion_settings.h"
#include "core/run_observer.h"
#include "formats/gob_archive.h"
#include "formats/mat_reader.h"
#include "io/file.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A single BM: 32-byte header (byte 12 the flags, 0x3E see-through), then the
// pixels column by column, each from the bottom row up.
Bytes SingleBm(std::int16_t width, std::int16_t height, const Bytes& pixels, std::uint8_t flags = 0x36) {
    // The pixel count goes into the header as given and is not checked against width times height,
    // so the caller keeps them equal. The 16-bit field at byte 14 is 0 here and 1 in RleBm, which
    // sets the plain form apart from the compressed one. A 2 x 4 picture is 32 + 8 = 40 bytes.
    return ByteBuilder()
        .Text("BM ").U8(0x1E).I16(width).I16(height).I16(0).I16(0)
        .U8(flags).U8(0).U16(0).U32(static_cast<std::uint32_t>(pixels.size())).Repeat(12, 0)
        .Append(pixels)
        .Build();
}

// The same picture RLE-compressed: one literal run per column.
Bytes RleBm(std::int16_t width, std::int16_t height, const Bytes& pixels) {
    // Each column becomes its length in one byte and then its pixels, and its start is noted
    // before it is written. A 4 x 4 picture takes 5 bytes a column, with starts 0, 5, 10 and 15,
    // and 20 bytes in all.
    ByteBuilder data;
    std::vector<std::uint32_t> offsets;
    for (std::int16_t x = 0; x < width; ++x) {
        offsets.push_back(static_cast<std::uint32_t>(data.Size()));
        data.U8(static_cast<std::uint8_t>(height));
        for (std::int16_t r = 0; r < height; ++r) data.U8(pixels[static_cast<std::size_t>(x * height + r)]);
    }
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(width).I16(height).I16(0).I16(0);
    // The size field counts the compressed bytes and not the pixels: 20 rather than 16 for a 4 x 4
    // picture.
    bm.U8(0x36).U8(0).U16(1).U32(static_cast<std::uint32_t>(data.Size())).Repeat(12, 0).Append(data.Build());
    // The column starts follow the data as a table. They count from the start of the data, not of
    // the file.
    for (const std::uint32_t offset : offsets) bm.U32(offset);
    return bm.Build();
}

// A multiple BM of pictures w x h (h 1 unless given, w the pixels' count
// over it), each with its own flags byte (sub-header 24).
struct Frame {
    // The height must divide the number of pixels, since MultipleBm gets the width by division: 64
    // pixels at height 4 make 16 x 4, and {0, 1, 2} with no height given makes 3 x 1.
    Bytes pixels;
    std::uint8_t flags;
    std::int16_t height = 1;
};
Bytes MultipleBm(const std::vector<Frame>& frames) {
    ByteBuilder bm;
    // The file header gives no picture's size: its width and height fields hold 1 and 0x22, and
    // the number of pictures stands at byte 10, where SingleBm writes 0. Its flags byte stays 0,
    // because each picture carries its own.
    bm.Text("BM ").U8(0x1E).I16(1).I16(0x22).I16(0).I16(static_cast<std::int16_t>(frames.size()));
    bm.U8(0).U8(0).U16(0).U32(0).Repeat(12, 0).U8(0).U8(0);
    // One 32-bit slot for each picture, left at 0, so nothing in the table says where a picture
    // starts. The pictures follow it in order.
    for (std::size_t i = 0; i < frames.size(); ++i) bm.U32(0);
    for (const Frame& frame : frames) {
        bm.I16(static_cast<std::int16_t>(frame.pixels.size() / static_cast<std::size_t>(frame.height)))
            .I16(frame.height).I16(0).I16(0);
        bm.U32(static_cast<std::uint32_t>(frame.pixels.size()));
        // The flags byte and three zeros end a sub-header of 28 bytes, and the pixels come
        // straight after it, uncompressed.
        bm.U8(0).Repeat(11, 0).U8(frame.flags).Repeat(3, 0);
        bm.Append(frame.pixels);
    }
    return bm.Build();
}

// A file's name and content, used for the entries of a GOB and for the plain files of a directory
// run, so that both can be given the same pictures.
struct Entry {
    std::string name;
    Bytes bytes;
};

// A Dark Forces GOB (13-byte names) or, with longNames, a Jedi Knight one.
Bytes Gob(const std::vector<Entry>& entries, bool longNames = false) {
    // The header length is also the directory's position, and is written into the file as such: 8
    // after the mark and this one field, 12 when the long form puts another field between them.
    const std::size_t nameSize = longNames ? 128 : 13;
    const std::size_t header = longNames ? 12 : 8;
    ByteBuilder gob;
    gob.Text(longNames ? "GOB " : "GOB\x0A");
    if (longNames) gob.U32(0x14);
    gob.U32(static_cast<std::uint32_t>(header)).U32(static_cast<std::uint32_t>(entries.size()));
    // Where the first file's bytes start: past the header, the 4-byte count and the whole
    // directory. One entry with a short name gives 8 + 4 + 21 = 33. Each later file starts where
    // the one before it ends.
    std::size_t offset = header + 4 + entries.size() * (8 + nameSize);
    for (const Entry& entry : entries) {
        gob.U32(static_cast<std::uint32_t>(offset)).U32(static_cast<std::uint32_t>(entry.bytes.size()));
        // The name is padded with zeros to its fixed width. It must not be longer than that width,
        // since the padding is an unsigned difference that would wrap round.
        gob.Text(entry.name).Repeat(nameSize - entry.name.size(), 0);
        offset += entry.bytes.size();
    }
    // The contents must follow in the order of the directory, because the offsets were summed in
    // that order.
    for (const Entry& entry : entries) gob.Append(entry.bytes);
    return gob.Build();
}

// Dark Forces colour i is (i % 64, i / 64, 0).
Bytes PaletteFile() {
    // 768 bytes, three for each colour, with parts from 0 to 63. No two colours are equal, so a
    // matched pixel can be traced back to one Dark Forces index.
    ByteBuilder file;
    for (int i = 0; i < 256; ++i) file.U8(static_cast<std::uint8_t>(i % 64)).U8(static_cast<std::uint8_t>(i / 64)).U8(0);
    return file.Build();
}

// Widens a part from 0..63 to 0..255. Adding 31 before dividing by 63 rounds to the nearest: 0
// gives 0, 1 gives 286 / 63 = 4, 5 gives 20 and 63 gives 255.
int Expand(int v) { return (255 * v + 31) / 63; }

// Jedi Knight colours: 0 and 1 both Dark Forces colour 1, 2 Dark Forces
// colour 0, and from 3 on Dark Forces colour j - 1. Matched, Dark Forces 0
// becomes 2, 1 becomes 0 (the first of its two), p > 1 becomes p + 1; among
// colours 1 to 255 only, 1 becomes 1.
Bytes ColormapFile(std::int32_t version = 30) {
    // A header of 64 bytes, then the 256 colours, then 64 tables of 256 zeros. The version is a
    // parameter so that a colormap can differ from the usual one in nothing else.
    ByteBuilder file;
    file.Text("CMP ").I32(version).I32(0).Repeat(52, 0);
    for (int j = 0; j < 256; ++j) {
        // The Dark Forces colour that stands at index j. As colour 1 takes two places, colour 255
        // has none; the pictures here do not use it, so each of their colours has an exact match.
        const int i = j < 2 ? 1 : j == 2 ? 0 : j - 1;
        file.U8(static_cast<std::uint8_t>(Expand(i % 64))).U8(static_cast<std::uint8_t>(Expand(i / 64))).U8(0);
    }
    return file.Repeat(64 * 256, 0).Build();
}

// Adds warnings and refusals to the same list of calls that the statuses go into, so a test can
// check not only their text but which status they come after.
class WarningObserver : public RecordingObserver {
public:
    void ShowWarning(const std::string& path, const std::string& text) override {
        calls.push_back("warning " + path + ": " + text);
    }
    void ShowRefusal(const std::string& path, const std::string& text) override {
        calls.push_back("refused " + path + ": " + text);
    }
    // The calls that begin with one of the prefixes, in order.
    std::vector<std::string> CallsStartingWith(std::initializer_list<std::string> prefixes) const {
        // The result follows the order of the calls, not that of the prefixes. A call is taken
        // once even if two prefixes fit it, because the inner loop stops at the first.
        std::vector<std::string> found;
        for (const std::string& call : calls)
            for (const std::string& prefix : prefixes)
                if (call.rfind(prefix, 0) == 0) {
                    found.push_back(call);
                    break;
                }
        return found;
    }
};

// Each test gets fresh directories and starts from Settings, changing only what it is about. The
// palette and colormap lie in inputs, away from work, so a listing of work holds just what the
// test and its run put there.
class ArchiveRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(inputs / "df.pal", PaletteFile());
        WriteFileBytes(inputs / "jk.cmp", ColormapFile());
    }

    ConversionSettings Settings() const {
        ConversionSettings settings;
        settings.palettePath = inputs / "df.pal";
        settings.colormapPath = inputs / "jk.cmp";
        settings.mipmapCount = 4;
        return settings;
    }

    // The MATs a run over a directory of these BMs writes beside them.
    std::vector<Bytes> DirectoryRunMats(const std::vector<Entry>& bms, const std::vector<std::string>& matNames) {
        // The run gets a directory of its own that goes away on return, so the MATs must be read
        // before then. They come back in the order of matNames, which need not be that of bms.
        // With no output path set, each MAT lies beside its BM.
        TempDirectory plain;
        for (const Entry& bm : bms) WriteFileBytes(plain / bm.name, bm.bytes);
        ConversionSettings settings = Settings();
        settings.directory = plain.Path();
        RecordingObserver observer;
        RunConversion(settings, observer);
        std::vector<Bytes> mats;
        for (const std::string& name : matNames) mats.push_back(ReadFileBytes(plain / name));
        return mats;
    }

    // The order of these members matters: archive is built from work and so must come after it,
    // and guard, declared last, is destroyed before the directories are.
    TempDirectory inputs;
    TempDirectory work;
    const std::string archive = work / "TEXTURES.GOB";
    CurrentDirectoryGuard guard;
};

// Sixteen different colours, so a 4 x 4 picture with rows or columns exchanged would give other
// bytes. doorPixels likewise fills a 2 x 4 picture.
const Bytes wallPixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const Bytes doorPixels = {40, 41, 42, 43, 44, 45, 46, 47};

TEST_F(ArchiveRunTest, ArchiveEntriesGoIntoADirectoryInListingOrder) {
    // The entries are stored out of order and in mixed case, with one that is no BM. The run is
    // expected to take A, b and C, sorted without regard to case, and to pass over notes.txt.
    WriteFileBytes(archive, Gob({{"b.BM", SingleBm(4, 4, wallPixels)},
                                 {"notes.txt", {1, 2, 3}},
                                 {"A.bm", SingleBm(2, 4, doorPixels)},
                                 {"C.BM", RleBm(4, 4, wallPixels)}}));
    ConversionSettings settings = Settings();
    settings.archivePath = archive;
    // Neither out nor mats exists yet, so the run has to make both.
    settings.outputPath = work / "out" + pathSeparator + "mats" + pathSeparator;
    // A relative name is made absolute from the current directory, so the same result after the
    // run shows that the directory has not changed.
    const std::string before = MakeAbsolutePath("probe");
    RecordingObserver observer;
    RunConversion(settings, observer);

    const std::vector<std::string> statuses = observer.Statuses();
    // The first four statuses come before any picture and are left out. From there on each picture
    // has three, and Done ends the list.
    const std::vector<std::string> files(statuses.begin() + 4, statuses.end());
    const std::string out = settings.outputPath;
    EXPECT_EQ(files, (std::vector<std::string>{
                         "Loading " + archive + "/A.bm...", "Converting Color Information...", "Writing " + out + "A.mat...",
                         "Loading " + archive + "/b.BM...", "Converting Color Information...", "Writing " + out + "b.mat...",
                         "Loading " + archive + "/C.BM...", "Converting Color Information...", "Writing " + out + "C.mat...",
                         "Done."}));
    EXPECT_EQ(MakeAbsolutePath("probe"), before);  // an archive run enters no directory

    // The same bytes as a directory run over the pictures stored plainly; the
    // compressed C.BM decodes to the picture of b.BM.
    const std::vector<Bytes> expected =
        DirectoryRunMats({{"A.bm", SingleBm(2, 4, doorPixels)}, {"b.BM", SingleBm(4, 4, wallPixels)}}, {"A.mat", "b.mat"});
    EXPECT_EQ(ReadFileBytes(out + "A.mat"), expected[0]);
    EXPECT_EQ(ReadFileBytes(out + "b.mat"), expected[1]);
    // C.BM is wallPixels in compressed form, so it must give the very bytes of b.mat.
    EXPECT_EQ(ReadFileBytes(out + "C.mat"), expected[1]);
    // This listing puts capitals first, hence C before b, unlike the order in which the run took
    // the pictures.
    EXPECT_EQ(DirectoryEntries(out), (std::vector<std::string>{"A.mat", "C.mat", "b.mat"}));
}

TEST_F(ArchiveRunTest, EveryMatGoesIntoOneJediKnightGob) {
    const std::vector<Entry> bms = {{"WALL.BM", SingleBm(4, 4, wallPixels)}, {"door.bm", SingleBm(2, 4, doorPixels)}};
    for (const Entry& bm : bms) WriteFileBytes(work / bm.name, bm.bytes);
    ConversionSettings settings = Settings();
    settings.directory = work.Path();
    settings.outputPath = work / "jk" + pathSeparator + "level.GOB";
    RecordingObserver observer;
    RunConversion(settings, observer);

    const std::vector<std::string> statuses = observer.Statuses();
    // After the four opening statuses, door.bm has numbers 4 to 6, and its third is the writing
    // line. The line shows the name with slashes and in its own case, while the entry is stored
    // with a backslash.
    EXPECT_EQ(statuses.at(6), "Writing " + settings.outputPath + "/mat/door.mat...");
    EXPECT_FALSE(FileExists(work / "door.mat"));
    const CGobArchive gob(settings.outputPath);
    EXPECT_EQ(gob.Kind(), GobKind::jediKnight);
    ASSERT_EQ(gob.Entries().size(), 2u);
    // The names are given in the order of the GOB's entries, door before WALL, and not in that of
    // bms, because the loop below compares by position.
    const std::vector<Bytes> expected = DirectoryRunMats(bms, {"door.mat", "WALL.mat"});
    // Stored in lower case, which is how the game looks them up.
    const char* names[] = {"mat\\door.mat", "mat\\wall.mat"};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(gob.Entries()[i].name, names[i]);
        const std::unique_ptr<File> entry = gob.OpenEntry(gob.Entries()[i]);
        // The buffer takes the whole entry, and the read must fill it, so an entry of the wrong
        // length fails here or in the comparison after it.
        Bytes bytes(static_cast<std::size_t>(entry->RemainingBytes()));
        EXPECT_EQ(entry->Read(bytes.data(), bytes.size()), bytes.size());
        EXPECT_EQ(bytes, expected[i]);
    }
}

// A run that fails at its second file, or on a damaged archive, leaves the
// GOB of an earlier run exactly as it was, and nothing beside it.
TEST_F(ArchiveRunTest, FailedRunsLeaveTheEarlierGobAsItWas) {
    const std::string target = work / "out.gob";
    const Bytes earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    Bytes cut = SingleBm(4, 4, wallPixels);
    // The header still promises 16 pixels but only 15 are there. The fault lies in the second
    // entry, so A.BM has already been taken when the run fails.
    cut.resize(cut.size() - 1);
    Bytes damaged = Gob({{"A.BM", SingleBm(2, 4, doorPixels)}});
    // The directory starts at byte 12 with a 4-byte offset, so the length begins at byte 16. The
    // value goes from 40 to 255, while the file has only 33 + 40 = 73 bytes.
    damaged[16] = 0xFF;  // A.BM's length reaches past the end
    const Bytes sources[] = {Gob({{"A.BM", SingleBm(2, 4, doorPixels)}, {"B.BM", cut}}), damaged};
    for (const Bytes& source : sources) {
        WriteFileBytes(archive, source);
        WriteFileBytes(target, earlier);
        ConversionSettings settings = Settings();
        settings.archivePath = archive;
        settings.outputPath = target;
        RecordingObserver observer;
        EXPECT_THROW(RunConversion(settings, observer), FileError);
        EXPECT_EQ(ReadFileBytes(target), earlier);
        // An exact listing, so a temporary file left beside the target would show as a third name.
        EXPECT_EQ(DirectoryEntries(work.Path()), (std::vector<std::string>{"TEXTURES.GOB", "out.gob"}));
    }
}

// OutputsPlaced comes once, after the GOB holds every MAT and before the last
// status; a run that fails before the GOB is written never raises it.
TEST_F(ArchiveRunTest, OutputsPlacedComesOnceTheGobIsWritten) {
    // Opens the GOB under its final name from inside the callback. The count it notes therefore
    // shows that the file was in place and could be read at that moment, not just by the end of
    // the run.
    struct PlacingObserver : RecordingObserver {
        std::string gobPath;
        void OutputsPlaced() override {
            calls.push_back("placed " + std::to_string(CGobArchive(gobPath).Entries().size()));
        }
    };
    const std::string target = work / "out.gob";
    Bytes cut = SingleBm(4, 4, wallPixels);
    cut.resize(cut.size() - 1);
    const struct {
        const char* what;
        Bytes source;
        bool completes;
    } cases[] = {
        {"two entries", Gob({{"A.BM", SingleBm(2, 4, doorPixels)}, {"B.BM", SingleBm(4, 4, wallPixels)}}), true},
        {"the second cut short", Gob({{"A.BM", SingleBm(2, 4, doorPixels)}, {"B.BM", cut}}), false},
    };
    // The run that completes comes first, so its GOB still lies at the target during the one that
    // fails. A call made wrongly there would be noted as "placed 2" and break the comparison with
    // the empty list.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        WriteFileBytes(archive, test.source);
        ConversionSettings settings = Settings();
        settings.archivePath = archive;
        settings.outputPath = target;
        PlacingObserver observer;
        observer.gobPath = target;
        if (test.completes)
            RunConversion(settings, observer);
        else
            EXPECT_THROW(RunConversion(settings, observer), FileError);
        std::vector<std::string> placed;
        for (const std::string& call : observer.calls)
            if (call.rfind("placed", 0) == 0) placed.push_back(call);
        EXPECT_EQ(placed, test.completes ? std::vector<std::string>{"placed 2"} : std::vector<std::string>{});
        if (test.completes) {
            // At least three calls are needed before the unsigned subtraction below. One other
            // call stands between the placing and Done.
            ASSERT_GE(observer.calls.size(), 3u);
            EXPECT_EQ(observer.calls[observer.calls.size() - 3], "placed 2");
            EXPECT_EQ(observer.calls.back(), "status Done.");
        }
    }
}

TEST_F(ArchiveRunTest, GobEntriesAreLowerCaseAndNamesThatMeetThereAreRefusedFirst) {
    const Bytes bm = SingleBm(2, 4, doorPixels);
    // Three spellings of case in one archive. The entries come out in lower case and sorted by
    // name, not in the archive's order.
    WriteFileBytes(archive, Gob({{"WALL.BM", bm}, {"DoOr.Bm", bm}, {"step.bm", bm}}));
    ConversionSettings settings = Settings();
    settings.archivePath = archive;
    settings.outputPath = work / "level.gob";
    RecordingObserver observer;
    RunConversion(settings, observer);
    std::vector<std::string> names;
    const CGobArchive written(settings.outputPath);
    for (const GobEntry& entry : written.Entries()) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"mat\\door.mat", "mat\\step.mat", "mat\\wall.mat"}));

    // Two names that differ only in case would be one entry: the run names
    // both and ends before anything is written, the earlier GOB kept.
    const Bytes earlier = ReadFileBytes(settings.outputPath);
    // WALL.BM and wall.bm are different names in the archive but would both become mat\wall.mat.
    // DOOR.BM meets no other and is not named in the message.
    WriteFileBytes(archive, Gob({{"WALL.BM", bm}, {"DOOR.BM", bm}, {"wall.bm", bm}}));
    RecordingObserver refused;
    // The exception is caught by hand because its fields are compared. A run that raises nothing
    // must be reported here, or the test would pass without a check.
    try {
        RunConversion(settings, refused);
        ADD_FAILURE() << "no error";
    } catch (const GobFormatError& error) {
        EXPECT_EQ(error.fileName, settings.outputPath);
        EXPECT_EQ(error.reason, archive + "/WALL.BM and " + archive + "/wall.bm would both be its entry mat\\wall.mat");
    }
    // No status may begin with the loading of something from the archive: the clash has to be
    // found from the names alone, before the first picture is read.
    for (const std::string& status : refused.Statuses()) EXPECT_EQ(status.rfind("Loading " + archive, 0), std::string::npos);
    EXPECT_EQ(ReadFileBytes(settings.outputPath), earlier);
    EXPECT_EQ(DirectoryEntries(work.Path()), (std::vector<std::string>{"TEXTURES.GOB", "level.gob"}));
}

TEST_F(ArchiveRunTest, EntryNamesCannotLeadAWriteOutOfTheOutputDirectory) {
    const Bytes bm = SingleBm(2, 4, doorPixels);
    // Steps upward, an absolute path and subdirectories, written with both kinds of slash. Of each
    // name only the part after the last slash or backslash is to remain, so sub\dir\ok.bm becomes
    // ok.mat directly in the output directory.
    WriteFileBytes(archive, Gob({{"..\\..\\evil.BM", bm}, {"/abs/root.bm", bm}, {"sub\\dir\\ok.bm", bm}, {"../up.bm", bm}},
                                true));
    ConversionSettings settings = Settings();
    settings.archivePath = archive;
    settings.outputPath = work / "out" + pathSeparator;
    RecordingObserver observer;
    RunConversion(settings, observer);
    EXPECT_EQ(DirectoryEntries(settings.outputPath),
              (std::vector<std::string>{"evil.mat", "ok.mat", "root.mat", "up.mat"}));
    // The directory above is listed as well: a "../up.bm" that was followed would leave up.mat
    // here.
    EXPECT_EQ(DirectoryEntries(work.Path()), (std::vector<std::string>{"TEXTURES.GOB", "out"}));
}

// --- Transparency -------------------------------------------------------------------

struct Texture {
    // The parts of a MAT texture that transparency changes: whether a key is set, which index it
    // is, and the pixels that must agree with it.
    std::int32_t keyUsed;
    std::int32_t keyIndex;
    Bytes pixels;  // level 0
};

std::vector<Texture> TexturesOf(const std::string& matPath) {
    CMatFile mat;
    LoadMat(matPath, mat);
    std::vector<Texture> textures;
    // Level 0 is fetched with at(), so a texture without levels raises an exception instead of
    // reading past the end.
    for (const MatTexture& texture : mat.m_textures)
        textures.push_back({texture.m_reserved[0], texture.m_reserved[2], texture.m_levels.at(0).m_pixels});
    return textures;
}

TEST_F(ArchiveRunTest, SeeThroughPicturesKeepColourZeroAsTheirKey) {
    // One row of the colours 0, 1 and 2. Unkeyed they become 2, 0 and 3. Keyed, 0 stays 0 and the
    // rest are matched among 1 to 255, which gives 0, 1 and 3. The second picture of mixed.bm is
    // not see-through, so the key must be set for each picture and not for the whole file.
    WriteFileBytes(work / "grate.bm", SingleBm(3, 1, {0, 1, 2}, 0x3E));
    WriteFileBytes(work / "mixed.bm", MultipleBm({{{0, 1, 2}, 0x3E}, {{0, 1, 2}, 0x36}}));
    struct Case {
        bool transparency;
        bool convert;
        MatchMethod match;
        Texture grate;
        Texture mixedKeyed;
    };
    const Case cases[] = {
        // As ever: colour 1's nearest is index 0, which would turn see-through.
        {false, true, MatchMethod::weighted, {0, 0, {2, 0, 3}}, {0, 0, {2, 0, 3}}},
        {true, true, MatchMethod::weighted, {1, 0, {0, 1, 3}}, {1, 0, {0, 1, 3}}},
        // Every colour stands exactly in the colormap, so OKLab finds the same.
        {true, true, MatchMethod::oklab, {1, 0, {0, 1, 3}}, {1, 0, {0, 1, 3}}},
        {true, false, MatchMethod::weighted, {1, 0, {0, 1, 2}}, {1, 0, {0, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.transparency) + " " + std::to_string(c.convert));
        ConversionSettings settings = Settings();
        settings.directory = work.Path();
        // A second level of a 3 x 1 picture would be 1 x 0, so there is just one.
        settings.mipmapCount = 1;
        settings.transparency = c.transparency;
        settings.convertColours = c.convert;
        settings.matchMethod = c.match;
        RecordingObserver observer;
        RunConversion(settings, observer);
        // What the unflagged picture must be in every case: no key, and pixels that depend only on
        // whether colours are converted, even when transparency is on.
        const Texture opaque = c.convert ? Texture{0, 0, {2, 0, 3}} : Texture{0, 0, {0, 1, 2}};
        for (const auto& [path, expected] : {std::pair{work / "grate.mat", std::vector<Texture>{c.grate}},
                                             std::pair{work / "mixed.mat", std::vector<Texture>{c.mixedKeyed, opaque}}}) {
            SCOPED_TRACE(path);
            const std::vector<Texture> got = TexturesOf(path);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k].keyUsed, expected[k].keyUsed);
                EXPECT_EQ(got[k].keyIndex, expected[k].keyIndex);
                EXPECT_EQ(got[k].pixels, expected[k].pixels);
            }
        }
    }
}

TEST_F(ArchiveRunTest, SeeThroughPicturesKeepTheirKeyInBoxLevels) {
    // 2 x 2 see-through pictures, columns bottom row first. Keyed, Dark
    // Forces 0 stays 0 and 5 becomes 6. "half" is half key: level 1 is the
    // key, though its top left pixel is not. "quarter" has one key, at its
    // top left: level 1 is the mean of its other three pixels, all 6.
    WriteFileBytes(work / "half.bm", SingleBm(2, 2, {0, 5, 0, 5}, 0x3E));
    // Column 0 is 5 below and 0 above, column 1 is 5 twice. One key among four pixels is less than
    // half, so it must neither become the result nor take part in the mean.
    WriteFileBytes(work / "quarter.bm", SingleBm(2, 2, {5, 0, 5, 5}, 0x3E));
    struct Case {
        bool convert;
        Bytes half, quarter;  // level 1 of each
    };
    // Both levels hold one pixel. The three pixels averaged in "quarter" are equal, so the mean is
    // that colour exactly: 6 when 5 has been converted, and 5 when it has not.
    const Case cases[] = {{true, {0}, {6}}, {false, {0}, {5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.convert ? "converted" : "not converted");
        ConversionSettings settings = Settings();
        settings.directory = work.Path();
        settings.mipmapCount = 2;
        settings.transparency = true;
        settings.convertColours = c.convert;
        settings.mipFilter = MipFilter::box;
        RecordingObserver observer;
        RunConversion(settings, observer);
        for (const auto& [name, level1] : {std::pair{"half.mat", c.half}, std::pair{"quarter.mat", c.quarter}}) {
            SCOPED_TRACE(name);
            CMatFile mat;
            LoadMat(work / name, mat);
            ASSERT_EQ(mat.m_textures.size(), 1u);
            // Checked before level 1 is indexed, so a MAT with fewer levels ends the test here
            // rather than reading past the end.
            ASSERT_EQ(mat.m_textures[0].m_levels.size(), 2u);
            EXPECT_EQ(mat.m_textures[0].m_levels[1].m_pixels, level1);
        }
    }
}

TEST_F(ArchiveRunTest, ASeeThroughPicturesSolidColourLeavesOutItsKey) {
    // Columns bottom row first. Keyed, Dark Forces 0 stays 0 and 5 becomes 6;
    // unkeyed, 0 becomes 2. Three 6 and a 2 make 5 in linear light.
    WriteFileBytes(work / "grate.bm", SingleBm(2, 2, {5, 0, 5, 5}, 0x3E));
    WriteFileBytes(work / "holes.bm", SingleBm(2, 2, {0, 0, 0, 0}, 0x3E));
    // The same pixels as grate.bm without the see-through flag, so its 0 is an ordinary colour and
    // counts in the mean even when transparency is on.
    WriteFileBytes(work / "plate.bm", SingleBm(2, 2, {5, 0, 5, 5}));
    struct Case {
        bool transparency;
        std::int32_t grate, holes, plate;
    };
    // Keyed, grate has only 6 left to average, and holes has nothing but key and so gives the key,
    // 0. Unkeyed, grate is averaged like plate, and holes is 2 throughout. In red, index 6 is 20,
    // index 2 is 0 and index 5 is 16, so one dark pixel in four moves the result from 6 to 5.
    const Case cases[] = {{true, 6, 0, 5}, {false, 5, 2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transparency ? "keyed" : "not keyed");
        ConversionSettings settings = Settings();
        settings.directory = work.Path();
        settings.solidColour = true;
        settings.transparency = c.transparency;
        RecordingObserver observer;
        RunConversion(settings, observer);
        for (const auto& [name, colour] : {std::pair{"grate.mat", c.grate}, {"holes.mat", c.holes}, {"plate.mat", c.plate}}) {
            CMatFile mat;
            LoadMat(work / name, mat);
            // The solid colour is read from the material's first record, not from a texture.
            EXPECT_EQ(mat.m_records.at(0).m_nField4, colour) << name;
        }
    }
}

TEST_F(ArchiveRunTest, AutomaticLevelsArePerPictureAndShownOnTheWritingLine) {
    // 16 x 4 reads right at 3 levels (16, 8, 4 wide), 8 x 2 at 2, 12 x 1 at 1.
    WriteFileBytes(work / "frames.bm", MultipleBm({{Bytes(64, 3), 0x36, 4}, {Bytes(16, 4), 0x36, 2}, {Bytes(12, 5), 0x36}}));
    // Level 1 of a 4 x 4 picture would be 2 wide, which is not a multiple of 4, so it gets one
    // level. With one picture the writing line says "1 level" rather than giving a list.
    WriteFileBytes(work / "square.bm", SingleBm(4, 4, wallPixels));
    ConversionSettings settings = Settings();
    settings.directory = work.Path();
    settings.mipmapCount = 9;  // not used
    settings.automaticMipmaps = true;
    WarningObserver observer;
    RunConversion(settings, observer);
    // The pictures are counted from 0, so picture 2 is the third, 12 x 1. No warning of too many
    // levels is expected, though one would come if the 9 set above were used.
    EXPECT_EQ(observer.CallsStartingWith({"status Writing", "warning"}), (std::vector<std::string>{
                           "warning " + work / "frames.bm: picture 2 is 12 x 1 pixels; Jedi Knight draws only sides that "
                                                "are powers of two",
                           "status Writing " + work / "frames.mat (levels 3, 2, 1)...",
                           "status Writing " + work / "square.mat (1 level)...",
                       }));
    CMatFile mat;
    LoadMat(work / "frames.mat", mat);
    ASSERT_EQ(mat.m_textures.size(), 3u);
    const std::int32_t counts[] = {3, 2, 1};
    for (std::size_t k = 0; k < 3; ++k) {
        // The stored count and the levels actually read must agree with each other as well as with
        // the expected number.
        EXPECT_EQ(mat.m_textures[k].m_nMipmapCount, counts[k]);
        EXPECT_EQ(mat.m_textures[k].m_levels.size(), static_cast<std::size_t>(counts[k]));
    }
    // A single picture's material is the one its count gives.
    const Bytes automatic = ReadFileBytes(work / "square.mat");
    settings.automaticMipmaps = false;
    settings.mipmapCount = 1;
    RunConversion(settings, observer);
    EXPECT_EQ(ReadFileBytes(work / "square.mat"), automatic);
}

// --- Warnings -------------------------------------------------------------------------

TEST_F(ArchiveRunTest, StrictRefusesAMaterialTheEngineBreaksOnAndConvertsTheRest) {
    // "narrow" is misread at level 0; "tall" is 4 wide at 1 level, only not
    // a power of two high, which the engine does not break on.
    const Bytes bm = SingleBm(4, 4, wallPixels);
    // A.BM is 4 x 4 and raises nothing, so it shows that pictures on either side of the refused
    // one are still converted. TALL.BM has 12 pixels for 4 x 3.
    WriteFileBytes(archive, Gob({{"A.BM", bm}, {"NARROW.BM", SingleBm(2, 4, doorPixels)}, {"TALL.BM", SingleBm(4, 3, Bytes(12, 7))}}));
    for (const bool gob : {false, true}) {
        SCOPED_TRACE(gob ? "into a GOB" : "into a directory");
        ConversionSettings settings = Settings();
        settings.archivePath = archive;
        // With more levels even A.BM would be complained of, since its level 1 is only 2 pixels
        // wide.
        settings.mipmapCount = 1;
        settings.strict = true;
        settings.outputPath = gob ? work / "strict.gob" : work / "out" + pathSeparator;
        WarningObserver observer;
        RunConversion(settings, observer);
        // The refusal takes the place of a warning for NARROW.BM, while TALL.BM keeps its warning
        // under strict. A.BM must not appear at all.
        EXPECT_EQ(observer.CallsStartingWith({"warning", "refused"}), (std::vector<std::string>{
                               "refused " + archive + "/NARROW.BM: level 0 of the picture is 2 pixels wide, not a "
                                                      "multiple of 4: the engine's desktop builds misread it",
                               "warning " + archive + "/TALL.BM: the picture is 4 x 3 pixels; Jedi Knight draws only "
                                                      "sides that are powers of two",
                           }));
        // A refused file does not make the run fail: it reaches its last status, which adds the
        // number refused.
        EXPECT_EQ(observer.Statuses().back(), "Done. 1 file refused.");
        if (gob) {
            std::vector<std::string> names;
            const CGobArchive written(settings.outputPath);
            for (const GobEntry& entry : written.Entries()) names.push_back(entry.name);
            // The refused picture leaves no entry, not even an empty one. The two others are in
            // lower case here but keep their own case in the directory below.
            EXPECT_EQ(names, (std::vector<std::string>{"mat\\a.mat", "mat\\tall.mat"}));
        } else {
            EXPECT_EQ(DirectoryEntries(settings.outputPath), (std::vector<std::string>{"A.mat", "TALL.mat"}));
        }
    }
}

TEST_F(ArchiveRunTest, LimitsOfJediKnightAreReportedAsWarnings) {
    // Only the version differs from the usual colormap. It brings a warning and the run goes on
    // with it.
    WriteFileBytes(inputs / "old.cmp", ColormapFile(29));
    WriteFileBytes(work / "odd.bm", SingleBm(3, 2, {1, 2, 3, 4, 5, 6}));
    WriteFileBytes(work / "fine.bm", SingleBm(2, 4, doorPixels));
    // Seventeen pictures of 4 x 1, one more than the limit. Their sides are powers of two and
    // their width is a multiple of 4, so those two warnings must stay away.
    WriteFileBytes(work / "many.bm", MultipleBm(std::vector<Frame>(17, Frame{{1, 2, 3, 4}, 0x36})));
    ConversionSettings settings = Settings();
    settings.directory = work.Path();
    settings.colormapPath = inputs / "old.cmp";
    // One above the limit of 4, and also enough for every picture here to shrink to nothing.
    settings.mipmapCount = 5;
    WarningObserver observer;
    RunConversion(settings, observer);

    std::vector<std::string> warnings;
    // The loading statuses are kept with the warnings, so the comparison also shows that each
    // warning comes after the loading of the file it is about and before that of the next.
    for (const std::string& call : observer.calls)
        if (call.rfind("warning ", 0) == 0 || call.rfind("status Loading ", 0) == 0) warnings.push_back(call);
    const std::string levels = ": 5 mipmap levels; Jedi Knight crashes on more than 4";
    // Only the first level to vanish is named: 2 x 4 goes to 1 x 2 and then 0 x 1, 3 x 2 to 1 x 1
    // and then 0 x 0, and 4 x 1 straight to 2 x 0. In many.bm the same holds for all 17 pictures,
    // but picture 0 alone is reported. fine.bm, whose sides are powers of two, is still warned of
    // for its width of 2.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "status Loading Colormap " + settings.colormapPath + "...",
                            "warning " + settings.colormapPath + ": colormap version 29; Jedi Knight reads only version 30",
                            "status Loading Dark Forces Palette " + settings.palettePath + "...",
                            "status Loading " + work / "fine.bm...",
                            "warning " + work / "fine.bm" + levels,
                            "warning " + work / "fine.bm: mipmap level 2 of the picture is 0 x 1 pixels: its levels shrink to nothing",
                            "warning " + work / "fine.bm: level 0 of the picture is 2 pixels wide, not a multiple of 4: "
                                                "the engine's desktop builds misread it",
                            "status Loading " + work / "many.bm...",
                            "warning " + work / "many.bm" + levels,
                            "warning " + work / "many.bm: mipmap level 1 of picture 0 is 2 x 0 pixels: its levels shrink to nothing",
                            "warning " + work / "many.bm: 17 pictures; Jedi Knight crashes on a material of more than 16",
                            "status Loading " + work / "odd.bm...",
                            "warning " + work / "odd.bm: the picture is 3 x 2 pixels; Jedi Knight draws only sides that are powers of two",
                            "warning " + work / "odd.bm" + levels,
                            "warning " + work / "odd.bm: mipmap level 2 of the picture is 0 x 0 pixels: its levels shrink to nothing",
                            "warning " + work / "odd.bm: level 0 of the picture is 3 pixels wide, not a multiple of 4: "
                                               "the engine's desktop builds misread it",
                        }));
}

}  // namespace
