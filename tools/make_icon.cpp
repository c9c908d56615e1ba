// make-icon: draws the program's icon, a brick texture overlapped by a chain
// of shrinking material squares (its mipmaps), and writes it as a Windows .ico
// file with a 32 x 32 and a 16 x 16 image in the 16 standard colours.
//
//   make-icon FILE           writes the icon
//   make-icon --check FILE   exit status 0 when FILE holds exactly that icon
//
// An .ico file:
//   ICONDIR     reserved (16) 0, type (16) 1 = icon, count (16)
//   per image   width (8), height (8), colours (8) 16, reserved (8) 0,
//               planes (16) 1, bits per pixel (16) 4, bytes (32), offset (32)
//   per image   BITMAPINFOHEADER (40 bytes; height counts the colour and the
//               mask rows together, so twice the image's), 16 RGBQUAD
//               (blue, green, red, 0), the colour rows at 4 bits per pixel,
//               then the transparency mask at 1 bit per pixel (1 = see-through);
//               rows bottom-up, each padded to a multiple of 4 bytes.
#include "tools/byte_writer.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The 16 colours of the standard Windows palette, as red, green, blue.
const std::uint8_t standardColours[16][3] = {
    {0x00, 0x00, 0x00}, {0x80, 0x00, 0x00}, {0x00, 0x80, 0x00}, {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80}, {0x80, 0x00, 0x80}, {0x00, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

enum Colour : int {
    black = 0, maroon = 1, silver = 7, grey = 8, red = 9, yellow = 11, blue = 12,
    aqua = 14, white = 15, transparent = -1,
};

struct Square {
    int left, top, size;
    bool Contains(int x, int y) const {
        return x >= left && y >= top && x < left + size && y < top + size;
    }
    bool OnEdge(int x, int y) const {
        return Contains(x, y) &&
               (x == left || y == top || x == left + size - 1 || y == top + size - 1);
    }
};

// The colour at (x, y), counted from the top-left corner, of the icon drawn
// at `scale` pixels per unit of a 16 x 16 grid.
int IconColour(int x, int y, int scale) {
    const int s = scale;
    // The mipmap chain along the bottom, largest first, over the texture.
    const Square mipmaps[] = {{7 * s, 7 * s, 9 * s}, {2 * s, 11 * s, 4 * s}, {0, 13 * s, 2 * s}};
    for (const Square& mip : mipmaps) {
        if (mip.OnEdge(x, y)) return black;
        if (mip.Contains(x, y)) {
            // A checkerboard of cells a quarter of the square wide (at least 1).
            const int cell = mip.size / 4 > 0 ? mip.size / 4 : 1;
            const bool light = (((x - mip.left) / cell) + ((y - mip.top) / cell)) % 2 == 0;
            return light ? aqua : blue;
        }
    }
    // The brick texture in the top-left corner.
    const Square tile{0, 0, 9 * s};
    if (tile.OnEdge(x, y)) return black;
    if (tile.Contains(x, y)) {
        const int course = 2 * s;  // brick height, mortar included
        const int row = y / course;
        const int shift = (row % 2) * 2 * s;
        if (y % course == 0 || (x + shift) % (4 * s) == 0) return silver;
        return (row + (x + shift) / (4 * s)) % 3 == 0 ? red : maroon;
    }
    // A yellow arrow pointing right, from the texture to the material.
    const int tipX = 15 * s - 1, tipY = 4 * s;
    const int toTip = tipX - x, across = y < tipY ? tipY - y : y - tipY;
    if (toTip >= 0 && toTip <= 2 * s && across <= toTip) return yellow;  // the head
    if (x >= 10 * s && x < tipX - 2 * s && across <= s / 2) return yellow;  // the shaft
    return transparent;
}

std::vector<int> DrawImage(int size) {
    std::vector<int> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) pixels[static_cast<std::size_t>(y) * size + x] =
            IconColour(x, y, size / 16);
    return pixels;
}

std::size_t RowBytes(int width, int bitsPerPixel) {
    return ((static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

std::vector<std::uint8_t> ImageBytes(int size) {
    const std::vector<int> pixels = DrawImage(size);
    ByteWriter bytes;
    const std::size_t colourRow = RowBytes(size, 4), maskRow = RowBytes(size, 1);
    // BITMAPINFOHEADER
    bytes.U32(40);
    bytes.I32(size);
    bytes.I32(2 * size);
    bytes.U16(1);
    bytes.U16(4);
    bytes.U32(0);  // uncompressed
    bytes.U32(static_cast<std::uint32_t>((colourRow + maskRow) * size));
    bytes.I32(0);
    bytes.I32(0);
    bytes.U32(16);
    bytes.U32(0);
    for (const auto& colour : standardColours) {
        bytes.U8(colour[2]);
        bytes.U8(colour[1]);
        bytes.U8(colour[0]);
        bytes.U8(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(colourRow, 0);
        for (int x = 0; x < size; ++x) {
            const int colour = pixels[static_cast<std::size_t>(y) * size + x];
            const int index = colour == transparent ? 0 : colour;
            row[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        bytes.Bytes(row);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x)
            if (pixels[static_cast<std::size_t>(y) * size + x] == transparent)
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        bytes.Bytes(row);
    }
    return bytes.Contents();
}

std::vector<std::uint8_t> IconFile() {
    const int sizes[] = {32, 16};
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : sizes) images.push_back(ImageBytes(size));
    ByteWriter file;
    file.U16(0);
    file.U16(1);
    file.U16(static_cast<std::uint16_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        file.U8(static_cast<std::uint8_t>(sizes[i]));
        file.U8(static_cast<std::uint8_t>(sizes[i]));
        file.U8(16);
        file.U8(0);
        file.U16(1);
        file.U16(4);
        file.U32(static_cast<std::uint32_t>(images[i].size()));
        file.U32(offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) file.Bytes(image);
    return file.Contents();
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: make-icon [--check] FILE\n");
        return 2;
    }
    const std::string path = argv[argc - 1];
    const std::vector<std::uint8_t> icon = IconFile();
    if (check) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> existing{std::istreambuf_iterator<char>(in),
                                                 std::istreambuf_iterator<char>()};
        if (existing == icon) return 0;
        std::fprintf(stderr, "make-icon: %s is not the icon this tool draws\n", path.c_str());
        return 1;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    if (!out) {
        std::fprintf(stderr, "make-icon: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
