#include "tools/sample_files.h"

#include "tools/byte_writer.h"

#include <stdexcept>
#include <string>

namespace {

constexpr int bmHeaderSize = 32;
constexpr int bmSubHeaderSize = 28;

// Byte 12 of a BM header (byte 24 of a sub-header): 0x36 for an opaque
// texture, 0x3E when colour 0 is to be left see-through.
constexpr std::uint8_t bmOpaque = 0x36;
constexpr std::uint8_t bmTransparent = 0x3E;

// Auxiliary X value that marks the main header of a multiple BM.
constexpr std::int16_t bmMultipleMarker = -2;

// Byte 13 of a BM header (byte 12 of a sub-header): log2 of the height when
// the height is a power of two, else 0.
std::uint8_t LogHeight(int height) {
    for (int power = 0; power < 15; ++power) {
        if (height == (1 << power)) return static_cast<std::uint8_t>(power);
    }
    return 0;
}

std::int16_t Dimension(int value) {
    if (value < 1 || value > 32767) throw std::logic_error("BM size out of range");
    return static_cast<std::int16_t>(value);
}

// Column by column from the left, each column from the bottom row up: pixel
// (x, y), y counted from the top, lands at byte height * (x + 1) - y - 1.
void WriteColumns(ByteWriter& out, const Picture& picture) {
    for (int x = 0; x < picture.Width(); ++x) {
        for (int y = picture.Height() - 1; y >= 0; --y) out.U8(picture.At(x, y));
    }
}

std::uint32_t PixelCount(const Picture& picture) {
    return static_cast<std::uint32_t>(picture.Width()) * static_cast<std::uint32_t>(picture.Height());
}

void WriteMagic(ByteWriter& out) {
    out.Text("BM ");
    out.U8(0x1E);
}

std::vector<std::uint8_t> EncodeSingleBm(const Picture& picture, bool transparent) {
    // Width 1 with any other height is how a multiple BM announces itself.
    if (picture.Width() == 1 && picture.Height() != 1) {
        throw std::logic_error("a single BM cannot be one pixel wide");
    }
    ByteWriter out;
    WriteMagic(out);
    out.I16(Dimension(picture.Width()));
    out.I16(Dimension(picture.Height()));
    out.I16(Dimension(picture.Width()));   // auxiliary X
    out.I16(Dimension(picture.Height()));  // auxiliary Y
    out.U8(transparent ? bmTransparent : bmOpaque);
    out.U8(LogHeight(picture.Height()));
    out.U16(0);  // not compressed
    out.U32(PixelCount(picture));
    out.Zeros(12);
    WriteColumns(out, picture);
    return out.Contents();
}

// Main header (width 1, height the number of bytes after it, auxiliary Y the
// number of pictures), two bytes (frame rate and 2), the offsets of the
// sub-headers counted from byte 34, then each picture: a 28-byte sub-header
// and its pixels.
std::vector<std::uint8_t> EncodeMultipleBm(const SampleTexture& texture) {
    const int count = static_cast<int>(texture.frames.size());
    std::uint32_t total = 2 + 4u * static_cast<std::uint32_t>(count);
    for (const Picture& frame : texture.frames) total += bmSubHeaderSize + PixelCount(frame);
    if (total == 1 || total > 32767) throw std::logic_error("multiple BM size out of range");

    ByteWriter out;
    WriteMagic(out);
    out.I16(1);
    out.I16(static_cast<std::int16_t>(total));
    out.I16(bmMultipleMarker);
    out.I16(static_cast<std::int16_t>(count));
    out.U8(texture.transparent ? bmTransparent : bmOpaque);
    out.U8(0);
    out.U16(0);  // not compressed
    out.U32(total);
    out.Zeros(12);

    out.U8(0);  // frame rate 0: the game picks the frame, as for a switch
    out.U8(2);
    std::uint32_t offset = 4u * static_cast<std::uint32_t>(count);
    for (const Picture& frame : texture.frames) {
        out.U32(offset);
        offset += bmSubHeaderSize + PixelCount(frame);
    }

    for (const Picture& frame : texture.frames) {
        out.I16(Dimension(frame.Width()));
        out.I16(Dimension(frame.Height()));
        out.I16(Dimension(frame.Width()));   // auxiliary X
        out.I16(Dimension(frame.Height()));  // auxiliary Y
        out.U32(PixelCount(frame));
        out.U8(LogHeight(frame.Height()));
        out.Zeros(3);
        out.Zeros(3);
        out.Zeros(5);
        out.U8(texture.transparent ? bmTransparent : bmOpaque);
        out.Zeros(3);
        WriteColumns(out, frame);
    }
    if (out.Size() != bmHeaderSize + total) throw std::logic_error("multiple BM size mismatch");
    return out.Contents();
}

// One column, bottom row first, in the control bytes of RLE or RLE0. RLE:
// 0x80 + n then a byte is n copies of it, for runs of three or more; RLE0:
// 0x80 + n is n pixels of colour 0. Otherwise n (below 0x80) literal bytes.
void CompressColumn(ByteWriter& out, const std::vector<std::uint8_t>& column, BmStorage storage) {
    const std::size_t size = column.size();
    const auto runAt = [&](std::size_t i) {
        std::size_t n = 1;
        while (i + n < size && column[i + n] == column[i] && n < 127) ++n;
        return n;
    };
    const auto startsRun = [&](std::size_t i) {
        return storage == BmStorage::rle ? runAt(i) >= 3 : column[i] == 0;
    };
    std::size_t i = 0;
    while (i < size) {
        if (startsRun(i)) {
            const std::size_t n = runAt(i);
            out.U8(static_cast<std::uint8_t>(0x80 + n));
            if (storage == BmStorage::rle) out.U8(column[i]);
            i += n;
            continue;
        }
        std::size_t n = 0;
        while (i + n < size && n < 127 && !startsRun(i + n)) ++n;
        out.U8(static_cast<std::uint8_t>(n));
        for (std::size_t k = 0; k < n; ++k) out.U8(column[i + k]);
        i += n;
    }
}

std::vector<std::uint8_t> EncodeCompressedBm(const Picture& picture, bool transparent, BmStorage storage) {
    ByteWriter data;
    std::vector<std::uint32_t> offsets;
    for (int x = 0; x < picture.Width(); ++x) {
        std::vector<std::uint8_t> column;
        for (int y = picture.Height() - 1; y >= 0; --y) column.push_back(picture.At(x, y));
        offsets.push_back(static_cast<std::uint32_t>(data.Size()));
        CompressColumn(data, column, storage);
    }
    ByteWriter out;
    WriteMagic(out);
    out.I16(Dimension(picture.Width()));
    out.I16(Dimension(picture.Height()));
    out.I16(Dimension(picture.Width()));
    out.I16(Dimension(picture.Height()));
    out.U8(transparent ? bmTransparent : bmOpaque);
    out.U8(LogHeight(picture.Height()));
    out.U16(storage == BmStorage::rle ? 1 : 2);
    out.U32(static_cast<std::uint32_t>(data.Size()));
    out.Zeros(12);
    out.Bytes(data.Contents());
    for (const std::uint32_t offset : offsets) out.U32(offset);
    return out.Contents();
}

}  // namespace

