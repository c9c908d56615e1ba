// The POSIX file layer: how errno values become FileError kinds, what a
// failed open, read or write reports, and absolute paths.
#include "formats/bm_image.h"
#include "io/file.h"
#include "io/file_error.h"
#include "io/os_error_posix.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns an empty string when getcwd fails, for instance because the path does not fit into 4096
// bytes. Callers that build expected paths from it must rule that out, or they would compare
// against a path starting at the root.
std::string WorkingDirectory() {
    std::vector<char> buffer(4096);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return std::string();
    return buffer.data();
}

TEST(KindFromErrnoTest, MapsErrorNumbersToKinds) {
    // A real folder is needed although the error numbers are made up: for ENOENT the kind depends
    // on whether the folder part of the path exists on disk.
    TempDirectory directory;
    WriteFileBytes(directory / "file.txt", Bytes{1});
    const std::string inExisting = directory / "missing.pal";
    const std::string inMissing = directory / "nowhere/missing.pal";
    // Here the parent exists but is a regular file, so a check that only asks whether the parent
    // exists would wrongly answer fileNotFound.
    const std::string underFile = directory / "file.txt/missing.pal";

    // ENOENT is the one number whose result changes with the path. The other rows use the same
    // path, inExisting, so that only the number decides. The last five rows are numbers without a
    // kind of their own, which become generic.
    const struct {
        const char* what;
        int error;
        std::string path;
        FileError::Kind expected;
    } cases[] = {
        {"no error", 0, inExisting, FileError::none},
        {"ENOENT in an existing folder", ENOENT, inExisting, FileError::fileNotFound},
        {"ENOENT in a missing folder", ENOENT, inMissing, FileError::badPath},
        {"ENOENT below a regular file", ENOENT, underFile, FileError::badPath},
        {"ENOENT of a bare name (the current folder exists)", ENOENT, "missing.pal", FileError::fileNotFound},
        {"ENOENT directly under the root", ENOENT, "/missing.pal", FileError::fileNotFound},
        {"ENOENT of the empty path", ENOENT, "", FileError::badPath},
        {"ENOTDIR", ENOTDIR, inExisting, FileError::badPath},
        {"ENAMETOOLONG", ENAMETOOLONG, inExisting, FileError::badPath},
        {"ELOOP", ELOOP, inExisting, FileError::badPath},
        {"EACCES", EACCES, inExisting, FileError::accessDenied},
        {"EPERM", EPERM, inExisting, FileError::accessDenied},
        {"EROFS", EROFS, inExisting, FileError::accessDenied},
        {"EISDIR", EISDIR, inExisting, FileError::accessDenied},
        {"EMFILE", EMFILE, inExisting, FileError::tooManyOpenFiles},
        {"ENFILE", ENFILE, inExisting, FileError::tooManyOpenFiles},
        {"ENOSPC", ENOSPC, inExisting, FileError::diskFull},
        {"EDQUOT", EDQUOT, inExisting, FileError::diskFull},
        {"EIO", EIO, inExisting, FileError::hardIO},
        {"EINVAL", EINVAL, inExisting, FileError::generic},
        {"EBADF", EBADF, inExisting, FileError::generic},
        {"EEXIST", EEXIST, inExisting, FileError::generic},
        {"EAGAIN", EAGAIN, inExisting, FileError::generic},
        {"ETXTBSY", ETXTBSY, inExisting, FileError::generic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The number is passed as an argument, so no failing system call has to be provoked for
        // each row.
        EXPECT_EQ(KindFromErrno(c.error, c.path), c.expected);
    }
}

class FileLayerPosixTest : public ::testing::Test {
protected:
    TempDirectory directory;
    // Declared after directory and therefore destroyed before it, so the guard finishes its work
    // while the temporary folder still exists.
    CurrentDirectoryGuard guard;
};

TEST_F(FileLayerPosixTest, FailedOpenCarriesTheKindErrnoAndThePathAsPassed) {
    WriteFileBytes(directory / "file.txt", Bytes{1, 2});
    MakeDirectory(directory / "folder");
    // The target is relative and resolved from the link's own folder, so the link leads to itself
    // and opening it fails with ELOOP.
    ASSERT_EQ(::symlink("loop", (directory / "loop").c_str()), 0);
    // From here on the relative paths in the table refer to the temporary folder; file.txt, folder
    // and loop must have been created there first.
    ASSERT_EQ(::chdir(directory.Path().c_str()), 0);
    // 300 characters exceed the 255 bytes that common file systems allow for one name, which gives
    // ENAMETOOLONG.
    const std::string longName(300, 'n');

    const struct {
        const char* what;
        bool forWriting;
        std::string path;
        FileError::Kind kind;
        int osError;
    } cases[] = {
        {"missing file in an existing folder", false, directory / "missing.pal", FileError::fileNotFound, ENOENT},
        {"missing file, relative path", false, "missing.pal", FileError::fileNotFound, ENOENT},
        {"missing folder", false, directory / "nowhere/missing.pal", FileError::badPath, ENOENT},
        {"missing folder, for writing", true, directory / "nowhere/out.mat", FileError::badPath, ENOENT},
        {"a file used as a folder", false, directory / "file.txt/missing.pal", FileError::badPath, ENOTDIR},
        {"a file used as a folder, for writing", true, "file.txt/out.mat", FileError::badPath, ENOTDIR},
        {"a folder opened for reading", false, directory / "folder", FileError::accessDenied, EISDIR},
        {"a folder opened for writing", true, "folder", FileError::accessDenied, EISDIR},
        {"the empty path", false, "", FileError::badPath, ENOENT},
        {"the empty path, for writing", true, "", FileError::badPath, ENOENT},
        {"a link to itself", false, "loop", FileError::badPath, ELOOP},
        {"a name too long", true, longName + ".mat", FileError::badPath, ENAMETOOLONG},
    };
    // The rows pair the kind with the raw errno because neither follows from the other alone:
    // ENOENT appears both as fileNotFound and as badPath. POSIX lets a folder be opened read-only,
    // so the EISDIR expected for reading one requires a check beyond a plain open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FileError error = FileErrorOf([&] {
            if (c.forWriting)
                OpenForWriting(c.path);
            else
                OpenForReading(c.path);
        });
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.osError, c.osError);
        // The name must come back exactly as passed, relative or empty; only errors from later
        // writes carry the absolute path.
        EXPECT_EQ(error.fileName, c.path);
    }
}

