// boundary-seeds DIR: writes small BM, PAL, CMP and GOB files that sit on the
// edges of their formats into DIR/bm, DIR/palette, DIR/colormap, DIR/rle
// (compressed BMs) and DIR/gob, as seeds for the fuzz targets next to the
// generated samples.
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian values; each call returns the builder, so one chain spells out a file in
// order.
struct Builder {
    Bytes bytes;
    Builder& U8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); return *this; }
    // Masking stores negative values in two's complement: -2 becomes FE FF.
    Builder& I16(int v) { return U8(v & 0xFF).U8((v >> 8) & 0xFF); }
    Builder& U32(std::uint32_t v) { return I16(static_cast<int>(v & 0xFFFF)).I16(static_cast<int>(v >> 16)); }
    Builder& Repeat(std::size_t n, unsigned v) { bytes.insert(bytes.end(), n, static_cast<std::uint8_t>(v)); return *this; }
};

// Main header: magic, width, height, auxX, auxY, byteA, byteB, wordC, dataSize, reserved.
Builder Bm(int width, int height, int count, std::uint32_t dataSize = 0) {
    Builder b;
    // The count goes in auxY, offset 10; the whole header is 32 bytes.
    b.U8('B').U8('M').U8(' ').U8(0x1E).I16(width).I16(height).I16(0).I16(count);
    b.U8(0x36).U8(0).I16(0).U32(dataSize).Repeat(12, 0);
    return b;
}

void Picture(Builder& b, int width, int height, std::uint32_t dataSize) {
    // A 28-byte sub-header, then dataSize bytes whatever the area is, so a caller can make the two
    // disagree.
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
    for (const char* sub : {"", "/bm", "/palette", "/colormap", "/df_colormap", "/rle", "/gob"}) ::mkdir((root + sub).c_str(), 0777);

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

    // Dark Forces colormaps: whole, without the ramp, one byte short, longer.
    const auto darkForcesColormap = [](std::size_t size) {
        Builder b;
        while (b.bytes.size() < size) b.U8(b.bytes.size() % 253);
        return b.bytes;
    };
    Write(root + "/df_colormap/whole", darkForcesColormap(8320));
    Write(root + "/df_colormap/tables-only", darkForcesColormap(8192));
    Write(root + "/df_colormap/one-short", darkForcesColormap(8191));
    Write(root + "/df_colormap/longer", darkForcesColormap(8400));

    // Compressed 3 x 4 pictures: data, then one offset per column.
    const auto compressed = [](int kind, const Bytes& data, const std::vector<std::uint32_t>& offsets) {
        Builder b = Bm(3, 4, 0, static_cast<std::uint32_t>(data.size()));
        b.bytes[14] = static_cast<std::uint8_t>(kind);
        b.bytes.insert(b.bytes.end(), data.begin(), data.end());
        for (const std::uint32_t offset : offsets) b.U32(offset);
        return b.bytes;
    };
    Write(root + "/rle/runs-and-literals", compressed(1, {0x84, 5, 0x04, 1, 2, 3, 4, 0x82, 0, 0x82, 9}, {0, 2, 7}));
    Write(root + "/rle/shared-column", compressed(1, {0x84, 5}, {0, 0, 0}));
    Write(root + "/rle/rle0-zeros", compressed(2, {0x84, 0x02, 9, 9, 0x82}, {0, 1, 0}));
    Write(root + "/rle/offset-outside", compressed(2, {0x84}, {0, 1, 0}));
    // Two literals fit the last column's two pixels left, but the data ends after one.
    Write(root + "/rle/literal-past-data", compressed(1, {0x84, 5, 0x04, 1, 2, 3, 4, 0x82, 0, 0x02, 9}, {0, 2, 7}));

    // GOBs: a Dark Forces one of two entries, a Jedi Knight one with folders.
    {
        Builder b;
        b.U8('G').U8('O').U8('B').U8(0x0A).U32(8 + 5);
        b.Repeat(5, 7).U32(2);
        b.U32(8).U32(3).U8('A').U8('.').U8('B').U8('M').Repeat(9, 0);
        b.U32(11).U32(2).U8('B').U8('.').U8('P').U8('A').U8('L').Repeat(8, 0);
        Write(root + "/gob/dark-forces", b.bytes);
    }
    {
        Builder b;
        b.U8('G').U8('O').U8('B').U8(' ').U32(0x14).U32(12).U32(1);
        b.U32(12 + 4 + 136).U32(4);
        const std::string name = "misc\\cmp\\a.cmp";
        for (const char c : name) b.U8(static_cast<unsigned char>(c));
        b.Repeat(128 - name.size(), 0).Repeat(4, 1);
        Write(root + "/gob/jedi-knight", b.bytes);
    }
    return 0;
}
