/*
 * Gives each fuzz input a path on disk, in one directory that lasts for the whole process.
 */
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const std::string& FuzzDirectory() {
    // The initialiser runs on the first call only; later calls return the same path.
    static const std::string directory = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/vorlix-fuzz-XXXXXX";
        // mkdtemp replaces the X's inside pattern itself, so afterwards pattern holds the real
        // name.
        if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a temporary directory");
        return pattern + "/";
    }();
    return directory;
}

std::string WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = FuzzDirectory() + name;
    // O_TRUNC keeps the tail of a longer earlier input out of this one.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) Fail("cannot create the input file");
    // write may store only part, so go on from where it stopped.
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written <= 0) Fail("cannot write the input file");
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    ::close(descriptor);
    return path;
}

long long FileSize(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}
