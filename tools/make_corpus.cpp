// make-corpus: writes a generated corpus of BM textures for timing whole runs.
//
//   make-corpus OUTPUT_DIR COUNT
//
// OUTPUT_DIR (created with its parents) receives Standard.pal, Uicolorm.cmp
// (the palettes of the sample set), textures/ with COUNT BM files named
// t00000.bm upwards, and TEXTURES.GOB, a Dark Forces GOB of the same textures
// in which every third one is stored RLE-compressed. Sizes run from 64 x 64 to 256 x 256: three files in four
// have sides of 64, 128 or 256, the fourth any side from 64 to 256, so the
// mipmap reduction meets uneven scales too; every fiftieth file is a multiple
// BM of three pictures of 64 x 64 or 64 x 128. The content is noise over broad bands, so that colour
// matching changes almost every byte. The same COUNT always gives the same
// bytes, and the first files of a larger corpus equal those of a smaller one.
#include "tools/byte_writer.h"
#include "tools/sample_files.h"
#include "tools/sample_palettes.h"
#include "tools/sample_textures.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* programName = "make-corpus";
namespace fs = std::filesystem;

// xorshift32: small, fast and the same everywhere.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed == 0 ? 0x9E3779B9u : seed) {}
    std::uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<std::uint32_t>(bound)); }

private:
    std::uint32_t m_state;
};

int PickSide(Random& random) {
    static const int powers[] = {64, 128, 256};
    if (random.Below(4) == 3) return 64 + random.Below(193);
    return powers[random.Below(3)];
}

Picture MakePicture(Random& random, int width, int height) {
    Picture picture(width, height, 0);
    const int bandWidth = 8 + random.Below(32);
    const int firstRamp = random.Below(rampCount);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int ramp = (firstRamp + (x + y) / bandWidth) % rampCount;
            const int level = (y * shadesPerRamp / height + random.Below(5)) % shadesPerRamp;
            picture.Set(x, y, Shade(static_cast<Ramp>(ramp), level));
        }
    }
    return picture;
}

SampleTexture MakeTexture(std::uint32_t index) {
    // One stream per file, so that a file does not depend on the ones before it.
    Random random(index * 2654435761u + 12345u);
    SampleTexture texture;
    char name[32];
    std::snprintf(name, sizeof name, "t%05u.bm", index);
    texture.fileName = name;
    texture.multiple = index % 50 == 49;
    // A multiple BM keeps its total length in the 16-bit height field, so its
    // pictures stay small.
    const int width = texture.multiple ? 64 : PickSide(random);
    const int height = texture.multiple ? 64 + 64 * random.Below(2) : PickSide(random);
    const int frames = texture.multiple ? 3 : 1;
    for (int i = 0; i < frames; ++i) texture.frames.push_back(MakePicture(random, width, height));
    return texture;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed)
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(writeError));
}

// A Dark Forces GOB written as its files come, so that the corpus need not be
// held in memory: "GOB" 0x0A, the catalogue offset (filled in at the end),
// the files' bytes, then the catalogue: the count and per file its offset,
// length and 13-byte NUL-padded name.
class GobStream {
public:
    explicit GobStream(const fs::path& path) : m_path(path), m_file(std::fopen(path.string().c_str(), "wb")) {
        if (m_file == nullptr) throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
        Put({'G', 'O', 'B', 0x0A, 0, 0, 0, 0});
    }
    ~GobStream() {
        if (m_file != nullptr) std::fclose(m_file);
    }
    GobStream(const GobStream&) = delete;
    GobStream& operator=(const GobStream&) = delete;

    void Add(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        m_catalogue.push_back({name, m_size, static_cast<std::uint32_t>(bytes.size())});
        Put(bytes);
    }

    void Finish() {
        const std::uint32_t catalogueOffset = m_size;
        ByteWriter catalogue;
        catalogue.U32(static_cast<std::uint32_t>(m_catalogue.size()));
        for (const Entry& entry : m_catalogue) {
            catalogue.U32(entry.offset);
            catalogue.U32(entry.length);
            catalogue.Text(entry.name);
            catalogue.Zeros(13 - entry.name.size());
        }
        Put(catalogue.Contents());
        ByteWriter offset;
        offset.U32(catalogueOffset);
        if (std::fseek(m_file, 4, SEEK_SET) != 0) Fail();
        Put(offset.Contents());
        const bool closed = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (!closed) Fail();
    }

private:
    struct Entry {
        std::string name;
        std::uint32_t offset;
        std::uint32_t length;
    };

    void Put(const std::vector<std::uint8_t>& bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) Fail();
        m_size += static_cast<std::uint32_t>(bytes.size());
    }
    [[noreturn]] void Fail() const {
        throw std::runtime_error("cannot write " + m_path.string() + ": " + std::strerror(errno));
    }

    fs::path m_path;
    std::FILE* m_file;
    std::uint32_t m_size = 0;
    std::vector<Entry> m_catalogue;
};

int Run(const fs::path& outputDirectory, std::uint32_t count) {
    const fs::path textureDirectory = outputDirectory / "textures";
    std::error_code error;
    fs::create_directories(textureDirectory, error);
    if (error) throw std::runtime_error("cannot create " + textureDirectory.string() + ": " + error.message());

    const Palette jediKnight = MakeJediKnightPalette();
    WriteFile(outputDirectory / "Standard.pal", EncodePalette(MakeDarkForcesPalette()));
    WriteFile(outputDirectory / "Uicolorm.cmp", EncodeColormap(jediKnight, MakeLightLevels(jediKnight)));

    std::uintmax_t pixelBytes = 0;
    GobStream archive(outputDirectory / "TEXTURES.GOB");
    for (std::uint32_t i = 0; i < count; ++i) {
        const SampleTexture texture = MakeTexture(i);
        for (const Picture& frame : texture.frames)
            pixelBytes += static_cast<std::uintmax_t>(frame.Width()) * static_cast<std::uintmax_t>(frame.Height());
        WriteFile(textureDirectory / texture.fileName, EncodeBm(texture));
        archive.Add(texture.fileName, EncodeBm(texture, i % 3 == 2 ? BmStorage::rle : BmStorage::plain));
    }
    archive.Finish();
    std::printf("%u textures (%ju pixel bytes), a palette and a colormap in %s\n", count, pixelBytes,
                outputDirectory.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR COUNT\n", programName);
        return 1;
    }
    char* end = nullptr;
    const unsigned long count = std::strtoul(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || count > 99999) {
        std::fprintf(stderr, "%s: COUNT must be a number from 0 to 99999\n", programName);
        return 1;
    }
    try {
        return Run(fs::path(argv[1]), static_cast<std::uint32_t>(count));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", programName, failure.what());
        return 1;
    }
}
