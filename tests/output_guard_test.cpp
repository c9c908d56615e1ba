// The output guard against a reference: random sets of inputs and outputs
// built in a folder from plain files, hard links, symbolic links, archives
// and paths into them, other spellings and missing names. An output is
// refused exactly when the reference, written from the file system's own
// look at each file, finds it to be one of the inputs or their archives.
#include "formats/input_source.h"
#include "io/output_guard.h"
#include "io/quoted_name.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// Whether a and b are one existing file, as the system tells.
bool OneFile(const std::string& a, const std::string& b) {
#ifdef _WIN32
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
#else
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
#endif
}

bool SamePath(const std::string& a, const std::string& b) {
    return fs::absolute(a).lexically_normal() == fs::absolute(b).lexically_normal();
}

struct Pool {
    std::vector<std::string> paths;     // every name a set is drawn from
    std::vector<std::string> archives;  // the GOB files among them
};

// Plain files, two archives of one entry, hard and symbolic links to any of
// them, missing names, and each of them spelled a second way ("./" inside).
Pool MakePool(const TempDirectory& work, std::mt19937& random) {
    Pool pool;
    std::vector<std::string> existing;
    for (int i = 0; i < 4; ++i) {
        existing.push_back(work / ("plain" + std::to_string(i) + ".pal"));
        WriteFileBytes(existing.back(), Bytes(768, static_cast<std::uint8_t>(i)));
    }
    for (int i = 0; i < 2; ++i) {
        const std::string archive = work / ("archive" + std::to_string(i) + ".gob");
        WriteFileBytes(archive, DarkForcesGob({{"SECBASE.PAL", Bytes(768, 7)}}));
        existing.push_back(archive);
        pool.archives.push_back(archive);
        pool.paths.push_back(archive + "/SECBASE.PAL");
    }
    const std::size_t targets = existing.size();
    for (int i = 0; i < 4; ++i) {
        const std::string target = existing[random() % targets];
        const std::string hard = work / ("hard" + std::to_string(i));
        fs::create_hard_link(target, hard);
        existing.push_back(hard);
        const std::string symbolic = work / ("symbolic" + std::to_string(i));
        std::error_code error;
        fs::create_symlink(target, symbolic, error);
        if (!error) {
            existing.push_back(symbolic);
            pool.paths.push_back(symbolic + "/SECBASE.PAL");  // into an archive through a link
        }
    }
    for (const std::string& path : existing) pool.paths.push_back(path);
    for (int i = 0; i < 3; ++i) pool.paths.push_back(work / ("missing" + std::to_string(i) + ".png"));
    const std::size_t named = pool.paths.size();
    for (std::size_t i = 0; i < named; ++i) {
        const std::string& path = pool.paths[i];
        const std::size_t folderEnd = work.Path().size();
        pool.paths.push_back(path.substr(0, folderEnd) + "./" + path.substr(folderEnd));
    }
    return pool;
}

// The files an input path stands for: itself, and the archive a path into
// one runs through (its leading part, when that is one of the archives;
// "plain0.pal/SECBASE.PAL" runs into none).
std::vector<std::string> HoldersOf(const std::string& input, const Pool& pool) {
    std::vector<std::string> holders = {input};
    const std::size_t entry = input.rfind("/SECBASE.PAL");
    if (entry == std::string::npos) return holders;
    const std::string leading = input.substr(0, entry);
    for (const std::string& archive : pool.archives)
        if (OneFile(leading, archive)) holders.push_back(leading);
    return holders;
}

TEST(OutputGuard, RefusesExactlyTheOutputsThatAreInputsByPathOrIdentity) {
    std::mt19937 random(20270104);
    int refused = 0, allowed = 0;
    for (int round = 0; round < 40; ++round) {
        TempDirectory work;
        const Pool pool = MakePool(work, random);
        OutputGuard guard;
        std::vector<std::string> inputs;
        for (int i = 0; i < 3; ++i) {
            inputs.push_back(pool.paths[random() % pool.paths.size()]);
            GuardInput(guard, inputs.back());
        }
        for (int k = 0; k < 12; ++k) {
            const std::string output = pool.paths[random() % pool.paths.size()];
            bool expected = false;
            for (const std::string& input : inputs)
                for (const std::string& holder : HoldersOf(input, pool))
                    expected = expected || SamePath(output, holder) || OneFile(output, holder);
            const std::string replaced = guard.Replaced(output);
            EXPECT_EQ(!replaced.empty(), expected) << "output " << output << ", " << replaced;
            // The one call of a command with one output says the same.
            bool raised = false;
            try {
                RefuseOutputOverInputs(output, inputs);
            } catch (const OutputOverInput& error) {
                raised = true;
                EXPECT_EQ(error.MessageText(), QuotedName(output) + " would replace " + replaced + "; nothing was written");
            }
            EXPECT_EQ(raised, expected) << "output " << output;
            (expected ? refused : allowed) += 1;
        }
    }
    // Both answers were asked for often, so the sets tell something.
    EXPECT_GT(refused, 50);
    EXPECT_GT(allowed, 50);
}

}  // namespace
