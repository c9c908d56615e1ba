// vorlix-cli info for BM files: the fields the BM readers read, printed as
// they read them, with what they mean in the game's own files.
#include "view/field_printer.h"

#include "io/buffered_reader.h"
#include "formats/bm_compression.h"
#include "formats/bm_image.h"
#include "formats/bm_pictures.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string TransparencyMeaning(std::uint8_t value) {
    switch (value) {
        case 0x36: return "0x36, opaque";
        case 0x3E: return "0x3E, index 0 is see-through";
        case 0x08: return "0x08, a weapon's picture";
        default: break;
    }
    // The longest result is 31 characters and its NUL, so 40 is enough; a longer wording has to be
    // checked against it.
    char text[40];
    std::snprintf(text, sizeof text, "0x%02X, not a value the game uses", value);
    return text;
}

// Compares the stored exponent with the height beside it: 6 with height 64 gives "2^6 = 64, the
// height", 6 with height 60 gives "2^6 = 64, not the height".
std::string Log2HeightMeaning(std::uint8_t value, std::int64_t height) {
    // Also keeps the shift below in range: the byte can be as high as 255, and shifting a 64-bit
    // value by 64 or more is undefined.
    if (value >= 16) return "no 16-bit height is that large";
    const std::int64_t power = std::int64_t{1} << value;
    return "2^" + std::to_string(value) + " = " + std::to_string(power) +
           (power == height ? ", the height" : ", not the height");
}

// Used alone as the note on the compression field and inside the sentence ReadingMeaning builds,
// so the texts must read well in both places.
std::string CompressionMeaning(std::uint16_t value) {
    switch (value) {
        case 0: return "not compressed";
        case 1: return "RLE";
        case 2: return "RLE0";
        default: return "unknown";
    }
}

