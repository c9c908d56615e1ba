/*
 * Turns plain values into test material: byte strings laid out like MAT and GOB files, cells and
 * palettes in memory, real files in throwaway directories, and a text log of observer calls. Both
 * file fixtures are assembled with ByteBuilder, whose wider integer writers end in U8, so byte
 * order is decided in one place. Writing a file or creating a directory throws on failure, whereas
 * reading or listing gives an empty result. Directory handling exists twice, once per platform,
 * behind the same declarations, so a change to one half may need its match in the other. The log's
 * filters depend on the prefixes its recording methods write.
 */
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

ByteBuilder& ByteBuilder::U8(std::uint8_t value) {
    m_bytes.push_back(value);
    return *this;
}
ByteBuilder& ByteBuilder::U8s(std::initializer_list<std::uint8_t> values) {
    m_bytes.insert(m_bytes.end(), values.begin(), values.end());
    return *this;
}
ByteBuilder& ByteBuilder::Repeat(std::size_t count, std::uint8_t value) {
    m_bytes.insert(m_bytes.end(), count, value);
    return *this;
}
// The low byte goes first: 0x1234 is stored as 34 12. The first cast drops the high byte on
// purpose.
ByteBuilder& ByteBuilder::U16(std::uint16_t value) {
    return U8(static_cast<std::uint8_t>(value)).U8(static_cast<std::uint8_t>(value >> 8));
}
// The cast keeps the two's complement bits, so -1 becomes FF FF.
ByteBuilder& ByteBuilder::I16(std::int16_t value) { return U16(static_cast<std::uint16_t>(value)); }
// The low half goes first, and U16 orders the bytes within each half: 0x3F800000 is stored as 00
// 00 80 3F.
ByteBuilder& ByteBuilder::U32(std::uint32_t value) {
    return U16(static_cast<std::uint16_t>(value)).U16(static_cast<std::uint16_t>(value >> 16));
}
ByteBuilder& ByteBuilder::I32(std::int32_t value) { return U32(static_cast<std::uint32_t>(value)); }
ByteBuilder& ByteBuilder::Text(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}
// The source must not be this builder's own Build() result, because a vector cannot insert a range
// of itself.
ByteBuilder& ByteBuilder::Append(const Bytes& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

// Only a FileError is caught; any other exception passes through to the calling test.
FileError FileErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FileError& error) {
        return error;
    }
    // ADD_FAILURE marks the test as failed without leaving the function, so a value still has to
    // be returned. Kind none lets the caller's own checks carry on.
    ADD_FAILURE() << "no FileError was raised";
    return FileError(FileError::none, -1, std::string());
}

void ExpectEndOfFile(const std::function<void()>& action) {
    const FileError error = FileErrorOf(action);
    EXPECT_EQ(error.kind, FileError::endOfFile);
    EXPECT_EQ(error.osError, -1);
    EXPECT_EQ(error.fileName, "");
}

// The buffer is sized from pixels and not from width times height. The two are not compared here,
// so the caller decides whether they agree.
std::unique_ptr<CImageCell> MakeCell(std::int16_t width, std::int16_t height, const Bytes& pixels) {
    auto cell = std::make_unique<CImageCell>();
    cell->m_nWidth = width;
    cell->m_nHeight = height;
    // Must come before the copy, which writes pixels.size() bytes straight through m_pPixels.
    cell->AllocatePixels(pixels.size());
    std::copy(pixels.begin(), pixels.end(), cell->m_pPixels.get());
    return cell;
}

Bytes PixelsOf(const CImageCell& cell) {
    // Returns before the pixel pointer is used, so a cell that holds nothing needs no buffer.
    if (cell.PixelCount() == 0) return {};
    return Bytes(cell.m_pPixels.get(), cell.m_pPixels.get() + cell.PixelCount());
}

// Four bytes of tag, six fields and twelve zero fields make 4 + 6 * 4 + 12 * 4 = 76 bytes. The
// texture count is written twice.
ByteBuilder& AppendMatHeader(ByteBuilder& bytes, std::int32_t textureCount) {
    bytes.Text("MAT ").I32(50).I32(2).I32(textureCount).I32(textureCount).I32(0).I32(8);
    for (int i = 0; i < 12; ++i) bytes.I32(0);
    return bytes;
}

// Ten 4-byte fields make the 40 bytes: two, then the four floats, then four more, of which the
// last is the index.
ByteBuilder& AppendMatRecord(ByteBuilder& bytes, std::int32_t index) {
    bytes.I32(8).I32(0);
    for (int i = 0; i < 4; ++i) bytes.U32(0x3F800000);  // 1.0f
    return bytes.I32(0).I32(0).U32(0xBFF78482).I32(index);
}