TEST_F(FileLayerPosixTest, ReadOnlyMatFileIsRefusedAtTheOpen) {
    // Root passes the permission check, so the open would succeed and there would be no error to
    // examine.
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which may write files whatever their mode";
    const Bytes old{'o', 'l', 'd'};
    WriteFileBytes(directory / "wall.mat", old);
    // The mode is changed after the old content is written, since the file could not be written
    // through its name afterwards.
    ASSERT_EQ(::chmod((directory / "wall.mat").c_str(), 0444), 0);
    ASSERT_EQ(::chdir(directory.Path().c_str()), 0);

    CBmImage image;
    // The smallest image that can be written: one cell of 1 x 1. The argument of AllocatePixels is
    // the pixel count, here 1, and the pixel may be set only after that call.
    image.m_cells.push_back(std::make_unique<CImageCell>());
    image.m_cells[0]->m_nWidth = 1;
    image.m_cells[0]->m_nHeight = 1;
    image.m_cells[0]->AllocatePixels(1);
    image.m_cells[0]->m_pPixels[0] = 5;

    const FileError error = FileErrorOf([&] { image.WriteMat("wall.mat", 1); });
    EXPECT_EQ(error.kind, FileError::accessDenied);
    EXPECT_EQ(error.osError, EACCES);
    EXPECT_EQ(error.fileName, "wall.mat");  // as passed, not made absolute
    EXPECT_EQ(error.MessageText(), "Access to wall.mat was denied.");
    // Shows that the refusal came before the file was emptied, so a failed conversion leaves the
    // earlier output in place.
    EXPECT_EQ(ReadFileBytes(directory / "wall.mat"), old);  // not truncated
}

