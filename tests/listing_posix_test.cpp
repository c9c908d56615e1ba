// The POSIX listing of the BM files of a directory: which entries count, and
// their order.
#include "io/directory.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

class ListingPosixTest : public ::testing::Test {
protected:
    void Touch(const std::string& name) { WriteFileBytes(directory / name, Bytes{1, 2, 3}); }
    void Link(const std::string& target, const std::string& name) {
        ASSERT_EQ(::symlink(target.c_str(), (directory / name).c_str()), 0) << name;
    }

    Names List() const { return ListBmFiles(directory.Path()); }

    TempDirectory directory;
};

TEST_F(ListingPosixTest, SortsByFoldedBytesWithRawBytesBreakingTies) {
    // Given in an order that is neither the expected one nor raw byte order.
    for (const char* name : {"z.bm", "b.bm", "\xC4.bm", "A.bm", "ab.bm", "_x.bm", "B.BM", "a.bm", "1.bm",
                             "[.bm", "Z.bm", ".bm", "b.Bm"})
        Touch(name);

    const Names expected = {
        ".bm",              // '.' 0x2E, before the digits
        "1.bm",             // '1' 0x31
        "[.bm", "_x.bm",    // 0x5B and 0x5F: below every letter once letters are folded
        "A.bm", "a.bm",     // the same folded name: 'A' < 'a' in raw bytes
        "ab.bm",            // "a." < "ab": the full stop sorts before letters
        "B.BM", "b.Bm", "b.bm",
        "Z.bm", "z.bm",
        "\xC4.bm",          // bytes above 0x7F are compared unsigned and not folded
    };
    EXPECT_EQ(List(), expected);
}

TEST_F(ListingPosixTest, ListsRegularFilesAndLinksToThemOnly) {
    Touch("plain.bm");
    Touch("Upper.BM");
    Touch("mixed.bM");
    Touch("target.dat");
    Link("target.dat", "link.bm");
    Link(directory / "target.dat", "absolute-link.bm");
    Link("nowhere.dat", "dangling.bm");
    MakeDirectory(directory / "folder.bm");
    Link("folder.bm", "folder-link.bm");
    ASSERT_EQ(::mkfifo((directory / "pipe.bm").c_str(), 0600), 0);
    // Names that do not end in a full stop followed by b and m.
    for (const char* name : {"x.bmp", "x.b", "xbm", "x.bm~", "x.bm.txt", "bm", "x.m", "x_bm", "x. bm"}) Touch(name);
    // Only the current directory's own entries.
    MakeDirectory(directory / "sub");
    Touch("sub/inner.bm");

    const Names expected = {"absolute-link.bm", "link.bm", "mixed.bM", "plain.bm", "Upper.BM"};
    EXPECT_EQ(List(), expected);
}

TEST_F(ListingPosixTest, PermissionBitsOfTheFileDoNotMatter) {
    Touch("locked.bm");
    Touch("readonly.bm");
    ASSERT_EQ(::chmod((directory / "locked.bm").c_str(), 0), 0);
    ASSERT_EQ(::chmod((directory / "readonly.bm").c_str(), 0444), 0);
    // Every regular file counts as carrying the archive attribute.
    EXPECT_EQ(List(), (Names{"locked.bm", "readonly.bm"}));
}

TEST_F(ListingPosixTest, EachListingSeesTheDirectoryAsItIsNow) {
    Touch("a.bm");
    EXPECT_EQ(List(), (Names{"a.bm"}));
    Touch("b.bm");
    ASSERT_EQ(::unlink((directory / "a.bm").c_str()), 0);
    EXPECT_EQ(List(), (Names{"b.bm"}));
}

TEST_F(ListingPosixTest, RemovedOrMissingDirectoryYieldsEmptyList) {
    MakeDirectory(directory / "gone");
    Touch("gone/a.bm");
    // With or without the trailing separator.
    ASSERT_EQ(ListBmFiles(directory / "gone"), (Names{"a.bm"}));
    ASSERT_EQ(ListBmFiles(directory / "gone/"), (Names{"a.bm"}));
    ASSERT_EQ(::unlink((directory / "gone/a.bm").c_str()), 0);
    ASSERT_EQ(::rmdir((directory / "gone").c_str()), 0);
    EXPECT_EQ(ListBmFiles(directory / "gone/"), Names{});
    EXPECT_EQ(ListBmFiles(directory / "never/"), Names{});
}

TEST_F(ListingPosixTest, TheCurrentDirectoryIsListedByItsNameOrAsEmpty) {
    Touch("a.bm");
    CurrentDirectoryGuard guard;
    ASSERT_EQ(::chdir(directory.Path().c_str()), 0);
    EXPECT_EQ(ListBmFiles(currentDirectory), (Names{"a.bm"}));
    EXPECT_EQ(ListBmFiles(""), (Names{"a.bm"}));
}

TEST_F(ListingPosixTest, UnreadableDirectoryYieldsEmptyList) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, which reads every directory whatever its mode";
    Touch("a.bm");
    // Searchable but not readable: its entries cannot be listed.
    ASSERT_EQ(::chmod(directory.Path().c_str(), 0300), 0);
    EXPECT_EQ(List(), Names{});
    ASSERT_EQ(::chmod(directory.Path().c_str(), 0700), 0);
    EXPECT_EQ(List(), (Names{"a.bm"}));
}

}  // namespace
