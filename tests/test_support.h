// Shared helpers of the test suites: files built from bytes, temporary
// directories and an observer that records every call of a run.
#pragma once

#include "core/run_observer.h"
#include "formats/bm_image.h"
#include "formats/rgb_palette.h"
#include "io/file_error.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Builds a little-endian byte string field by field, so a fixture reads like
// the file layout it stands for.
class ByteBuilder {
public:
    ByteBuilder& U8(std::uint8_t value);
    ByteBuilder& U8s(std::initializer_list<std::uint8_t> values);
    ByteBuilder& Repeat(std::size_t count, std::uint8_t value);
    ByteBuilder& I16(std::int16_t value);
    ByteBuilder& U16(std::uint16_t value);
    ByteBuilder& I32(std::int32_t value);
    ByteBuilder& U32(std::uint32_t value);
    ByteBuilder& Text(const std::string& text);  // without a terminating NUL
    ByteBuilder& Append(const Bytes& bytes);
    const Bytes& Build() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }

private:
    Bytes m_bytes;
};

// The FileError that action raises; a test failure, and a FileError of kind
// none, when it raises none.
FileError FileErrorOf(const std::function<void()>& action);

// Expects action to end with the reader's end-of-file error: kind endOfFile,
// osError -1 and no file name.
void ExpectEndOfFile(const std::function<void()>& action);

// A fixed pseudo-random palette; with `step` above 1 its components lie on a
// coarse grid, so that the same colour occurs at several indices.
RgbPalette RandomPalette(std::uint32_t seed, int step);

// A cell of the given size holding exactly `pixels`, in storage order.
std::unique_ptr<CImageCell> MakeCell(std::int16_t width, std::int16_t height, const Bytes& pixels);

// Every byte a cell holds, in storage order.
Bytes PixelsOf(const CImageCell& cell);

// One texture of a MAT file as the file lays it out.
struct MatTextureBytes {
    std::int32_t width;
    std::int32_t height;
    std::int32_t mipmapCount;
    Bytes levels;  // every level's rows, top row first, back to back
};

// A MAT file of these textures: the 76-byte header, one 40-byte record per
// texture, then per texture a 24-byte head and its levels.
Bytes MatFileBytes(const std::vector<MatTextureBytes>& textures);

// One entry of a GOB archive fixture: its catalogue name and its bytes.
struct GobFixtureEntry {
    std::string name;
    Bytes bytes;
};

// A Dark Forces GOB: "GOB" 0x0A, the catalogue offset, the entries' bytes one
// after the other from offset 8, then the catalogue: the count and per entry
// offset, length and a 13-byte NUL-padded name.
Bytes DarkForcesGob(const std::vector<GobFixtureEntry>& entries);

// Its pieces, for files that are not whole: the 76-byte header of a file of
// textureCount textures, and the 40-byte record of texture `index`.
ByteBuilder& AppendMatHeader(ByteBuilder& bytes, std::int32_t textureCount);
ByteBuilder& AppendMatRecord(ByteBuilder& bytes, std::int32_t index);

// A fresh directory under the system's temporary folder, removed with its
// contents (whatever their permissions) when the object goes.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    // The directory's absolute path, ending with the platform's separator.
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

// The platform's path separator.
extern const char pathSeparator;

void WriteFileBytes(const std::string& path, const Bytes& bytes);
Bytes ReadFileBytes(const std::string& path);  // empty when missing
bool FileExists(const std::string& path);
void MakeDirectory(const std::string& path);
// The names in directory (not "." and ".."), sorted by their bytes.
std::vector<std::string> DirectoryEntries(const std::string& directory);

// Restores the process's current directory when it goes.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard();
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    std::string m_saved;
};

// Records every observer call as one line of text, e.g. "status Done.",
// "range 0 3", "pixel 0 1 0x00ff00ff", "begin", "end", "step", "position 0".
class RecordingObserver : public RunObserver {
public:
    void ShowStatus(const std::string& text) override;
    void SetProgressPosition(int position) override;
    void SetProgressStep(int step) override;
    void SetProgressRange(std::uint16_t low, std::uint16_t high) override;
    void StepProgress() override;
    void BeginPreview() override;
    void PlotPreviewPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) override;
    void EndPreview() override;

    std::vector<std::string> calls;
    // Only the status texts, in order.
    std::vector<std::string> Statuses() const;
    // Every call that is not a preview pixel, in order.
    std::vector<std::string> CallsWithoutPixels() const;
};