// The tests link to devices such as /dev/full from their temporary folders;
// removing a folder must not change the mode of what its links point to.
TEST(TempDirectoryTest, RemovingItLeavesTheTargetsOfItsLinksAlone) {
    const TempDirectory outside;
    const std::string target = outside / "target.dat";
    WriteFileBytes(target, Bytes{1});
    // Sets the mode explicitly, so the value compared at the end does not depend on the umask
    // under which the file was created.
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    {
        // The inner scope ends this folder's life, and with it the link, before the target is
        // examined. The folder outside lives on, so the target is still there.
        const TempDirectory linking;
        ASSERT_EQ(::symlink(target.c_str(), (linking / "link.mat").c_str()), 0);
    }
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The mask drops the file type bits from st_mode and keeps the permission bits along with
    // set-user-ID, set-group-ID and sticky.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

TEST_F(FileLayerPosixTest, WriteToFullDeviceReportsDiskFullWithTheAbsolutePath) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "this system has no writable /dev/full";
    // The link lets the test write under an ordinary name in its own folder while each write
    // reaches the device, which accepts the open and fails writes with ENOSPC.
    ASSERT_EQ(::symlink("/dev/full", (directory / "full.mat").c_str()), 0);
    ASSERT_EQ(::chdir(directory.Path().c_str()), 0);
    // Taken from getcwd after the change of folder and not from directory.Path(), since getcwd
    // returns a path with links resolved and the two may differ. The link's own name stays: the
    // error must name full.mat and not /dev/full.
    const std::string absolute = WorkingDirectory() + "/full.mat";

    // A small image fails when the writer empties its buffer at the close, a
    // large one as soon as its first 4096 bytes are full.
    for (const int side : {2, 128}) {
        SCOPED_TRACE("side " + std::to_string(side));
        CBmImage image;
        image.m_cells.push_back(std::make_unique<CImageCell>());
        image.m_cells[0]->m_nWidth = static_cast<std::int16_t>(side);
        image.m_cells[0]->m_nHeight = static_cast<std::int16_t>(side);
        // Side 2 needs 4 pixels, far below the 4096-byte buffer; side 128 needs 16384, so the
        // buffer fills several times while the image is being written.
        image.m_cells[0]->AllocatePixels(static_cast<std::size_t>(side * side));
        // The cast keeps the low eight bits, so the values run from 0 to 255 and start again.
        for (int i = 0; i < side * side; ++i) image.m_cells[0]->m_pPixels[i] = static_cast<std::uint8_t>(i);

        // Opened under its relative name; the write error names the absolute one.
        const FileError error = FileErrorOf([&] { image.WriteMat("full.mat", 1); });
        EXPECT_EQ(error.kind, FileError::diskFull);
        EXPECT_EQ(error.osError, ENOSPC);
        EXPECT_EQ(error.fileName, absolute);
        EXPECT_EQ(error.MessageText(), "Disk full while accessing " + absolute + ".");
    }
}

TEST_F(FileLayerPosixTest, FailedReadCarriesTheErrnoWithoutAName) {
    // Reading this process's memory from address 0 fails with EIO.
    const int probe = ::open("/proc/self/mem", O_RDONLY);
    // The probe only tells whether the file can be opened. Without it, a refused open would look
    // like a wrong result of the read.
    if (probe < 0) GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    ::close(probe);

    CBmImage image;
    const FileError error = FileErrorOf([&] { image.Load("/proc/self/mem"); });
    EXPECT_EQ(error.kind, FileError::hardIO);
    EXPECT_EQ(error.osError, EIO);
    // A failed read leaves the name empty, unlike a failed write. FillInMissingPath can add the
    // path later, where the caller knows it.
    EXPECT_EQ(error.fileName, "");
}

TEST_F(FileLayerPosixTest, AbsolutePathIsTheWorkingDirectoryFollowedByThePath) {
    MakeDirectory(directory / "sub");
    ASSERT_EQ(::chdir(directory.Path().c_str()), 0);
    const std::string cwd = WorkingDirectory();
    // An empty result would turn the expected paths into ones like "/x.mat" and make the failures
    // below misleading.
    ASSERT_FALSE(cwd.empty());

    const struct {
        std::string path, expected;
    } cases[] = {
        {"x.mat", cwd + "/x.mat"},
        {"sub/x.mat", cwd + "/sub/x.mat"},
        // "." and doubled separators go; ".." stays, since through a link it
        // is not the same as dropping the segment before it.
        {"./sub/../x.mat", cwd + "/sub/../x.mat"},
        {"sub//x.mat", cwd + "/sub/x.mat"},
        {"./sub/./", cwd + "/sub/"},
        {"sub/.", cwd + "/sub"},
        {".", cwd},
        {"/already/absolute.mat", "/already/absolute.mat"},
        {"//already/./absolute.mat", "/already/absolute.mat"},
        {"/", "/"},
    };
    // The rows need not name existing files. A trailing separator survives ("./sub/./" ends in
    // "/"), but a final "." takes the separator before it along, so "sub/." ends in "sub".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MakeAbsolutePath(c.path), c.expected);
    }

    // An opened file knows the absolute form of the name it was opened under.
    const std::unique_ptr<File> file = OpenForWriting("sub/x.mat");
    // The comparison needs the working directory to be the temporary folder still, so it comes
    // before the change to the root.
    EXPECT_EQ(file->AbsolutePath(), cwd + "/sub/x.mat");
    file->Close();

    // At the root no separator is doubled.
    ASSERT_EQ(::chdir("/"), 0);
    // Joining "/" and the name with another separator would give "//x.mat", so the root needs its
    // own treatment.
    EXPECT_EQ(MakeAbsolutePath("x.mat"), "/x.mat");
}

}  // namespace
