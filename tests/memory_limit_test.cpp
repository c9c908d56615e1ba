// vorlix-cli under a small address-space limit (the shell's `ulimit -v`), on
// BM files whose headers claim gigabytes: a claim the file cannot fill ends
// with the end-of-file message before any buffer is taken, and a buffer that
// truly cannot be had ends with "Out of memory.". Either way the program
// exits 1 with its message, the MAT written before stays and nothing else is.
#include "tests/address_sanitizer.h"
#include "tests/process_runner.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#ifdef VORLIX_UNDER_ASAN

TEST(MemoryLimitTest, HostileHeadersEndWithTheirMessageUnderUlimit) {
    GTEST_SKIP() << "built with AddressSanitizer, whose shadow memory needs far more address "
                    "space than the limit allows";
}

#else

// The file's end, named, and where it came.
std::string EndedIn(const std::string& file, const std::string& where) {
    return "An attempt was made to access " + file + " past its end. It ended " + where + ".";
}

// A 256-entry palette file of 6-bit components (PAL) and a colormap (CMP)
// without a transparency table; their colours do not matter here.
Bytes Palette() { return Bytes(768, 21); }

Bytes Colormap() {
    ByteBuilder cmp;
    cmp.Text("CMP ").I32(30).I32(0).Repeat(52, 0);
    for (int i = 0; i < 768; ++i) cmp.U8(static_cast<std::uint8_t>(i));
    cmp.Repeat(64 * 256, 0);
    return cmp.Build();
}

ByteBuilder MainHeader(std::int16_t width, std::int16_t height, std::int16_t count) {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(width).I16(height).I16(0).I16(count).U8(0).U8(0).U16(0).U32(0);
    bm.Repeat(12, 0);
    return bm;
}

Bytes MultipleWithOnePicture(std::int16_t width, std::int16_t height, std::uint32_t dataSize) {
    ByteBuilder bm = MainHeader(1, 0, 1);
    bm.U8(0).U8(0).U32(38);
    bm.I16(width).I16(height).I16(0).I16(0).U32(dataSize).Repeat(16, 0);
    return bm.Build();
}

TEST(MemoryLimitTest, HostileHeadersEndWithTheirMessageUnderUlimit) {
    struct Case {
        const char* what;
        Bytes bm;
        std::string message;  // after "vorlix-cli: "
        bool namesTheFile;    // the file in hand comes first, as the message names none
    };
    TempDirectory work;
    ByteBuilder single = MainHeader(32767, 32767, 0);
    single.Repeat(28, 9);  // 60 bytes claiming 1 GiB of pixels
    const Case cases[] = {
        {"single, 32767 x 32767 pixels in 60 bytes", single.Build(), EndedIn(work / "b.bm", "at byte 60, in the pixels"),
         false},
        {"multiple, a picture of 4 GiB - 1 data bytes in 66 bytes", MultipleWithOnePicture(64, 64, 0xFFFFFFFF),
         EndedIn(work / "b.bm", "at byte 66, in the pixels of picture 0"), false},
        // Data that fit in the file but an area of 1 GiB that pads them: the
        // buffer is a real allocation, which the limit refuses.
        {"multiple, a 32767 x 32767 picture holding no bytes", MultipleWithOnePicture(32767, 32767, 0),
         "Out of memory.", false},
    };
    TempDirectory inputs;
    WriteFileBytes(inputs / "df.pal", Palette());
    WriteFileBytes(inputs / "jk.cmp", Colormap());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // a.bm, a 2 x 2 single picture, comes first in the listing and converts.
        WriteFileBytes(work / "a.bm", MainHeader(2, 2, 0).U8s({1, 2, 3, 4}).Build());
        WriteFileBytes(work / "b.bm", c.bm);
        WriteFileBytes(work / "c.bm", MainHeader(2, 2, 0).U8s({1, 2, 3, 4}).Build());

        // 64 MiB of address space: plenty for the program, far less than any claim.
        const ProcessResult result = RunProcess(
            "/bin/sh", {"-c", "ulimit -v 65536 && exec \"$0\" \"$@\"", VORLIX_CLI_PATH, "-q", "-m", "1",
                        "-p", inputs / "df.pal", "-c", inputs / "jk.cmp", work.Path()});

        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.standardError,
                  "vorlix-cli: " + (c.namesTheFile ? work / "b.bm: " : std::string()) + c.message + "\n");
        // 76 header + 40 record + 24 block head + 4 pixels.
        EXPECT_EQ(ReadFileBytes(work / "a.mat").size(), 144u);
        EXPECT_FALSE(FileExists(work / "b.mat"));
        EXPECT_FALSE(FileExists(work / "c.mat"));
    }
}

#endif

}  // namespace
