// The files the view suites build byte by byte: a palette and a colormap
// whose colours a test can work out, and single and multiple BM files.
#pragma once

#include "tests/test_support.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A six-bit component to eight bits, rounded to the nearest (no exact halves occur).
inline int Expand(int v) { return (255 * v + 31) / 63; }

// Dark Forces palette: colour i is (i mod 64, (3 i) mod 64, 63 - i mod 64),
// so neighbouring indices differ in every component.
inline Bytes Pal() {
    ByteBuilder pal;
    for (int i = 0; i < 256; ++i)
        pal.U8(static_cast<std::uint8_t>(i % 64)).U8(static_cast<std::uint8_t>(3 * i % 64)).U8(static_cast<std::uint8_t>(63 - i % 64));
    return pal.Build();
}
inline Rgb PalColour(int i) { return {Expand(i % 64), Expand(3 * i % 64), Expand(63 - i % 64)}; }

// Jedi Knight colormap without transparency table: entry j is the Dark Forces
// colour j in eight bits, except for the last two, (30, 40, 0) and white.
inline Rgb CmpColour(int j) {
    if (j == 254) return {255, 255, 255};
    if (j == 255) return {30, 40, 0};
    return PalColour(j);
}
inline Bytes Cmp() {
    ByteBuilder cmp;
    cmp.Text("CMP ").I32(30).I32(0).Repeat(52, 0);
    for (int j = 0; j < 256; ++j) {
        const Rgb c = CmpColour(j);
        cmp.U8(static_cast<std::uint8_t>(c.r)).U8(static_cast<std::uint8_t>(c.g)).U8(static_cast<std::uint8_t>(c.b));
    }
    return cmp.Repeat(64 * 256, 0).Build();
}

// A single BM: 32-byte header, then the pixels column by column from the
// left, each column from the bottom row up.
inline Bytes SingleBm(std::int16_t width, std::int16_t height, const Bytes& columns) {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(width).I16(height).I16(0).I16(0).U8(0).U8(0).U16(0);
    return bm.U32(static_cast<std::uint32_t>(columns.size())).Repeat(12, 0).Append(columns).Build();
}

// A compressed single BM (compression 1 RLE, 2 RLE0): the header with the
// data's size, the column data, then the column offsets relative to offset 32.
inline Bytes CompressedBm(std::int16_t width, std::int16_t height, std::uint16_t compression, const Bytes& data,
                          const std::vector<std::uint32_t>& offsets) {
    ByteBuilder bm;
    bm.Text("BM ").U8(0x1E).I16(width).I16(height).I16(0).I16(0).U8(0).U8(0).U16(compression);
    bm.U32(static_cast<std::uint32_t>(data.size())).Repeat(12, 0).Append(data);
    for (const std::uint32_t offset : offsets) bm.U32(offset);
    return bm.Build();
}

// A multiple BM of pictures of the given sizes and stored bytes.
struct Frame {
    std::int16_t width, height;
    Bytes columns;
};
inline Bytes MultipleBm(const std::vector<Frame>& frames) {
    ByteBuilder bm;
    const auto count = static_cast<std::int16_t>(frames.size());
    bm.Text("BM ").U8(0x1E).I16(1).I16(5).I16(0).I16(count).U8(0).U8(0).U16(0).U32(0).Repeat(12, 0);
    bm.U8(0).U8(0);
    for (std::size_t i = 0; i < frames.size(); ++i) bm.U32(0);
    for (const Frame& frame : frames) {
        bm.I16(frame.width).I16(frame.height).I16(0).I16(0).U32(static_cast<std::uint32_t>(frame.columns.size()));
        bm.U8(0).Repeat(3, 0).Repeat(3, 0).Repeat(5, 0).U8(0).Repeat(3, 0).Append(frame.columns);
    }
    return bm.Build();
}

// A Dark Forces GOB: "GOB" 0x0A and the catalogue's offset, the entries'
// bytes, then the catalogue (a count, and per entry its offset, length and
// 13-byte name).
