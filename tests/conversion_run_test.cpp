// The conversion run end to end on real files: the order of its steps and
// status texts, its progress, the MAT files it writes, and how it ends at
// the first error. Also the output-name rule.
#include "core/conversion_run.h"
#include "core/conversion_settings.h"
#include "io/directory.h"
#include "io/file.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// --- Fixture files ---------------------------------------------------------------

// One picture in storage order: column by column from the left, each column
// from the bottom row up.
struct Picture {
    std::int16_t width;
    std::int16_t height;
    Bytes pixels;
};

// A single BM file: the 32-byte header, then width x height pixel bytes.
Bytes SingleBm(const Picture& picture) {
    return ByteBuilder()
        .Text("BM ").U8(0x1E)
        .I16(picture.width).I16(picture.height)
        .I16(0).I16(0)           // auxX, auxY
        .U8(0).U8(0).U16(0)      // byteA, byteB, compression
        .U32(static_cast<std::uint32_t>(picture.pixels.size()))
        .Repeat(12, 0)
        .Append(picture.pixels)
        .Build();
}

// A multiple BM file: main header with width 1 and auxY pictures, two spare
// bytes, one offset per picture, then each picture's 28-byte sub-header and
// its pixel bytes.
Bytes MultipleBm(const std::vector<Picture>& pictures) {
    ByteBuilder file;
    file.Text("BM ").U8(0x1E).I16(1).I16(0x22).I16(0).I16(static_cast<std::int16_t>(pictures.size()));
    file.U8(0).U8(0).U16(0).U32(0).Repeat(12, 0);
    file.U8(0).U8(0);
    for (std::size_t i = 0; i < pictures.size(); ++i) file.U32(static_cast<std::uint32_t>(0x1000 + i));
    for (const Picture& picture : pictures) {
        file.I16(picture.width).I16(picture.height).I16(0).I16(0);
        file.U32(static_cast<std::uint32_t>(picture.pixels.size()));
        file.U8(0).Repeat(3, 0).Repeat(3, 0).Repeat(5, 0).U8(0).Repeat(3, 0);
        file.Append(picture.pixels);
    }
    return file.Build();
}

// 6-bit to 8-bit in integers: (255 v + 31) / 63.
int Expand(int v) { return (255 * v + 31) / 63; }

// The Dark Forces palette: entry i is (i % 64, i / 64, 0), 256 distinct colours.
Bytes PaletteFile() {
    ByteBuilder file;
    for (int i = 0; i < 256; ++i) file.U8(static_cast<std::uint8_t>(i % 64)).U8(static_cast<std::uint8_t>(i / 64)).U8(0);
    return file.Build();
}

// A colormap without transparency table whose palette holds the expanded Dark
// Forces colours in reverse: Dark Forces index i finds its own colour exactly
// at Jedi Knight index 255 - i, and nowhere else.
Bytes ColormapFile() {
    Bytes palette(768);
    for (int i = 0; i < 256; ++i) {
        const int j = 255 - i;
        palette[3 * j] = static_cast<std::uint8_t>(Expand(i % 64));
        palette[3 * j + 1] = static_cast<std::uint8_t>(Expand(i / 64));
        palette[3 * j + 2] = 0;
    }
    return ByteBuilder()
        .Text("CMP ").I32(30).I32(0)  // signature, version, no transparency table
        .Repeat(52, 0)
        .Append(palette)
        .Repeat(64 * 256, 7)          // light levels
        .Build();
}

std::uint8_t Remapped(std::uint8_t index) { return static_cast<std::uint8_t>(255 - index); }
std::uint8_t Unchanged(std::uint8_t index) { return index; }

// The preview colour of a Dark Forces index under PaletteFile().
std::uint32_t ViewColour(int index) {
    return static_cast<std::uint32_t>(Expand(index % 64) + Expand(index / 64) * 256);
}

std::string Pixel(int x, int y, std::uint32_t colour) {
    char text[64];
    std::snprintf(text, sizeof text, "pixel %d %d 0x%08x", x, y, static_cast<unsigned>(colour));
    return text;
}

