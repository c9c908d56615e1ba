// vorlix-cli info for BM files. What the fields mean in the game's own
// files; the pixels of a single file are read as the conversion reads them
// (ReadSinglePixels in formats/bm_image.h).
#include "view/field_printer.h"

#include "io/buffered_reader.h"
#include "formats/bm_compression.h"
#include "formats/bm_image.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string TransparencyMeaning(std::uint8_t value) {
    switch (value) {
        case 0x36: return "0x36, opaque";
        case 0x3E: return "0x3E, index 0 is see-through";
        case 0x08: return "0x08, a weapon's picture";
        default: break;
    }
    char text[40];
    std::snprintf(text, sizeof text, "0x%02X, not a value the game uses", value);
    return text;
}

std::string Log2HeightMeaning(std::uint8_t value, std::int64_t height) {
    if (value >= 16) return "no 16-bit height is that large";
    const std::int64_t power = std::int64_t{1} << value;
    return "2^" + std::to_string(value) + " = " + std::to_string(power) +
           (power == height ? ", the height" : ", not the height");
}

std::string CompressionMeaning(std::uint16_t value) {
    switch (value) {
        case 0: return "not compressed";
        case 1: return "RLE";
        case 2: return "RLE0";
        default: return "unknown";
    }
}

void PrintPicture(FieldPrinter& print, std::int32_t k) {
    const std::string prefix = "picture " + std::to_string(k) + " ";
    print.Int16(prefix + "width");
    const std::int16_t height = print.Int16(prefix + "height");
    print.Int16(prefix + "aux x");
    print.Int16(prefix + "aux y");
    const std::uint32_t dataSize = print.Reader().ReadUInt32();
    print.Number(prefix + "data size", dataSize, "bytes of pixels");
    const std::uint8_t log2 = print.Reader().ReadByte();
    print.Number(prefix + "log2 height", log2, Log2HeightMeaning(log2, height));
    std::uint8_t unknown[5];
    print.ReadBytes(prefix + "unknown at 13", unknown, 3, false);
    print.ReadBytes(prefix + "unknown at 16", unknown, 3, false);
    print.ReadBytes(prefix + "unknown at 19", unknown, 5, false);
    const std::uint8_t transparency = print.Reader().ReadByte();
    print.Number(prefix + "transparency", transparency, TransparencyMeaning(transparency));
    print.ReadBytes(prefix + "unknown at 25", unknown, 3, false);
    SkipBytes(print.Reader(), dataSize);
}

std::string ReadingMeaning(SinglePixelReading reading, std::uint16_t compression) {
    switch (reading) {
        case SinglePixelReading::stored: break;
        case SinglePixelReading::decoded:
            return "decoded from the " + CompressionMeaning(compression) + " columns at offset 32";
        case SinglePixelReading::inconsistent:
            return "bytes from offset 32, read as stored: the compressed columns are not consistent";
        case SinglePixelReading::lengthUnknown:
            return "bytes from offset 32, read as stored: compressed columns are decoded only from a file "
                   "whose length is known";
    }
    return "bytes from offset 32";
}

// The pixels as the conversion reads them (ReadSinglePixels), checked but
// not kept; a negative width x height is no picture.
void PrintSinglePixels(FieldPrinter& print, std::int16_t width, std::int16_t height, std::uint16_t compression,
                       std::uint32_t dataSize) {
    CBmImage header;
    header.m_nWidth = width;
    header.m_nHeight = height;
    header.m_nWordC = compression;
    header.m_nDataSize = dataSize;
    const std::int64_t pixels = std::max<std::int64_t>(std::int64_t{width} * height, 0);
    CImageCell cell;
    // Of an uncompressed file the line comes first, so that a short file
    // shows it before its error; a compressed one's reading must be done first.
    if (CompressionOf(compression) == BmCompression::none) {
        print.Number("pixels", pixels, ReadingMeaning(SinglePixelReading::stored, compression));
        ReadSinglePixels(print.Reader(), header, cell, false);
        return;
    }
    const SinglePixelReading reading = ReadSinglePixels(print.Reader(), header, cell, false);
    print.Number("pixels", pixels, ReadingMeaning(reading, compression));
}

}  // namespace

void PrintBmFields(FieldPrinter& print) {
    BufferedReader& reader = print.Reader();
    std::uint8_t bytes[12];
    print.ReadBytes("magic", bytes, 4, true);
    const std::int16_t width = print.Int16("width");
    const std::int16_t height = print.Int16("height");
    const bool multiple = width == 1 && height != 1;
    print.Text("layout", multiple ? "multiple (width 1, height not 1)" : "single");
    print.Int16("aux x");
    const std::int16_t count = reader.ReadInt16();
    print.Number(multiple ? "picture count" : "aux y", count);
    const std::uint8_t transparency = reader.ReadByte();
    print.Number("transparency", transparency, TransparencyMeaning(transparency));
    const std::uint8_t log2 = reader.ReadByte();
    print.Number("log2 height", log2, Log2HeightMeaning(log2, height));
    const std::uint16_t compression = reader.ReadUInt16();
    print.Number("compressed", compression, CompressionMeaning(compression));
    const std::uint32_t dataSize = reader.ReadUInt32();
    print.Number("data size", dataSize, compression != 0 ? "bytes of compressed pixels" : "unused when not compressed");
    print.ReadBytes("reserved", bytes, 12, false);
    if (!multiple) {
        PrintSinglePixels(print, width, height, compression, dataSize);
        print.Number("pictures", 1);
        return;
    }
    print.Byte("frame rate");
    print.Number("byte 33", reader.ReadByte(), "2 in the game's multiple files");
    std::string offsets;
    for (std::int32_t k = 0; k < count; ++k) offsets += (k > 0 ? " " : "") + std::to_string(reader.ReadUInt32());
    print.Text("picture offsets", offsets.empty() ? "none" : offsets);
    for (std::int32_t k = 0; k < count; ++k) PrintPicture(print, k);
    print.Number("pictures", count > 0 ? count : 0);
}