std::vector<std::uint8_t> EncodeBm(const SampleTexture& texture, BmStorage storage) {
    if (storage == BmStorage::plain || texture.multiple) return EncodeBm(texture);
    if (texture.frames.size() != 1) throw std::logic_error("single BM with several pictures");
    return EncodeCompressedBm(texture.frames.front(), texture.transparent, storage);
}

std::vector<std::uint8_t> EncodeDarkForcesGob(const std::vector<GobFile>& files) {
    std::uint32_t catalogue = 8;
    for (const GobFile& file : files) catalogue += static_cast<std::uint32_t>(file.bytes.size());
    ByteWriter out;
    out.Text("GOB");
    out.U8(0x0A);
    out.U32(catalogue);
    for (const GobFile& file : files) out.Bytes(file.bytes);
    out.U32(static_cast<std::uint32_t>(files.size()));
    std::uint32_t offset = 8;
    for (const GobFile& file : files) {
        if (file.name.size() > 12) throw std::logic_error("GOB name longer than 12 characters");
        out.U32(offset);
        out.U32(static_cast<std::uint32_t>(file.bytes.size()));
        out.Text(file.name);
        out.Zeros(13 - file.name.size());
        offset += static_cast<std::uint32_t>(file.bytes.size());
    }
    return out.Contents();
}

std::vector<std::uint8_t> EncodePalette(const Palette& palette) {
    ByteWriter out;
    for (const Rgb& colour : palette) {
        out.U8(colour.r);
        out.U8(colour.g);
        out.U8(colour.b);
    }
    return out.Contents();
}

std::vector<std::uint8_t> EncodeColormap(const Palette& palette,
                                         const std::vector<std::uint8_t>& lightLevels) {
    if (lightLevels.size() != static_cast<std::size_t>(lightLevelCount) * 256u) {
        throw std::logic_error("light-level tables of the wrong size");
    }
    ByteWriter out;
    out.Text("CMP ");
    out.I32(30);  // version
    out.I32(0);   // transparency flag: no transparency table follows
    out.Zeros(52);
    for (const Rgb& colour : palette) {
        out.U8(colour.r);
        out.U8(colour.g);
        out.U8(colour.b);
    }
    out.Bytes(lightLevels);
    return out.Contents();
}

std::vector<std::uint8_t> EncodeBm(const SampleTexture& texture) {
    if (texture.frames.empty()) throw std::logic_error("texture without pictures");
    if (!texture.multiple) {
        if (texture.frames.size() != 1) throw std::logic_error("single BM with several pictures");
        return EncodeSingleBm(texture.frames.front(), texture.transparent);
    }
    return EncodeMultipleBm(texture);
}
