// vorlix-cli info on any bytes, named as any of the four kinds (the first
// byte picks the extension, the rest is the file). It either prints the file
// or ends with an error whose message names the file; it never allocates by
// a header's claims (libFuzzer's -rss_limit_mb catches a claim that would).
#include "view/file_info.h"
#include "view/input_errors.h"
#include "io/exception.h"
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const names[] = {"in.bm", "in.mat", "in.pal", "in.cmp", "in.txt"};
    static std::FILE* const out = std::fopen("/dev/null", "w");
    if (size == 0 || out == nullptr) return 0;
    const std::string input = WriteInput(names[data[0] % 5], data + 1, size - 1);
    InfoOptions options;
    options.listColours = (data[0] & 0x80) != 0;
    try {
        PrintFileInfo(input, options, out);
    } catch (const CException&) {
        if (MessageOfCaughtError(input).find(input) == std::string::npos)
            Fail("an error of info does not name its file");
    }
    return 0;
}