// All records come before the first texture, hence the two loops. One texture with 16 bytes of
// levels gives 76 + 40 + 24 + 16 = 156 bytes. The sizes and the mipmap count are written as given
// and not checked against levels, so a test can describe an inconsistent file.
Bytes MatFileBytes(const std::vector<MatTextureBytes>& textures) {
    const auto count = static_cast<std::int32_t>(textures.size());
    ByteBuilder mat;
    AppendMatHeader(mat, count);
    for (std::int32_t k = 0; k < count; ++k) AppendMatRecord(mat, k);
    for (const MatTextureBytes& texture : textures) {
        mat.I32(texture.width).I32(texture.height).I32(0).I32(0).I32(0).I32(texture.mipmapCount);
        mat.Append(texture.levels);
    }
    return mat.Build();
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    // Binary mode keeps 0x0A bytes from being expanded on Windows, and trunc discards what an
    // existing file held.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// A missing file and an empty one give the same result; use FileExists where the difference
// matters.
Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#ifdef _WIN32

const char pathSeparator = '\\';

// Attributes can be read for directories as well as files, so both count as existing.
bool FileExists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeDirectory(const std::string& path) {
    if (!::CreateDirectoryA(path.c_str(), nullptr)) throw std::runtime_error("cannot create " + path);
}

std::vector<std::string> DirectoryEntries(const std::string& directory) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    const HANDLE find = ::FindFirstFileA((directory + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    // FindFirstFileA has already filled entry, so the body runs once before the next entry is
    // requested.
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (::FindNextFileA(find, &entry));
    ::FindClose(find);
    // The order of a listing depends on the file system; sorting lets tests compare it with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
// Works from the bottom up, because RemoveDirectoryA only removes an empty directory. The path
// comes without a trailing backslash, as one is added here.
void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA entry;
    const HANDLE find = ::FindFirstFileA((path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            // Without this the recursion would enter the directory itself and its parent. In a
            // do-while loop, continue still goes on to FindNextFileA.
            if (name == "." || name == "..") continue;
            const std::string child = path + "\\" + name;
            ::SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            // These attributes were read by the search before the child's own were reset, so the
            // directory flag is still present.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                ::DeleteFileA(child.c_str());
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    ::RemoveDirectoryA(path.c_str());
}
}  // namespace

TempDirectory::TempDirectory() {
    char base[MAX_PATH];
    ::GetTempPathA(MAX_PATH, base);
    // Shared by every TempDirectory of the process, so that two alive at once get different names.
    static unsigned counter = 0;
    for (;;) {
        const std::string candidate = std::string(base) + "vorlix-test-" +
                                      std::to_string(::GetCurrentProcessId()) + "-" +
                                      std::to_string(counter++);
        // Creating the directory is also the test for whether the name is free, leaving no gap
        // between check and use. A name left behind by an earlier process with the same id just
        // moves on to the next counter value.
        if (::CreateDirectoryA(candidate.c_str(), nullptr)) {
            m_path = candidate + "\\";
            return;
        }
        // Any other error would recur for every name, so it ends the loop instead of retrying
        // forever.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("no temporary folder");
    }
}

// Drops the trailing backslash, since RemoveTree adds its own.
TempDirectory::~TempDirectory() { RemoveTree(m_path.substr(0, m_path.size() - 1)); }

CurrentDirectoryGuard::CurrentDirectoryGuard() {
    char buffer[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, buffer);
    m_saved = buffer;
}
CurrentDirectoryGuard::~CurrentDirectoryGuard() { ::SetCurrentDirectoryA(m_saved.c_str()); }

#else

const char pathSeparator = '/';

// lstat looks at a link itself, so a link whose target is missing still counts as existing.
bool FileExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

void MakeDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0) throw std::runtime_error("cannot create " + path);
}

std::vector<std::string> DirectoryEntries(const std::string& directory) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

TempDirectory::TempDirectory() {
    // An unset and an empty TMPDIR both fall back to /tmp.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorlix-test-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs the string's writable buffer, and pattern
    // holds the real name afterwards.
    if (::mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error("no temporary folder");
    m_path = pattern + "/";
}

TempDirectory::~TempDirectory() {
    // Only directories are opened up: a file needs no permission of its own
    // to be removed, and chmod on a link would change what it points to
    // (a test's link to /dev/full must not take the device from others).
    const auto removeEntry = [](const char* path, const struct stat*, int type, struct FTW*) {
        if (type == FTW_DP) ::chmod(path, 0700);
        // A failed removal returns non-zero, which makes nftw end the walk there.
        return std::remove(path);
    };
    // Open directories up first, so that read-only ones can be emptied.
    const auto openUp = [](const char* path, const struct stat* status, int, struct FTW*) {
        // With FTW_PHYS the status describes a link itself, so a link to a directory is not taken
        // for one and its target keeps its mode.
        if (S_ISDIR(status->st_mode)) ::chmod(path, 0700);
        // Zero tells nftw to continue. The second walk uses FTW_DEPTH, so a directory is reached
        // after its contents and is empty by then.
        return 0;
    };
    ::nftw(m_path.c_str(), openUp, 16, FTW_PHYS);
    ::nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

CurrentDirectoryGuard::CurrentDirectoryGuard() {
    char buffer[4096];
    // On failure m_saved stays empty, which tells the destructor to leave the current directory
    // alone.
    if (::getcwd(buffer, sizeof buffer) != nullptr) m_saved = buffer;
}
CurrentDirectoryGuard::~CurrentDirectoryGuard() {
    if (!m_saved.empty() && ::chdir(m_saved.c_str()) != 0) std::perror("chdir");
}

#endif

namespace {
// Pads to eight digits, so 0xff00ff becomes "0x00ff00ff". That is ten characters and a NUL, within
// the 16 of the buffer.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(value));
    return text;
}
}  // namespace

void RecordingObserver::ShowStatus(const std::string& text) { calls.push_back("status " + text); }
void RecordingObserver::SetProgressPosition(int position) {
    calls.push_back("position " + std::to_string(position));
}
// Logged as "stepsize" so that it cannot be confused with the "step" of StepProgress.
void RecordingObserver::SetProgressStep(int step) { calls.push_back("stepsize " + std::to_string(step)); }
void RecordingObserver::SetProgressRange(std::uint16_t low, std::uint16_t high) {
    calls.push_back("range " + std::to_string(low) + " " + std::to_string(high));
}
void RecordingObserver::StepProgress() { calls.push_back("step"); }
void RecordingObserver::BeginPreview() { calls.push_back("begin"); }
void RecordingObserver::PlotPreviewPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) {
    calls.push_back("pixel " + std::to_string(x) + " " + std::to_string(y) + " " + Hex(colour));
}
void RecordingObserver::EndPreview() { calls.push_back("end"); }

std::vector<std::string> RecordingObserver::Statuses() const {
    std::vector<std::string> statuses;
    for (const std::string& call : calls) {
        // rfind with position 0 can match only at the start, so this is a prefix test. The 7 is
        // the length of "status " and must change with it.
        if (call.rfind("status ", 0) == 0) statuses.push_back(call.substr(7));
    }
    return statuses;
}

std::vector<std::string> RecordingObserver::CallsWithoutPixels() const {
    std::vector<std::string> rest;
    for (const std::string& call : calls) {
        // Tests the prefix only, so a status text that mentions "pixel " is kept.
        if (call.rfind("pixel ", 0) != 0) rest.push_back(call);
    }
    return rest;
}

// The data is built first, because the header needs its total size. Entries of 3 and 5 bytes get
// offsets 8 and 11, and the catalogue starts at 16.
Bytes DarkForcesGob(const std::vector<GobFixtureEntry>& entries) {
    ByteBuilder data;
    std::vector<std::uint32_t> offsets;
    for (const GobFixtureEntry& entry : entries) {
        // Taken before the entry is appended, so it is the entry's start. The 8 covers the four
        // signature bytes and the catalogue offset.
        offsets.push_back(static_cast<std::uint32_t>(8 + data.Size()));
        data.Append(entry.bytes);
    }
    ByteBuilder gob;
    gob.Text("GOB").U8(0x0A).U32(static_cast<std::uint32_t>(8 + data.Size())).Append(data.Build());
    gob.U32(static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        gob.U32(offsets[i]).U32(static_cast<std::uint32_t>(entries[i].bytes.size()));
        // A name may have at most 13 bytes, and 12 if a NUL is to follow it. The subtraction is
        // unsigned and would wrap to a huge count for a longer one.
        gob.Text(entries[i].name).Repeat(13 - entries[i].name.size(), 0);
    }
    return gob.Build();
}

// The same seed and step give the same palette in every run. step must lie between 1 and 256,
// since otherwise 256 / step divides by zero or is itself a zero divisor.
RgbPalette RandomPalette(std::uint32_t seed, int step) {
    RgbPalette palette;
    std::uint32_t state = seed;
    const auto next = [&state, step] {
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after few steps, so bits 8 and up are used.
        // With step 64 the remainder is 0 to 3 and the component 0, 64, 128 or 192; with step 1
        // all 256 values can occur.
        return static_cast<std::uint8_t>((state >> 8) % static_cast<std::uint32_t>(256 / step) * static_cast<std::uint32_t>(step));
    };
    for (RgbColour& colour : palette) {
        // Declarators are evaluated from left to right, which fixes which draw becomes which
        // component.
        const std::uint8_t r = next(), g = next(), b = next();
        colour = {r, g, b};
    }
    return palette;
}
