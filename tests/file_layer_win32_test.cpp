// The Win32 file layer: which FileError each failed open, write and run gives,
// with which code and which name. Files are opened with share mode 0, so a
// file that another program holds open cannot be opened, and a file the layer
// holds cannot be opened by anyone else.
#include "core/conversion_run.h"
#include "formats/bm_image.h"
#include "io/file.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Owns one Win32 file handle and closes it at the end of the scope, also when a failed ASSERT
// leaves the test early. Tests rely on that scope to decide when a held file is released.
class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        // CreateFileA reports failure with INVALID_HANDLE_VALUE and not with null, so that is the
        // value which must not be closed.
        if (m_handle != INVALID_HANDLE_VALUE) ::CloseHandle(m_handle);
    }
    // A copy would close the same handle a second time, and by then the system may have given that
    // value to another object.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// Opens path as another program would that lets nobody share it.
HANDLE HoldExclusively(const std::string& path) {
    // The third argument, share mode 0, makes other opens fail while the handle lives, even ones
    // that only want to read. OPEN_EXISTING never creates the file, so a missing one yields an
    // invalid handle, which callers check with Valid.
    return ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
}

bool RunningUnderWine() {
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    // Wine's ntdll exports this function and the one in Windows does not. GetModuleHandleA takes
    // no reference on the module, so there is nothing to release.
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Wine reports the Unix login name as the Windows user name.
std::string UserName() {
    char name[256];
    DWORD size = sizeof name;
    // A failed call gives an empty name, which does not match "root", so the read-only test is
    // then not skipped.
    return ::GetUserNameA(name, &size) ? std::string(name) : std::string();
}

using Opener = std::function<void(const std::string&)>;
const Opener openForReading = [](const std::string& path) { OpenForReading(path); };
// The returned file is dropped, so a successful open is closed again at once. Success would also
// create or empty the file, so the tests use this on paths where the open should be refused.
const Opener openForWriting = [](const std::string& path) { OpenForWriting(path); };

// The FileError that opening path raises.
FileError OpenError(const Opener& open, const std::string& path) {
    SCOPED_TRACE("opening " + path);
    // Passes on the FileError caught from the opener, so the tests can compare its fields after
    // the attempt is over.
    return FileErrorOf([&] { open(path); });
}

// Builds a complete 2 x 2 texture in memory. Its four pixel bytes are the final 4 in the output
// size checked at the end of the held-file test.
Bytes SmallBm() {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(2).I16(2).I16(0).I16(0).U8(0).U8(0).U16(0).U32(4).Repeat(12, 0);
    bm.U8s({1, 2, 3, 4});  // column 0 bottom, top; column 1 bottom, top
    return bm.Build();
}

Bytes GreyPalette() {  // six-bit components
    ByteBuilder pal;
    // Dividing by 4 brings 0..255 into the six-bit range: entry 255 becomes 63, and each grey
    // level fills four neighbouring entries.
    for (int i = 0; i < 256; ++i) pal.U8(static_cast<std::uint8_t>(i / 4)).U8(i / 4).U8(i / 4);
    return pal.Build();
}

Bytes GreyColormap() {  // flag 0: header, palette, 64 light-level tables
    ByteBuilder cmp;
    cmp.Text("CMP ").I32(30).I32(0).Repeat(52, 0);
    // These components use the full eight bits, so they are not divided as in GreyPalette.
    for (int i = 0; i < 256; ++i) cmp.U8(static_cast<std::uint8_t>(i)).U8(i).U8(i);
    // 64 tables of 256 entries make 16384 bytes. They must be present for the file to have its
    // full length, although they hold only zeros.
    cmp.Repeat(64 * 256, 0);
    return cmp.Build();
}

class FileLayerTest : public ::testing::Test {
protected:
    TempDirectory directory;
    // Declared after directory and so destroyed first. The order matters because Windows does not
    // remove a folder that is a process's current directory.
    const CurrentDirectoryGuard guard;
};

TEST_F(FileLayerTest, FailedOpensCarryTheSystemCodeAndThePathAsPassed) {
    MakeDirectory(directory / "folder");
    // Makes the bare name "missing.bm" refer to the empty temporary folder and not to wherever the
    // tests were started.
    ASSERT_TRUE(::SetCurrentDirectoryA(directory.Path().c_str()));
    std::string forwardSlashes = directory / "missing.bm";
    // Rewrites the whole path with forward slashes. The row using it expects the name back in that
    // form, so the layer must not normalise it for the message.
    for (char& c : forwardSlashes) {
        if (c == '\\') c = '/';
    }
    struct Case {
        const char* what;
        Opener open;
        std::string path;
        FileError::Kind kind;
        std::int32_t osError;
    };
    const Case cases[] = {
        {"missing file", openForReading, directory / "missing.bm", FileError::fileNotFound, 2},
        {"missing file, relative", openForReading, "missing.bm", FileError::fileNotFound, 2},
        {"missing file, forward slashes", openForReading, forwardSlashes, FileError::fileNotFound, 2},
        {"missing folder", openForReading, directory / "no folder\\x.bm", FileError::badPath, 3},
        {"missing folder, writing", openForWriting, directory / "no folder\\x.mat", FileError::badPath, 3},
        {"empty path", openForReading, "", FileError::badPath, 3},
        {"empty path, writing", openForWriting, "", FileError::badPath, 3},
        {"directory", openForReading, directory / "folder", FileError::accessDenied, 5},
        {"directory, writing", openForWriting, directory / "folder", FileError::accessDenied, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileError error = OpenError(c.open, c.path);
        EXPECT_EQ(error.kind, c.kind);
        // The code is checked next to the kind, as the message shows only the kind. The empty path
        // must give code 3, the same as a missing folder.
        EXPECT_EQ(error.osError, c.osError);
        EXPECT_EQ(error.fileName, c.path);
    }
    EXPECT_NE(::GetFileAttributesA((directory / "folder").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The fileName field stays empty, as the table shows; the words "an unnamed file" appear only
    // when the message is built.
    EXPECT_EQ(OpenError(openForReading, "").MessageText(), "an unnamed file contains an invalid path.");
}

TEST_F(FileLayerTest, FileHeldOpenElsewhereGivesASharingViolation) {
    const std::string path = directory / "held.bm";
    const Bytes content = {1, 2, 3};
    WriteFileBytes(path, content);
    {
        const Handle holder(HoldExclusively(path));
        // Without a valid handle nobody would hold the file, and the opens below would fail or
        // succeed for another reason.
        ASSERT_TRUE(holder.Valid());
        // Writing is tried as well because such an open may empty the file; the content check
        // after the scope proves that the refusal comes first.
        for (const Opener& open : {openForReading, openForWriting}) {
            const FileError error = OpenError(open, path);
            EXPECT_EQ(error.kind, FileError::sharingViolation);
            EXPECT_EQ(error.osError, 32);
            EXPECT_EQ(error.fileName, path);
        }
    }
    EXPECT_EQ(ReadFileBytes(path), content);  // the refused write did not truncate it
    EXPECT_NO_THROW(OpenForReading(path));    // once let go, the file opens
}

TEST_F(FileLayerTest, FilesTheLayerHoldsAreNotShared) {
    const std::string path = directory / "mine.bm";
    WriteFileBytes(path, {1, 2, 3});
    // Must stay alive until the second open has been tried, since the exclusive hold ends with the
    // file object.
    const auto reading = OpenForReading(path);
    // This open offers to share both reading and writing, so the refusal can come only from the
    // share mode under which the layer holds the file.
    const Handle other(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(other.Valid());
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    const auto writing = OpenForWriting(directory / "out.mat");
    const Handle reader(::CreateFileA((directory / "out.mat").c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(reader.Valid());
}

// A run over one BM file; whichever of its files another program holds ends
// it there, with the path that the run used for that file.
TEST_F(FileLayerTest, HeldFileEndsARunWithASharingViolationOnItsPath) {
    // The palette and colormap live outside the folder being converted, so that folder holds
    // nothing but the texture and its output.
    const TempDirectory inputs;
    ConversionSettings settings;
    settings.directory = directory.Path();
    settings.palettePath = inputs / "standard.pal";
    settings.colormapPath = inputs / "jk.cmp";
    WriteFileBytes(settings.palettePath, GreyPalette());
    WriteFileBytes(settings.colormapPath, GreyColormap());
    WriteFileBytes(directory / "wall.bm", SmallBm());
    const Bytes oldMat = {'o', 'l', 'd'};
    const std::string output = directory / "wall.mat";

    struct Case {
        const char* what;
        std::string held;
        std::string lastStatus;
    };
    // The rows follow the run's own order, and the last status tells how far it came. A held
    // palette stops it before the colormap is mentioned; a held output stops it only at the
    // writing stage.
    const Case cases[] = {
        {"palette", settings.palettePath, "Creating view palette..."},
        {"colormap", settings.colormapPath, "Loading Colormap " + settings.colormapPath + "..."},
        {"texture", directory / "wall.bm", "Loading " + directory.Path() + "wall.bm..."},
        {"output", output, "Writing " + output + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the old output back before each case, so that the comparison at the end of the case
        // starts from known bytes.
        WriteFileBytes(output, oldMat);
        RecordingObserver observer;
        std::string message;
        {
            // The hold must end before the output is read back below: in the "output" case
            // ReadFileBytes would otherwise be refused as well. That is why the message is copied
            // to a variable outside this scope.
            const Handle holder(HoldExclusively(c.held));
            ASSERT_TRUE(holder.Valid());
            const FileError error = FileErrorOf([&] { RunConversion(settings, observer); });
            EXPECT_EQ(error.kind, FileError::sharingViolation);
            EXPECT_EQ(error.fileName, c.held);
            message = error.MessageText();
        }
        EXPECT_EQ(message, "A sharing violation occurred while accessing " + c.held + ".");
        // Stops the test if nothing was recorded, because back() on an empty list is undefined.
        ASSERT_FALSE(observer.Statuses().empty());
        EXPECT_EQ(observer.Statuses().back(), c.lastStatus);
        // No "step" may be recorded, so a run that ends on a held file does not report the texture
        // as completed.
        for (const std::string& call : observer.calls) EXPECT_NE(call, "step");
        EXPECT_EQ(ReadFileBytes(output), oldMat);
    }

    // Nothing held: the same run goes through, so the cases above failed
    // for the file held and nothing else.
    RecordingObserver observer;
    RunConversion(settings, observer);
    EXPECT_EQ(observer.Statuses().back(), "Done.");
    // The sum is 144 bytes, of which the last 4 are the pixels of the 2 x 2 texture. It also shows
    // that the three old bytes were replaced.
    EXPECT_EQ(ReadFileBytes(output).size(), 76u + 40u + 24u + 4u);
}

// A failed write is named by the file's absolute path, however it was
// opened. Wine shows the Unix device that is always full as Z:\dev\full, and
// a write there fails with ERROR_DISK_FULL.
TEST_F(FileLayerTest, FailedWriteIsNamedByTheAbsolutePath) {
    WriteFileBytes(directory / "wall.bm", SmallBm());
    std::unique_ptr<File> file;
    try {
        // On a machine without this folder SetCurrentDirectoryA returns zero and file stays null.
        // A refused open is swallowed below, so both cases end in the same skip.
        if (::SetCurrentDirectoryA("Z:\\dev")) file = OpenForWriting("full");
    } catch (const FileError&) {
    }
    if (file == nullptr)
        GTEST_SKIP() << "no Z:\\dev\\full (Wine's view of /dev/full): no device to make a write fail";

    EXPECT_EQ(file->AbsolutePath(), "Z:\\dev\\full");
    const std::uint8_t bytes[16] = {};
    // The error must come from this call itself and not from a later close, so File passes even 16
    // bytes straight to the system.
    const FileError error = FileErrorOf([&] { file->Write(bytes, sizeof bytes); });
    EXPECT_EQ(error.kind, FileError::diskFull);
    EXPECT_EQ(error.osError, 112);
    EXPECT_EQ(error.fileName, "Z:\\dev\\full");

    // The same through a whole MAT file: the buffered writer passes the name on.
    CBmImage image;
    // Loaded by its full path, because the current directory is now Z:\dev and a bare "wall.bm"
    // would be looked up there.
    image.Load(directory / "wall.bm");
    const FileError matError = FileErrorOf([&] { image.WriteMat("full", 1); });
    EXPECT_EQ(matError.kind, FileError::diskFull);
    EXPECT_EQ(matError.fileName, "Z:\\dev\\full");
    EXPECT_EQ(matError.MessageText(), "Disk full while accessing Z:\\dev\\full.");
}

TEST_F(FileLayerTest, AbsolutePathIsTakenFromTheCurrentDirectory) {
    MakeDirectory(directory / "sub");
    ASSERT_TRUE(::SetCurrentDirectoryA((directory / "sub").c_str()));
    EXPECT_EQ(MakeAbsolutePath("wall.mat"), directory / "sub\\wall.mat");
    // The ".." is resolved here, whereas the POSIX version of MakeAbsolutePath keeps it in the
    // result.
    EXPECT_EQ(MakeAbsolutePath("..\\wall.mat"), directory / "wall.mat");
    EXPECT_EQ(MakeAbsolutePath(directory / "x.mat"), directory / "x.mat");
}

TEST_F(FileLayerTest, ReadOnlyMatFileIsNotReplaced) {
    const std::string path = directory / "ro.mat";
    const Bytes content = {'k', 'e', 'e', 'p'};
    WriteFileBytes(path, content);
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // Confirms that the attribute took effect, so a successful open below cannot be blamed on a
    // file that was never read-only.
    ASSERT_NE(::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

    try {
        // If this throws, the handler checks everything and returns. Going on past the handler
        // therefore means that the file did open.
        OpenForWriting(path);
    } catch (const FileError& error) {
        EXPECT_EQ(error.kind, FileError::accessDenied);
        EXPECT_EQ(error.osError, 5);
        EXPECT_EQ(error.fileName, path);
        EXPECT_EQ(error.MessageText(), "Access to " + path + " was denied.");
        EXPECT_EQ(ReadFileBytes(path), content);
        return;
    }
    // Both conditions are needed: under Windows, or under Wine with an ordinary user, an open that
    // succeeds is a real failure and goes on to ADD_FAILURE.
    if (RunningUnderWine() && UserName() == "root")
        GTEST_SKIP() << "Wine keeps the read-only attribute as Unix permissions, which root "
                        "passes: the read-only file opened for writing";
    ADD_FAILURE() << "a read-only file opened for writing";
}

}  // namespace
