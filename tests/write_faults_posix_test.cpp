// Real faults of the POSIX file layer, in a whole run where it matters: the
// first failure ends the run with its message, the MAT files written before
// it stay, and no later file is touched.
#include "core/conversion_run.h"
#include "core/conversion_settings.h"
#include "io/file.h"
#include "io/file_error.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A 2 x 2 single BM, 36 bytes; its MAT with one level is 144 bytes.
Bytes SmallBm() {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(2).I16(2).I16(2).I16(2).U8(0).U8(0).U16(0).U32(4).Repeat(12, 0);
    return bm.U8s({1, 2, 3, 4}).Build();
}

class WriteFaultsPosixTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(inputs / "df.pal", Bytes(768, 20));
        ByteBuilder cmp;
        cmp.Text("CMP ").I32(30).I32(0).Repeat(52, 0).Repeat(768, 40).Repeat(64 * 256, 0);
        WriteFileBytes(inputs / "jk.cmp", cmp.Build());
        for (const char* name : {"a.bm", "b.bm", "c.bm"}) WriteFileBytes(work / name, SmallBm());
        settings.directory = work.Path();
        settings.palettePath = inputs / "df.pal";
        settings.colormapPath = inputs / "jk.cmp";
        settings.mipmapCount = 1;
    }

    // Runs the conversion, which must fail, and checks that a.mat was written
    // whole and c.mat never created.
    FileError FailingRun() {
        RecordingObserver observer;
        const FileError error = FileErrorOf([&] { RunConversion(settings, observer); });
        EXPECT_EQ(ReadFileBytes(work / "a.mat").size(), 144u);
        EXPECT_FALSE(FileExists(work / "c.mat"));
        EXPECT_EQ(observer.Statuses().back(), "Writing " + work.Path() + "b.mat...");
        return error;
    }

    TempDirectory inputs;
    TempDirectory work;
    CurrentDirectoryGuard guard;
    ConversionSettings settings;
};

TEST_F(WriteFaultsPosixTest, ReadOnlyMatEndsTheRunAtItsOpen) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which writes files whatever their mode "
                        "(the unprivileged rerun checks this case)";
    const Bytes old{'o', 'l', 'd'};
    WriteFileBytes(work / "b.mat", old);
    ASSERT_EQ(::chmod((work / "b.mat").c_str(), 0444), 0);

    const FileError error = FailingRun();
    EXPECT_EQ(error.kind, FileError::accessDenied);
    EXPECT_EQ(error.osError, EACCES);
    EXPECT_EQ(error.fileName, work.Path() + "b.mat");  // as the run passed it
    EXPECT_EQ(error.MessageText(), "Access to " + work.Path() + "b.mat was denied.");
    EXPECT_EQ(ReadFileBytes(work / "b.mat"), old);
}

TEST_F(WriteFaultsPosixTest, MatLinkedToAFullDeviceEndsTheRunWithDiskFull) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "this system has no writable /dev/full";
    ASSERT_EQ(::symlink("/dev/full", (work / "b.mat").c_str()), 0);

    // The 144 bytes go out at the close, and the device refuses them.
    const FileError error = FailingRun();
    EXPECT_EQ(error.kind, FileError::diskFull);
    EXPECT_EQ(error.osError, ENOSPC);
    EXPECT_EQ(error.fileName, work.Path() + "b.mat");
    EXPECT_EQ(error.MessageText(), "Disk full while accessing " + work.Path() + "b.mat.");
}

// The descriptor the layer holds for path, found among this process's own.
int DescriptorOf(const std::string& path) {
    DIR* directory = ::opendir("/proc/self/fd");
    if (directory == nullptr) return -1;
    int found = -1;
    while (const dirent* entry = ::readdir(directory)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == path)
            found = std::atoi(entry->d_name);
    }
    ::closedir(directory);
    return found;
}

// A failing close reports its kind and code but no file name. The close is
// made to fail by closing the layer's descriptor underneath it first.
TEST_F(WriteFaultsPosixTest, FailedCloseNamesNoFile) {
    const std::string path = work / "closing.mat";
    const std::unique_ptr<File> file = OpenForWriting(path);
    const int descriptor = DescriptorOf(path);
    if (descriptor < 0) GTEST_SKIP() << "/proc/self/fd does not show the file's descriptor";
    ASSERT_EQ(::close(descriptor), 0);

    const FileError error = FileErrorOf([&] { file->Close(); });
    EXPECT_EQ(error.kind, FileError::generic);
    EXPECT_EQ(error.osError, EBADF);
    EXPECT_EQ(error.fileName, "");
    EXPECT_EQ(error.MessageText(), "An unknown error occurred while accessing an unnamed file.");
}

TEST_F(WriteFaultsPosixTest, RemainingBytesOfARegularFileAndOfAPipe) {
    WriteFileBytes(work / "five", Bytes{1, 2, 3, 4, 5});
    const std::unique_ptr<File> file = OpenForReading(work / "five");
    EXPECT_EQ(file->RemainingBytes(), 5u);
    std::uint8_t buffer[3];
    ASSERT_EQ(file->Read(buffer, 3), 3u);
    EXPECT_EQ(file->RemainingBytes(), 2u);
    ASSERT_EQ(file->Read(buffer, 3), 2u);
    EXPECT_EQ(file->RemainingBytes(), 0u);

    // Files under /proc show a size of 0 and still hold bytes, so 0 is no bound.
    const std::unique_ptr<File> status = OpenForReading("/proc/self/status");
    EXPECT_EQ(status->RemainingBytes(), File::unknownSize);
    EXPECT_GT(status->Read(buffer, 3), 0u);

    // A named pipe has no size: nothing may be bounded by it.
    ASSERT_EQ(::mkfifo((work / "pipe").c_str(), 0600), 0);
    const int writer = ::open((work / "pipe").c_str(), O_RDWR | O_NONBLOCK);  // keeps the open from blocking
    ASSERT_GE(writer, 0);
    const std::unique_ptr<File> pipe = OpenForReading(work / "pipe");
    EXPECT_EQ(pipe->RemainingBytes(), File::unknownSize);
    ::close(writer);
}

}  // namespace
