// copy-floor: the least work a conversion of a directory needs, for comparison.
//
//   copy-floor DIRECTORY MIPMAPS
//   copy-floor --archive FILE.GOB OUTPUT_DIR MIPMAPS
//
// With --archive, the least work a conversion of a Dark Forces GOB needs: the
// archive read whole with one open, read and close, and for every entry whose
// name ends in .bm a file of its MAT's length written into OUTPUT_DIR as
// above.
//
// For every *.bm file of DIRECTORY (letter case ignored) it reads the whole
// file with one open, read and close, and writes a file beside it under the
// MAT name, exactly as long as the MAT file that MIPMAPS levels give, with one
// open, write and close. No pixel is looked at, reordered or converted. The
// MAT length comes from the BM header and picture sub-headers:
//   76 + 40 N + for each picture (24 + the bytes of levels 0 .. MIPMAPS - 1,
//   level i being (W >> i) x (H >> i), ending at the first empty level).
// Prints the number of files and of bytes read and written.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* programName = "copy-floor";

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s: %s\n", programName, what.c_str(), std::strerror(errno));
    std::exit(1);
}

bool IsBmName(const char* name) {
    const std::size_t n = std::strlen(name);
    return n >= 3 && name[n - 3] == '.' && (name[n - 2] | 0x20) == 'b' && (name[n - 1] | 0x20) == 'm';
}

// The bytes of one BM file as read.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t operator[](std::size_t i) const { return data[i]; }
};

std::int32_t Int16At(const Bytes& bytes, std::size_t offset) {
    if (offset + 2 > bytes.size) return 0;
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::uint32_t UInt32At(const Bytes& bytes, std::size_t offset) {
    if (offset + 4 > bytes.size) return 0;
    return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

std::uint64_t BlockSize(std::int32_t width, std::int32_t height, std::int32_t mipmaps) {
    std::uint64_t size = 24;
    for (std::int32_t level = 0; level < mipmaps && level < 31; ++level) {
        const std::int32_t w = width >> level, h = height >> level;
        if (w <= 0 || h <= 0) break;
        size += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    }
    return size;
}

std::uint64_t MatSize(const Bytes& bm, std::int32_t mipmaps) {
    const std::int32_t width = Int16At(bm, 4), height = Int16At(bm, 6);
    if (!(width == 1 && height != 1)) return 76 + 40 + BlockSize(width, height, mipmaps);
    const std::int32_t count = Int16At(bm, 10);
    std::uint64_t size = 76;
    std::size_t offset = 34 + 4 * static_cast<std::size_t>(count > 0 ? count : 0);
    for (std::int32_t i = 0; i < count; ++i) {
        size += 40 + BlockSize(Int16At(bm, offset), Int16At(bm, offset + 2), mipmaps);
        offset += 28 + UInt32At(bm, offset + 8);
    }
    return size;
}

// The whole file at path, in one read into room of its size, taken once.
std::unique_ptr<std::uint8_t[]> ReadWhole(const std::string& path, std::size_t& size) {
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (in < 0 || ::fstat(in, &status) != 0) Fail(path);
    size = static_cast<std::size_t>(status.st_size);
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    std::size_t used = 0;
    while (used < size) {
        const ssize_t got = ::read(in, bytes.get() + used, size - used);
        if (got <= 0) Fail(path);
        used += static_cast<std::size_t>(got);
    }
    ::close(in);
    return bytes;
}

void WriteLength(const std::string& path, std::vector<std::uint8_t>& padding, std::uint64_t size) {
    if (padding.size() < size) padding.resize(size);
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) Fail(path);
    if (::write(out, padding.data(), size) != static_cast<ssize_t>(size)) Fail(path);
    if (::close(out) != 0) Fail(path);
}

// The catalogue of a Dark Forces GOB: "GOB" 0x0A, its offset at 4; there the
// count, then per entry offset, length and a 13-byte name.
int CopyArchive(const std::string& archive, const std::string& outputDirectory, std::int32_t mipmaps) {
    std::size_t size = 0;
    const std::unique_ptr<std::uint8_t[]> bytes = ReadWhole(archive, size);
    const std::uint8_t* buffer = bytes.get();
    std::vector<std::uint8_t> padding;
    const Bytes gob{buffer, size};
    const std::size_t catalogue = UInt32At(gob, 4);
    const std::uint32_t count = UInt32At(gob, catalogue);
    std::uint64_t bytesWritten = 0, files = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t record = catalogue + 4 + 21 * static_cast<std::size_t>(i);
        if (record + 21 > size) break;
        const std::string name(reinterpret_cast<const char*>(buffer + record + 8),
                               ::strnlen(reinterpret_cast<const char*>(buffer + record + 8), 13));
        if (!IsBmName(name.c_str())) continue;
        const std::size_t offset = UInt32At(gob, record), length = UInt32At(gob, record + 4);
        if (offset + length > size) break;
        const std::uint64_t matSize = MatSize(Bytes{buffer + offset, length}, mipmaps);
        WriteLength(outputDirectory + "/" + name.substr(0, name.size() - 2) + "mat", padding, matSize);
        bytesWritten += matSize;
        ++files;
    }
    std::printf("%ju files, %zu bytes read, %ju bytes written\n", static_cast<std::uintmax_t>(files), size,
                static_cast<std::uintmax_t>(bytesWritten));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--archive") == 0) return CopyArchive(argv[2], argv[3], std::atoi(argv[4]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DIRECTORY MIPMAPS\n       %s --archive FILE.GOB OUTPUT_DIR MIPMAPS\n",
                     programName, programName);
        return 2;
    }
    const std::string directory = std::string(argv[1]) + "/";
    const std::int32_t mipmaps = std::atoi(argv[2]);

    DIR* listing = ::opendir(argv[1]);
    if (listing == nullptr) Fail(argv[1]);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        if (IsBmName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(listing);

    std::vector<std::uint8_t> buffer(1 << 20);
    std::vector<std::uint8_t> padding;
    std::uint64_t bytesRead = 0, bytesWritten = 0;
    for (const std::string& name : names) {
        const std::string input = directory + name;
        const int in = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) Fail(input);
        std::size_t used = 0;
        for (;;) {
            if (used == buffer.size()) buffer.resize(buffer.size() * 2);
            const ssize_t got = ::read(in, buffer.data() + used, buffer.size() - used);
            if (got < 0) Fail(input);
            used += static_cast<std::size_t>(got);
            // A regular file returns less than asked only at its end.
            if (got == 0 || used < buffer.size()) break;
        }
        ::close(in);

        const std::uint64_t size = MatSize(Bytes{buffer.data(), used}, mipmaps);
        if (padding.size() < size) padding.resize(size);
        const std::string output = input.substr(0, input.size() - 2) + "mat";
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out < 0) Fail(output);
        if (::write(out, padding.data(), size) != static_cast<ssize_t>(size)) Fail(output);
        if (::close(out) != 0) Fail(output);
        bytesRead += used;
        bytesWritten += size;
    }
    std::printf("%zu files, %ju bytes read, %ju bytes written\n", names.size(),
                static_cast<std::uintmax_t>(bytesRead), static_cast<std::uintmax_t>(bytesWritten));
    return 0;
}
