#include "io/directory.h"

#include "io/file.h"
#include "io/file_error.h"
#include "io/os_error_posix.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool FoldedLess(const std::string& a, const std::string& b) {
    const auto byteOf = [](char c) { return static_cast<unsigned char>(FoldCase(c)); };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (byteOf(a[i]) != byteOf(b[i])) return byteOf(a[i]) < byteOf(b[i]);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;  // same folded name: raw bytes decide
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

}  // namespace

void ChangeCurrentDirectory(const std::string& directory) {
    if (::chdir(directory.c_str()) != 0) {
        // Not an error: the run lists whatever directory is current.
    }
}

std::vector<std::string> ListBmFiles(const std::string& directory) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, DirectoryCloser> listed(::opendir(directory.empty() ? "." : directory.c_str()));
    if (!listed) return names;
    // Every entry is looked at through the listed directory itself.
    const int descriptor = ::dirfd(listed.get());
    while (const dirent* entry = ::readdir(listed.get())) {
        std::string name = entry->d_name;
        if (!HasExtension(name, "bm")) continue;  // the listing's *.bm
        struct stat status {};
        // stat follows links, so a link to a regular file counts as one.
        if (::fstatat(descriptor, name.c_str(), &status, 0) != 0 || !S_ISREG(status.st_mode)) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), FoldedLess);
    return names;
}

bool ListingLess(const std::string& a, const std::string& b) { return FoldedLess(a, b); }

namespace {

void MakeOneDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0) return;
    const int error = errno;
    struct stat status {};
    if (error == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return;
    const int reported = error == EEXIST ? ENOTDIR : error;
    throw FileError(KindFromErrno(reported, path), reported, path);
}

}  // namespace

void CreateDirectories(const std::string& directory) {
    // Each folder from the top down; a folder above that cannot be made shows
    // in the failure of the last one, which is the one reported.
    for (std::size_t end = directory.find('/', 1); end != std::string::npos; end = directory.find('/', end + 1)) {
        if (directory[end - 1] != '/') ::mkdir(directory.substr(0, end).c_str(), 0777);
    }
    std::string last = directory;
    while (last.size() > 1 && last.back() == '/') last.pop_back();
    MakeOneDirectory(last);
}