// The preview calls for an image small enough not to be clipped: each column
// from its bottom row (r = 0) up, row y from the top being r = height - 1 - y.
std::vector<std::string> PreviewCalls(const std::vector<Picture>& pictures) {
    std::vector<std::string> calls{"begin"};
    for (const Picture& picture : pictures) {
        for (int x = 0; x < picture.width; ++x)
            for (int r = 0; r < picture.height; ++r)
                calls.push_back(Pixel(x, picture.height - 1 - r, ViewColour(picture.pixels[x * picture.height + r])));
    }
    calls.push_back("end");
    return calls;
}

// The MAT file of pictures with one mipmap level: 76-byte header, a 40-byte
// record per texture, then per texture its 24-byte block header and its
// pixels in rows from the top, each row from the left.
Bytes ExpectedMat(const std::vector<Picture>& pictures, std::uint8_t (*map)(std::uint8_t)) {
    const auto count = static_cast<std::int32_t>(pictures.size());
    ByteBuilder file;
    file.Text("MAT ").I32(50).I32(2).I32(count).I32(count).I32(0).I32(8);
    for (int i = 0; i < 12; ++i) file.I32(0);
    for (std::int32_t k = 0; k < count; ++k) {
        file.I32(8).I32(0).U32(0x3F800000).U32(0x3F800000).U32(0x3F800000).U32(0x3F800000);
        file.I32(0).I32(0).U32(0xBFF78482).I32(k);
    }
    for (const Picture& picture : pictures) {
        file.I32(picture.width).I32(picture.height).I32(0).I32(0).I32(0).I32(1);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                file.U8(map(picture.pixels[x * picture.height + (picture.height - 1 - y)]));
    }
    return file.Build();
}

long Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<long>(std::count(calls.begin(), calls.end(), call));
}

// Where the process is: a name in its current directory, made absolute.
std::string CurrentDirectory() { return MakeAbsolutePath("probe"); }

const Picture door{2, 2, {1, 2, 3, 4}};
const Picture midFirst{3, 1, {10, 20, 30}};
const Picture midSecond{1, 2, {200, 201}};
const Picture wall{3, 2, {0, 63, 64, 127, 128, 255}};

class ConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(palettePath, PaletteFile());
        WriteFileBytes(colormapPath, ColormapFile());
    }

    ConversionSettings Settings(const std::string& directory, bool convertColours) const {
        ConversionSettings settings;
        settings.directory = directory;
        settings.palettePath = palettePath;
        settings.colormapPath = colormapPath;
        settings.convertColours = convertColours;
        settings.mipmapCount = 1;
        settings.colourWeight = 2.5;
        return settings;
    }

    std::vector<std::string> PreparationCalls(const ConversionSettings& settings) const {
        return {
            "status Creating view palette...",
            "status Loading Colormap " + settings.colormapPath + "...",
            "status Loading Dark Forces Palette " + settings.palettePath + "...",
            "status Creating Conversion Table (may take a minute)...",
        };
    }

    TempDirectory inputs;    // the palette and the colormap
    TempDirectory textures;  // the directory that is converted
    const std::string palettePath = inputs / "df.pal";
    const std::string colormapPath = inputs / "jk.cmp";
    // Last, so that it restores the current directory before the directories go.
    CurrentDirectoryGuard guard;
};

class ConversionRunSwitchTest : public ConversionRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConversionRunSwitchTest, ConvertsEveryBmFileOfTheDirectoryInOrder) {
    const bool convert = GetParam();
    WriteFileBytes(textures / "WALL.BM", SingleBm(wall));
    WriteFileBytes(textures / "door.bm", SingleBm(door));
    WriteFileBytes(textures / "Mid.Bm", MultipleBm({midFirst, midSecond}));
    WriteFileBytes(textures / "readme.txt", ByteBuilder().Text("not a texture").Build());
    WriteFileBytes(textures / "photo.bmp", SingleBm(door));
    MakeDirectory(textures / "x.bm");

    const ConversionSettings settings = Settings(textures.Path(), convert);
    RecordingObserver observer;
    RunConversion(settings, observer);

