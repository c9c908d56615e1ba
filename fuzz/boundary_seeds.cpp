// boundary-seeds DIR: writes small BM, PAL and CMP files that sit on the
// edges of their formats into DIR/bm, DIR/palette and DIR/colormap, as seeds
// for the fuzz targets next to the generated samples.
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Builder {
    Bytes bytes;
    Builder& U8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); return *this; }
    Builder& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Builder& U32(std::uint32_t v) { return I16(static_cast<int>(v & 0xFFFF)).I16(static_cast<int>(v >> 16)); }
    Builder& Repeat(std::size_t n, unsigned v) { bytes.insert(bytes.end(), n, static_cast<std::uint8_t>(v)); return *this; }
};

// Main header: magic, width, height, auxX, auxY, byteA, byteB, wordC, dataSize, reserved.
Builder Bm(int width, int height, int count, std::uint32_t dataSize = 0) {
    Builder b;
    b.U8('B').U8('M').U8(' ').U8(0x1E).I16(width).I16(height).I16(0).I16(count);
    b.U8(0x36).U8(0).I16(0).U32(dataSize).Repeat(12, 0);
    return b;
}

void Picture(Builder& b, int width, int height, std::uint32_t dataSize) {
    b.I16(width).I16(height).I16(width).I16(height).U32(dataSize).Repeat(16, 0);
    for (std::uint32_t i = 0; i < dataSize; ++i) b.U8(i * 37 + 5);
}

void Write(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: boundary-seeds DIR\n");
        return 2;
    }
    const std::string root = argv[1];
    for (const char* sub : {"", "/bm", "/palette", "/colormap"}) ::mkdir((root + sub).c_str(), 0777);

    Write(root + "/bm/one-pixel", Bm(1, 1, 1).U8(42).bytes);
    Write(root + "/bm/width-zero", Bm(0, 5, 0).bytes);
    Write(root + "/bm/negative-square", Bm(-2, -3, 0).Repeat(6, 9).bytes);
    Write(root + "/bm/multiple-empty", Bm(1, 0, 0).U8(0).U8(0).bytes);
    Write(root + "/bm/multiple-negative-count", Bm(1, 2, -1).U8(0).U8(0).bytes);
    {
        Builder b = Bm(1, 40, 3);
        b.U8(5).U8(2).U32(12).U32(46).U32(76);
        Picture(b, 3, 2, 6);
        Picture(b, 3, 2, 2);  // shorter than its area: padded
        Picture(b, 3, 2, 9);  // longer than its area
        Write(root + "/bm/multiple-three", b.bytes);
    }
    {
        Builder b = Bm(65, 7, 0);
        for (int i = 0; i < 65 * 7; ++i) b.U8(i);
        Write(root + "/bm/odd-sizes", b.bytes);
    }

    Write(root + "/palette/exact", Builder().Repeat(768, 63).bytes);
    Write(root + "/palette/one-short", Builder().Repeat(767, 32).bytes);
    {
        Builder b;
        for (int i = 0; i < 1000; ++i) b.U8(i % 256);  // components above 63, and a tail
        Write(root + "/palette/wide-values", b.bytes);
    }

    const auto colormap = [](std::uint32_t flag, std::size_t size) {
        Builder b;
        b.U8('C').U8('M').U8('P').U8(' ').U32(30).U32(flag).Repeat(52, 0);
        while (b.bytes.size() < size) b.U8(b.bytes.size() % 251);
        return b.bytes;
    };
    Write(root + "/colormap/no-table", colormap(0, 17216));
    Write(root + "/colormap/with-table", colormap(1, 82752));
    Write(root + "/colormap/flag-without-table", colormap(0xFFFFFFFF, 17216));
    Write(root + "/colormap/header-only", colormap(0, 64));
    return 0;
}
