// TemporaryFile, the one maker of files that are renamed into place: new and
// exclusive, beside the final file, under a name of this run, and gone on
// every path that does not put it in place.
#include "io/file.h"
#include "io/file_error.h"
#include "io/temporary_file.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

void WriteAll(File& file, const Bytes& bytes) {
    for (std::size_t done = 0; done < bytes.size();) done += file.Write(bytes.data() + done, bytes.size() - done);
}

// The count in a temporary's name, FINAL.PID.N.tmp.
unsigned long CountIn(const std::string& temporary, const std::string& final) {
    const std::string stem = final + "." + std::to_string(ProcessNumber()) + ".";
    EXPECT_EQ(temporary.compare(0, stem.size(), stem), 0) << temporary;
    return std::stoul(temporary.substr(stem.size()));
}

TEST(TemporaryFile, IsMadeBesideItsFileUnderANameOfThisRunAndGoesUnlessPutInPlace) {
    TempDirectory work;
    const std::string final = work / "sheet.png";
    WriteFileBytes(final, {'o', 'l', 'd'});
    std::string dropped;
    {
        TemporaryFile first(final), second(final);
        dropped = first.Path();
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_EQ(first.Path().substr(first.Path().size() - 4), ".tmp");
        EXPECT_EQ(fs::path(first.Path()).parent_path(), fs::path(final).parent_path());
        CountIn(first.Path(), final);
        WriteAll(second.Output(), {'n', 'e', 'w'});
        second.PutInPlace();
        EXPECT_TRUE(FileExists(first.Path()));
    }
    EXPECT_FALSE(FileExists(dropped));
    EXPECT_EQ(ReadFileBytes(final), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(DirectoryEntries(work.Path()), std::vector<std::string>{"sheet.png"});
}

// Whatever lies at the names a temporary could take, a file or a link to
// another file, is passed over and left as it was, never written through.
TEST(TemporaryFile, TakesOverNoNameThatExists) {
    TempDirectory work;
    const std::string final = work / "WALL.BM.png", victim = work / "victim";
    const Bytes kept = {'k', 'e', 'p', 't'};
    WriteFileBytes(victim, kept);
    unsigned long next = 0;
    {
        const TemporaryFile probe(final);
        next = CountIn(probe.Path(), final) + 1;
    }
    const std::string stem = final + "." + std::to_string(ProcessNumber()) + ".";
    std::vector<std::string> planted;
    for (unsigned long k = next; k < next + 4; ++k) {
        const std::string name = stem + std::to_string(k) + ".tmp";
        std::error_code error;
        if (k % 2 == 0) fs::create_symlink(victim, name, error);
        if (k % 2 == 1 || error) WriteFileBytes(name, kept);
        planted.push_back(name);
    }
    TemporaryFile temporary(final);
    EXPECT_GE(CountIn(temporary.Path(), final), next + 4);
    WriteAll(temporary.Output(), {'p', 'n', 'g'});
    temporary.PutInPlace();
    EXPECT_EQ(ReadFileBytes(final), (Bytes{'p', 'n', 'g'}));
    EXPECT_EQ(ReadFileBytes(victim), kept);
    for (const std::string& name : planted) EXPECT_EQ(ReadFileBytes(name), kept) << name;
}

// A rename the system refuses (over a directory that holds a file) names
// the final file, and the temporary goes all the same.
TEST(TemporaryFile, IsRemovedWhenItCannotBePutInPlace) {
    TempDirectory work;
    const std::string final = work / "busy";
    MakeDirectory(final);
    WriteFileBytes(final + "/inside", {1});
    std::string path;
    {
        TemporaryFile temporary(final);
        path = temporary.Path();
        const FileError error = FileErrorOf([&] { temporary.PutInPlace(); });
        EXPECT_EQ(error.fileName, final);
    }
    EXPECT_FALSE(FileExists(path));
    const FileError missingFolder = FileErrorOf([&] { TemporaryFile(work / "no/such/folder.png"); });
    EXPECT_EQ(missingFolder.fileName, work / "no/such/folder.png");
    EXPECT_EQ(DirectoryEntries(work.Path()), std::vector<std::string>{"busy"});
}

}  // namespace