    std::vector<std::string> expected = PreparationCalls(settings);
    expected.insert(expected.end(), {"position 0", "stepsize 1", "range 0 3"});
    const struct {
        const char* name;
        const char* output;
        std::vector<Picture> pictures;
    } files[] = {
        {"door.bm", "door.mat", {door}},
        {"Mid.Bm", "Mid.mat", {midFirst, midSecond}},
        {"WALL.BM", "WALL.mat", {wall}},
    };
    for (const auto& file : files) {
        expected.push_back("status Loading " + textures.Path() + file.name + "...");
        // The preview always shows the indices as loaded, in Dark Forces colours.
        for (const std::string& call : PreviewCalls(file.pictures)) expected.push_back(call);
        if (convert) expected.push_back("status Converting Color Information...");
        expected.push_back("status Writing " + textures.Path() + file.output + "...");
        expected.push_back("step");
    }
    expected.push_back("position 0");
    expected.push_back("status Done.");
    EXPECT_EQ(observer.calls, expected);

    for (const auto& file : files) {
        SCOPED_TRACE(file.output);
        EXPECT_EQ(ReadFileBytes(textures / file.output), ExpectedMat(file.pictures, convert ? Remapped : Unchanged));
    }
    EXPECT_FALSE(FileExists(textures / "x.mat"));
    EXPECT_FALSE(FileExists(textures / "photo.mat"));
    EXPECT_FALSE(FileExists(textures / "readme.mat"));
    EXPECT_EQ(ReadFileBytes(textures / "photo.bmp"), SingleBm(door));

    // The run leaves the process in the converted directory.
    EXPECT_EQ(CurrentDirectory(), textures / "probe");
}

INSTANTIATE_TEST_SUITE_P(ColourSwitch, ConversionRunSwitchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "ColoursConverted" : "IndicesKept";
                         });

// A front end without a preview area is asked for no preview at all; the
// rest of the run and the files written are the same.
TEST_F(ConversionRunTest, FrontEndWithoutPreviewGetsNoPreviewCalls) {
    struct NoPreviewObserver : RecordingObserver {
        bool ShowsPreview() const override { return false; }
    };
    WriteFileBytes(textures / "door.bm", SingleBm(door));
    WriteFileBytes(textures / "mid.bm", MultipleBm({midFirst, midSecond}));
    const ConversionSettings settings = Settings(textures.Path(), true);
    NoPreviewObserver observer;
    RunConversion(settings, observer);

    std::vector<std::string> expected = PreparationCalls(settings);
    expected.insert(expected.end(), {"position 0", "stepsize 1", "range 0 2"});
    for (const char* name : {"door", "mid"}) {
        expected.push_back("status Loading " + textures.Path() + name + ".bm...");
        expected.push_back("status Converting Color Information...");
        expected.push_back("status Writing " + textures.Path() + name + ".mat...");
        expected.push_back("step");
    }
    expected.push_back("position 0");
    expected.push_back("status Done.");
    EXPECT_EQ(observer.calls, expected);
    EXPECT_EQ(ReadFileBytes(textures / "door.mat"), ExpectedMat({door}, Remapped));
    EXPECT_EQ(ReadFileBytes(textures / "mid.mat"), ExpectedMat({midFirst, midSecond}, Remapped));
}

TEST_F(ConversionRunTest, SecondRunOverTheSameDirectoryReplacesEachMatOnce) {
    WriteFileBytes(textures / "door.bm", SingleBm(door));
    WriteFileBytes(textures / "WALL.BM", SingleBm(wall));

    RecordingObserver first;
    RunConversion(Settings(textures.Path(), true), first);
    ASSERT_EQ(ReadFileBytes(textures / "door.mat"), ExpectedMat({door}, Remapped));

    RecordingObserver second;
    RunConversion(Settings(textures.Path(), false), second);
    EXPECT_EQ(Count(second.calls, "range 0 2"), 1);
    EXPECT_EQ(Count(second.calls, "step"), 2);
    EXPECT_EQ(ReadFileBytes(textures / "door.mat"), ExpectedMat({door}, Unchanged));
    EXPECT_EQ(ReadFileBytes(textures / "WALL.mat"), ExpectedMat({wall}, Unchanged));
}

TEST_F(ConversionRunTest, DirectoryWithoutBmFilesRunsToDone) {
    WriteFileBytes(textures / "readme.txt", ByteBuilder().Text("nothing to convert").Build());
    MakeDirectory(textures / "folder.bm");

    const ConversionSettings settings = Settings(textures.Path(), true);
    RecordingObserver observer;
    RunConversion(settings, observer);

    std::vector<std::string> expected = PreparationCalls(settings);
    expected.insert(expected.end(), {"position 0", "stepsize 1", "range 0 0", "position 0", "status Done."});
    EXPECT_EQ(observer.calls, expected);
}