// Tells how the pixels of a single file were obtained. The compression word matters only for
// decoded pixels: 1 gives "decoded from the RLE columns at offset 32".
std::string ReadingMeaning(SinglePixelReading reading, std::uint16_t compression) {
    switch (reading) {
        // Leaves the switch for the plain sentence at the end, which has no reason to add.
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

// Turns the reader's callbacks into printed lines, one handler for each part of the file. It keeps
// nothing of the file between calls, so the lines come out in the order of the callbacks.
class BmPrinter final : public BmFieldObserver {
public:
    explicit BmPrinter(FieldPrinter& print) : m_print(print) {}

    void Header(const CBmImage& header, HeaderField field) override {
        // Depends on width and height, so it means something only once both are in the header.
        // Only the height and aux y cases use it, and those fields do not come before height in
        // the file.
        const bool multiple = IsMultiple(header);
        switch (field) {
            case HeaderField::magic: m_print.Bytes("magic", header.m_magic, sizeof header.m_magic, true); break;
            case HeaderField::width: m_print.Number("width", header.m_nWidth); break;
            case HeaderField::height:
                m_print.Number("height", header.m_nHeight);
                // The layout is no field of the file but follows from width and height, so its
                // line comes right after the second of them.
                m_print.Text("layout", multiple ? "multiple (width 1, height not 1)" : "single");
                break;
            case HeaderField::auxX: m_print.Number("aux x", header.m_nAuxX); break;
            // The same header word has two uses: in a multiple file it counts the pictures. It is
            // printed as stored, even when negative, while the reader takes a negative count as 0.
            case HeaderField::auxY: m_print.Number(multiple ? "picture count" : "aux y", header.m_nAuxY); break;
            case HeaderField::byteA:
                m_print.Number("transparency", header.m_nByteA, TransparencyMeaning(header.m_nByteA));
                break;
            case HeaderField::byteB:
                m_print.Number("log2 height", header.m_nByteB, Log2HeightMeaning(header.m_nByteB, header.m_nHeight));
                break;
            case HeaderField::wordC:
                m_print.Number("compressed", header.m_nWordC, CompressionMeaning(header.m_nWordC));
                break;
            case HeaderField::dataSize:
                m_print.Number("data size", header.m_nDataSize,
                               header.m_nWordC != 0 ? "bytes of compressed pixels" : "unused when not compressed");
                break;
            case HeaderField::reserved:
                m_print.Bytes("reserved", header.m_reserved, sizeof header.m_reserved, false);
                break;
        }
    }

    void Cell(const CImageCell& cell, std::int32_t k, CellField field) override {
        // Keeps the lines of different pictures apart: with k = 2 the width is labelled "picture 2
        // width".
        const std::string prefix = "picture " + std::to_string(k) + " ";
        switch (field) {
            case CellField::width: m_print.Number(prefix + "width", cell.m_nWidth); break;
            case CellField::height: m_print.Number(prefix + "height", cell.m_nHeight); break;
            case CellField::auxX: m_print.Number(prefix + "aux x", cell.m_nAuxX); break;
            case CellField::auxY: m_print.Number(prefix + "aux y", cell.m_nAuxY); break;
            case CellField::dataSize: m_print.Number(prefix + "data size", cell.m_nDataSize, "bytes of pixels"); break;
            case CellField::byteB:
                m_print.Number(prefix + "log2 height", cell.m_nByteB, Log2HeightMeaning(cell.m_nByteB, cell.m_nHeight));
                break;
            // The numbers in these labels are offsets within the picture's own record: four 16-bit
            // fields and a 32-bit size fill bytes 0 to 11, the log2 height is byte 12, and the
            // unknown bytes start at 13. The lengths given here have to match the arrays: 13 + 3 =
            // 16, 16 + 3 = 19, 19 + 5 = 24, which is the transparency byte.
            case CellField::opaque1: m_print.Bytes(prefix + "unknown at 13", cell.m_opaque1, 3, false); break;
            case CellField::opaque2: m_print.Bytes(prefix + "unknown at 16", cell.m_opaque2, 3, false); break;
            case CellField::opaque3: m_print.Bytes(prefix + "unknown at 19", cell.m_opaque3, 5, false); break;
            case CellField::byteA:
                m_print.Number(prefix + "transparency", cell.m_nByteA, TransparencyMeaning(cell.m_nByteA));
                break;
            case CellField::opaque4: m_print.Bytes(prefix + "unknown at 25", cell.m_opaque4, 3, false); break;
        }
    }

    // The two bytes that follow the 32-byte header of a multiple file; whatever offset is not 32
    // is labelled as byte 33.
    void MultipleByte(std::size_t offset, std::uint8_t value) override {
        if (offset == 32)
            m_print.Number("frame rate", value);
        else
            m_print.Number("byte 33", value, "2 in the game's multiple files");
    }

    void Offsets(const std::vector<std::uint32_t>& offsets) override {
        std::string listed;
        // The separator goes before each offset but the first, so 10 and 20 give "10 20" with no
        // space at either end.
        for (std::size_t k = 0; k < offsets.size(); ++k) listed += (k > 0 ? " " : "") + std::to_string(offsets[k]);
        m_print.Text("picture offsets", listed.empty() ? "none" : listed);
    }

    // Of an uncompressed file the line comes first, so that a short file
    // shows it before its error; a compressed one's reading must be done first.
    void SinglePixelsDue(const CBmImage& header) override {
        if (CompressionOf(header.m_nWordC) == BmCompression::none)
            m_print.Number("pixels", PixelsOf(header), ReadingMeaning(SinglePixelReading::stored, header.m_nWordC));
    }
    void SinglePixelsRead(const CBmImage& header, SinglePixelReading reading) override {
        // The opposite of the test in SinglePixelsDue, so a file that goes through both calls gets
        // exactly one pixels line.
        if (CompressionOf(header.m_nWordC) != BmCompression::none)
            m_print.Number("pixels", PixelsOf(header), ReadingMeaning(reading, header.m_nWordC));
    }

private:
    // A negative width x height is no picture.
    static std::int64_t PixelsOf(const CBmImage& header) {
        // Multiplied as 64-bit and held at 0 from below: -4 x 10 is shown as 0 pixels, not -40.
        return std::max<std::int64_t>(std::int64_t{header.m_nWidth} * header.m_nHeight, 0);
    }

    // Not owned; the FieldPrinter must outlive this object.
    FieldPrinter& m_print;
};

}  // namespace

// The pictures as the viewing commands read them (BmPictureReader), the
// pixels of a single file as the conversion reads them (ReadSinglePixels),
// checked but not kept.
void PrintBmFields(FieldPrinter& print) {
    // Declared before the reader, which is given its address, so that it is destroyed after it.
    BmPrinter printer(print);
    // The loop below passes a limit of 0 pixels. A picture with positive sides has an area of at
    // least 1, so none counts as drawable and no pixels are kept for display.
    BmPictureReader pictures(print.Reader(), &printer);
    while (pictures.More()) pictures.Next(0);
    print.Number("pictures", pictures.Count());
}
