// Shared pieces of the fuzz targets: the engine reads and writes by path, so
// each input goes to a file in a private temporary directory first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A directory of this process's own, made on first use, under $TMPDIR or /tmp.
const std::string& FuzzDirectory();

// Writes the input to name inside FuzzDirectory() and returns its path.
std::string WriteInput(const char* name, const std::uint8_t* data, std::size_t size);

// The size of the file at path, or -1 when it cannot be had.
long long FileSize(const std::string& path);

// Stops the run with a message: libFuzzer records the input as a finding.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