TEST_F(ConversionRunTest, MipmapCountReachesTheWriterUnchecked) {
    WriteFileBytes(textures / "door.bm", SingleBm(door));
    // The texture block's sixth field (offset 76 + 40 + 20) holds the count;
    // a 2 x 2 picture has levels of 4 and 1 bytes, and none below 1 x 1.
    const struct {
        std::int32_t mipmapCount;
        std::size_t size;
    } cases[] = {{0, 140}, {-1, 140}, {2, 145}, {5, 145}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mipmap count " + std::to_string(c.mipmapCount));
        ConversionSettings settings = Settings(textures.Path(), false);
        settings.mipmapCount = c.mipmapCount;
        RecordingObserver observer;
        RunConversion(settings, observer);
        const Bytes mat = ReadFileBytes(textures / "door.mat");
        ASSERT_EQ(mat.size(), c.size);
        const std::uint32_t stored = mat[136] | mat[137] << 8 | mat[138] << 16 | static_cast<std::uint32_t>(mat[139]) << 24;
        EXPECT_EQ(stored, static_cast<std::uint32_t>(c.mipmapCount));
    }
}

TEST_F(ConversionRunTest, BrokenPaletteOrColormapEndsTheRunBeforeTheDirectory) {
    WriteFileBytes(inputs / "short.pal", ByteBuilder().Repeat(767, 1).Build());
    const Bytes colormap = ColormapFile();
    WriteFileBytes(inputs / "short.cmp", Bytes(colormap.begin(), colormap.end() - 1));
    WriteFileBytes(textures / "WALL.BM", SingleBm(wall));
    const std::string noFolder = std::string("nowhere") + pathSeparator;

    const struct {
        const char* what;
        std::string palette, colormap;  // names inside the inputs directory
        bool convertColours;
        bool failsAtColormap;  // else at the view palette, the first step
        FileError::Kind kind;
        bool named;  // the error names the failing file as passed
    } cases[] = {
        {"palette missing", "missing.pal", "jk.cmp", true, false, FileError::fileNotFound, true},
        {"palette missing, colours off", "missing.pal", "jk.cmp", false, false, FileError::fileNotFound, true},
        {"palette in a missing folder", noFolder + "df.pal", "jk.cmp", true, false, FileError::badPath, true},
        {"palette of 767 bytes", "short.pal", "jk.cmp", true, false, FileError::endOfFile, false},
        {"colormap missing", "df.pal", "missing.cmp", true, true, FileError::fileNotFound, true},
        {"colormap missing, colours off", "df.pal", "missing.cmp", false, true, FileError::fileNotFound, true},
        {"colormap one byte short", "df.pal", "short.cmp", true, true, FileError::endOfFile, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConversionSettings settings = Settings(textures.Path(), c.convertColours);
        settings.palettePath = inputs / c.palette;
        settings.colormapPath = inputs / c.colormap;
        const std::string before = CurrentDirectory();
        RecordingObserver observer;
        const FileError error = FileErrorOf([&] { RunConversion(settings, observer); });
        EXPECT_EQ(error.kind, c.kind);
        const std::string& failing = c.failsAtColormap ? settings.colormapPath : settings.palettePath;
        EXPECT_EQ(error.fileName, c.named ? failing : std::string());
        EXPECT_EQ(error.fileInHand, failing);
        std::vector<std::string> expected = PreparationCalls(settings);
        expected.resize(c.failsAtColormap ? 2 : 1);
        EXPECT_EQ(observer.calls, expected);
        EXPECT_FALSE(FileExists(textures / "WALL.mat"));
        EXPECT_EQ(CurrentDirectory(), before);
    }
}

TEST_F(ConversionRunTest, ErrorAtTheSecondFileKeepsTheFirstAndStopsTheRest) {
    const Bytes truncated = ByteBuilder()
                                .Append(SingleBm(Picture{4, 4, {}}))  // header of a 4 x 4 picture...
                                .Repeat(10, 9)                       // ...with 10 of its 16 bytes
                                .Build();
    const struct {
        const char* what;
        bool blockOutput;  // else the second BM file is truncated
        FileError::Kind kind;
        const char* fileName;  // inside the directory; empty for none
    } cases[] = {
        {"truncated BM file", false, FileError::endOfFile, ""},
        {"a folder where the MAT file should go", true, FileError::accessDenied, "b.mat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory directory;
        // Declared after the directory: the run enters it, and it must be
        // left again before the directory goes.
        CurrentDirectoryGuard leave;
        WriteFileBytes(directory / "a.bm", SingleBm(door));
        WriteFileBytes(directory / "b.bm", c.blockOutput ? SingleBm(wall) : truncated);
        WriteFileBytes(directory / "c.bm", SingleBm(door));
        if (c.blockOutput) MakeDirectory(directory / "b.mat");

        const ConversionSettings settings = Settings(directory.Path(), true);
        RecordingObserver observer;
        const FileError error = FileErrorOf([&] { RunConversion(settings, observer); });
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.fileName, *c.fileName ? directory / c.fileName : std::string());
        // The file in hand, apart from the text: the BM being loaded, the MAT being written.
        EXPECT_EQ(error.fileInHand, directory / (c.blockOutput ? "b.mat" : "b.bm"));

        std::vector<std::string> expected = PreparationCalls(settings);
        expected.insert(expected.end(), {
            "position 0", "stepsize 1", "range 0 3",
            "status Loading " + directory.Path() + "a.bm...", "begin", "end",
            "status Converting Color Information...",
            "status Writing " + directory.Path() + "a.mat...", "step",
            "status Loading " + directory.Path() + "b.bm...",
        });
        if (c.blockOutput) {
            expected.insert(expected.end(), {
                "begin", "end", "status Converting Color Information...",
                "status Writing " + directory.Path() + "b.mat...",
            });
        }
        // One step for the one file completed; the position is not reset.
        EXPECT_EQ(observer.CallsWithoutPixels(), expected);

        EXPECT_EQ(ReadFileBytes(directory / "a.mat"), ExpectedMat({door}, Remapped));
        if (!c.blockOutput) {
            EXPECT_FALSE(FileExists(directory / "b.mat"));
        }
        EXPECT_FALSE(FileExists(directory / "c.mat"));
    }
}

TEST_F(ConversionRunTest, DirectoryTextWithoutSeparatorIsListedButNotJoined) {
    WriteFileBytes(textures / "WALL.BM", SingleBm(wall));
    const std::string directory = textures.Path().substr(0, textures.Path().size() - 1);

    const ConversionSettings settings = Settings(directory, true);
    RecordingObserver observer;
    const FileError error = FileErrorOf([&] { RunConversion(settings, observer); });
    // The folder above exists; the joined name does not.
    EXPECT_EQ(error.kind, FileError::fileNotFound);
    EXPECT_EQ(error.fileName, directory + "WALL.BM");
    std::vector<std::string> expected = PreparationCalls(settings);
    expected.insert(expected.end(),
                    {"position 0", "stepsize 1", "range 0 1", "status Loading " + directory + "WALL.BM..."});
    EXPECT_EQ(observer.calls, expected);
    EXPECT_EQ(CurrentDirectory(), textures / "probe");
    EXPECT_FALSE(FileExists(textures / "WALL.mat"));
}

TEST_F(ConversionRunTest, MissingDirectoryListsTheCurrentOneInstead) {
    WriteFileBytes(textures / "a.bm", SingleBm(door));
    const std::string missing = textures.Path() + "missing" + pathSeparator;

    // The current directory holds a BM file: its joined path names the missing folder.
    ChangeCurrentDirectory(textures.Path());
    RecordingObserver observer;
    const FileError error = FileErrorOf([&] { RunConversion(Settings(missing, true), observer); });
    EXPECT_EQ(error.kind, FileError::badPath);
    EXPECT_EQ(error.fileName, missing + "a.bm");
    EXPECT_EQ(Count(observer.calls, "range 0 1"), 1);
    EXPECT_EQ(observer.calls.back(), "status Loading " + missing + "a.bm...");
    EXPECT_EQ(CurrentDirectory(), textures / "probe");

    // The current directory holds none: the run completes.
    ChangeCurrentDirectory(inputs.Path());
    RecordingObserver empty;
    RunConversion(Settings(missing, true), empty);
    EXPECT_EQ(Count(empty.calls, "range 0 0"), 1);
    EXPECT_EQ(empty.calls.back(), "status Done.");
    EXPECT_EQ(CurrentDirectory(), inputs / "probe");
}

TEST_F(ConversionRunTest, EmptyDirectoryTextConvertsTheCurrentDirectory) {
    WriteFileBytes(textures / "a.bm", SingleBm(wall));
    ChangeCurrentDirectory(textures.Path());

    RecordingObserver observer;
    RunConversion(Settings("", false), observer);
    const std::vector<std::string> statuses = observer.Statuses();
    ASSERT_EQ(statuses.size(), 7u);
    EXPECT_EQ(statuses[4], "Loading a.bm...");
    EXPECT_EQ(statuses[5], "Writing a.mat...");
    EXPECT_EQ(statuses[6], "Done.");
    EXPECT_EQ(ReadFileBytes(textures / "a.mat"), ExpectedMat({wall}, Unchanged));
}

TEST_F(ConversionRunTest, RelativePalettePathsAreReadFromTheDirectoryCurrentAtTheStart) {
    WriteFileBytes(textures / "door.bm", SingleBm(door));
    ChangeCurrentDirectory(inputs.Path());
    ConversionSettings settings = Settings(textures.Path(), true);
    settings.palettePath = "df.pal";
    settings.colormapPath = "jk.cmp";

    RecordingObserver first;
    RunConversion(settings, first);
    const std::vector<std::string> statuses = first.Statuses();
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(statuses[1], "Loading Colormap jk.cmp...");
    EXPECT_EQ(statuses[2], "Loading Dark Forces Palette df.pal...");
    EXPECT_EQ(ReadFileBytes(textures / "door.mat"), ExpectedMat({door}, Remapped));

    // The first run left the process in the textures' directory, where the
    // same relative names find nothing.
    RecordingObserver second;
    const FileError error = FileErrorOf([&] { RunConversion(settings, second); });
    EXPECT_EQ(error.kind, FileError::fileNotFound);
    EXPECT_EQ(error.fileName, "df.pal");
    EXPECT_EQ(second.calls, (std::vector<std::string>{"status Creating view palette..."}));
}

// --- Output names ----------------------------------------------------------------

TEST(MakeOutputNameTest, BlanksTheOldExtensionTrimsAndAppends) {
    const struct {
        const char* input;
        const char* oldExtension;
        const char* expected;
    } cases[] = {
        {"C:\\DARK\\BMs\\WALL.BM", "bm", "C:\\DARK\\BMs\\WALL.mat"},
        {"C:\\DARK\\BMs\\wall.bm", "bm", "C:\\DARK\\BMs\\wall.mat"},
        {"C:\\DARK\\BMs\\Door 2.Bm", "bm", "C:\\DARK\\BMs\\Door 2.mat"},
        {"/home/df/WALL.BM", "bm", "/home/df/WALL.mat"},
        // Only the extension's length counts, not its letters.
        {"file.xyz", "bm", "file.xmat"},
        // White space left in front of the blanks goes too...
        {"abc \t\n\v\f\rbm", "bm", "abcmat"},
        // ...and trailing blanks of the input are what gets blanked.
        {"WALL.BM  ", "bm", "WALL.BMmat"},
        // Other bytes are not white space.
        {"a\x01" "bm", "bm", "a\x01mat"},
        {"a\xA0" "bm", "bm", "a\xA0mat"},
        {"a.bm", "", "a.bmmat"},
        // An old extension longer than the path blanks all of it.
        {"ab", "bmp", "mat"},
        {"", "bm", "mat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(MakeOutputName(c.input, c.oldExtension, "mat"), c.expected);
    }
}

TEST(ColormapNameTest, ThePalettesNameInLowerCaseWithTheCmpExtension) {
    const struct {
        const char* palette;
        const char* expected;
    } cases[] = {
        {"SECBASE.PAL", "secbase.cmp"},
        {"/df/DARK.GOB/SecBase.pal", "secbase.cmp"},
        {"C:\\DARK\\TALAY.PAL", "talay.cmp"},
        {"levels.v2/ARC", "arc.cmp"},       // a dot in a folder is no extension
        {"two.dots.PAL", "two.dots.cmp"},   // only the last extension goes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.palette);
        EXPECT_EQ(ColormapName(c.palette), c.expected);
    }
}

}  // namespace
