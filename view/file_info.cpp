#include "view/file_info.h"

#include "view/file_kind.h"
#include "view/view_error.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "formats/mat_reader.h"

#include <cinttypes>
#include <cstring>
#include <memory>

namespace {

class FieldPrinter {
public:
    explicit FieldPrinter(std::FILE* out) : m_out(out) {}

    void Text(const std::string& name, const std::string& value) {
        std::fprintf(m_out, "%s: %s\n", name.c_str(), value.c_str());
    }
    void Number(const std::string& name, std::int64_t value) {
        std::fprintf(m_out, "%s: %" PRId64 "\n", name.c_str(), value);
    }
    // Bytes as hexadecimal pairs, and as text in quotes where all are printable.
    void ByteRun(const std::string& name, const std::uint8_t* bytes, std::size_t count, bool showText) {
        std::string value;
        bool printable = true;
        for (std::size_t i = 0; i < count; ++i) {
            char pair[4];
            std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
            value += (i > 0 ? " " : "") + std::string(pair);
            printable = printable && bytes[i] >= 0x20 && bytes[i] < 0x7F;
        }
        if (showText && printable) value += " \"" + std::string(bytes, bytes + count) + "\"";
        Text(name, value);
    }
    void Word(const std::string& name, std::uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08" PRIX32, value);
        Text(name, text);
    }

private:
    std::FILE* m_out;
};

std::string Size(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string Hex(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
    return text;
}

void PrintCellFields(FieldPrinter& print, const std::string& prefix, const CImageCell& cell, bool multiple) {
    print.Number(prefix + "width", cell.m_nWidth);
    print.Number(prefix + "height", cell.m_nHeight);
    if (!multiple) return;
    print.Number(prefix + "auxX", cell.m_nAuxX);
    print.Number(prefix + "auxY", cell.m_nAuxY);
    print.Number(prefix + "dataSize", cell.m_nDataSize);
    print.Number(prefix + "byteB", cell.m_nByteB);
    print.ByteRun(prefix + "opaque1", cell.m_opaque1, sizeof cell.m_opaque1, false);
    print.ByteRun(prefix + "opaque2", cell.m_opaque2, sizeof cell.m_opaque2, false);
    print.ByteRun(prefix + "opaque3", cell.m_opaque3, sizeof cell.m_opaque3, false);
    print.Number(prefix + "byteA", cell.m_nByteA);
    print.ByteRun(prefix + "opaque4", cell.m_opaque4, sizeof cell.m_opaque4, false);
}

void PrintBm(FieldPrinter& print, const std::string& path) {
    CBmImage image;
    image.Load(path);
    const bool multiple = IsMultiple(image);
    print.Text("layout", multiple ? "multiple (width 1, height not 1)" : "single");
    print.ByteRun("magic", image.m_magic, sizeof image.m_magic, true);
    print.Number("width", image.m_nWidth);
    print.Number("height", image.m_nHeight);
    print.Number("auxX", image.m_nAuxX);
    print.Number(multiple ? "auxY (pictures)" : "auxY", image.m_nAuxY);
    print.Number("byteA", image.m_nByteA);
    print.Number("byteB", image.m_nByteB);
    print.Number("wordC", image.m_nWordC);
    print.Number("dataSize", image.m_nDataSize);
    print.ByteRun("reserved", image.m_reserved, sizeof image.m_reserved, false);
    print.Number("pictures", static_cast<std::int64_t>(image.m_cells.size()));
    for (std::size_t k = 0; k < image.m_cells.size(); ++k) {
        if (multiple) PrintCellFields(print, "picture " + std::to_string(k) + " ", *image.m_cells[k], true);
    }
}

void PrintColours(FieldPrinter& print, const RgbPalette& stored, const RgbPalette* shown) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const RgbColour& s = stored[i];
        std::string value = std::to_string(s.red) + " " + std::to_string(s.green) + " " + std::to_string(s.blue);
        const RgbColour& c = shown != nullptr ? (*shown)[i] : s;
        value += " " + Hex(c.red, c.green, c.blue);
        print.Text("colour " + std::to_string(i), value);
    }
}

void PrintPal(FieldPrinter& print, const std::string& path, std::uint64_t size, const InfoOptions& options) {
    std::uint8_t bytes[768];
    ReadPaletteBytes(path, bytes);
    const RgbPalette stored = PaletteFromBytes(bytes);
    const RgbPalette scaled = ExpandPalette(stored);
    int largest = 0, aboveSixBits = 0;
    for (const std::uint8_t component : bytes) {
        if (component > largest) largest = component;
        if (component > 63) ++aboveSixBits;
    }
    print.Text("colours", "256, six bits a component (0 to 63)");
    print.Number("largest component", largest);
    print.Number("components above 63 (they wrap when scaled)", aboveSixBits);
    print.Number("bytes after the palette", static_cast<std::int64_t>(size - 768));
    if (options.listColours) PrintColours(print, stored, &scaled);
}

void PrintCmp(FieldPrinter& print, const std::string& path, std::uint64_t size, const InfoOptions& options) {
    const auto colormap = std::make_unique<CColormap>();
    LoadColormap(path, *colormap);
    const bool transparency = colormap->m_nTransparency != 0;
    const std::uint64_t complete = transparency ? 82752 : 17216;
    print.ByteRun("magic", colormap->m_magic, sizeof colormap->m_magic, true);
    print.Number("version", colormap->m_nVersion);
    print.Number("transparency", colormap->m_nTransparency);
    print.ByteRun("reserved", colormap->m_reserved, sizeof colormap->m_reserved, false);
    print.Text("palette", "256 colours, eight bits a component");
    print.Text("light levels", "64 tables of 256 entries");
    print.Text("transparency table", transparency ? "present, 256 x 256" : "absent");
    print.Number("bytes after the colormap", static_cast<std::int64_t>(size - complete));
    if (options.listColours) {
        PrintColours(print, PaletteFromBytes(colormap->m_palette), nullptr);
    }
}

float FloatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PrintMat(FieldPrinter& print, const std::string& path) {
    CMatFile mat;
    LoadMat(path, mat);
    print.ByteRun("magic", mat.m_magic, sizeof mat.m_magic, true);
    print.Number("version", mat.m_nVersion);
    print.Number("type", mat.m_nType);
    print.Number("records", mat.m_nRecordCount);
    print.Number("textures", mat.m_nTextureCount);
    print.Number("field20", mat.m_nField20);
    print.Number("bitsPerPixel", mat.m_nBitsPerPixel);
    std::string reserved;
    for (const std::int32_t value : mat.m_reserved) reserved += (reserved.empty() ? "" : " ") + std::to_string(value);
    print.Text("reserved", reserved);
    for (std::size_t k = 0; k < mat.m_records.size(); ++k) {
        const MatTextureRecord& record = mat.m_records[k];
        const std::string prefix = "record " + std::to_string(k) + " ";
        print.Number(prefix + "type", record.m_nType);
        print.Number(prefix + "field4", record.m_nField4);
        std::string floats;
        for (const std::uint32_t bits : record.m_floats) {
            char text[32];
            std::snprintf(text, sizeof text, "%s%g", floats.empty() ? "" : " ", static_cast<double>(FloatOf(bits)));
            floats += text;
        }
        print.Text(prefix + "floats", floats);
        print.Number(prefix + "field24", record.m_nField24);
        print.Number(prefix + "field28", record.m_nField28);
        print.Word(prefix + "field32", record.m_nField32);
        print.Number(prefix + "index", record.m_nIndex);
    }
    for (std::size_t k = 0; k < mat.m_textures.size(); ++k) {
        const MatTexture& texture = mat.m_textures[k];
        const std::string prefix = "texture " + std::to_string(k) + " ";
        print.Number(prefix + "width", texture.m_nWidth);
        print.Number(prefix + "height", texture.m_nHeight);
        print.Text(prefix + "reserved", std::to_string(texture.m_reserved[0]) + " " +
                                            std::to_string(texture.m_reserved[1]) + " " +
                                            std::to_string(texture.m_reserved[2]));
        print.Number(prefix + "mipmaps", texture.m_nMipmapCount);
        std::string levels;
        for (const MatLevel& level : texture.m_levels)
            levels += (levels.empty() ? "" : ", ") + Size(level.m_nWidth, level.m_nHeight);
        const std::int64_t empty =
            std::int64_t{texture.m_nMipmapCount > 0 ? texture.m_nMipmapCount : 0} -
            static_cast<std::int64_t>(texture.m_levels.size());
        if (empty > 0) levels += (levels.empty() ? "" : ", ") + std::to_string(empty) + " empty";
        print.Text(prefix + "levels", levels.empty() ? "none" : levels);
    }
}

}  // namespace

void PrintFileInfo(const std::string& path, const InfoOptions& options, std::FILE* out) {
    FieldPrinter print(out);
    const FileSniff sniff = SniffFile(path);
    print.Text("file", path);
    print.Text("size", std::to_string(sniff.size) + " bytes");
    const FileKind kind = sniff.Kind();
    if (kind == FileKind::unknown)
        throw ViewError(path + " is not a BM, MAT, PAL or CMP file: no signature and an unknown extension.");
    std::string told = KindName(kind);
    if (sniff.bySignature != FileKind::unknown) {
        told += " (by its signature";
        if (sniff.byExtension != FileKind::unknown && sniff.byExtension != kind)
            told += std::string("; its extension says ") + KindName(sniff.byExtension);
        told += ")";
    } else {
        told += " (by its extension)";
    }
    print.Text("kind", told);
    switch (kind) {
        case FileKind::bm: PrintBm(print, path); break;
        case FileKind::mat: PrintMat(print, path); break;
        case FileKind::pal: PrintPal(print, path, sniff.size, options); break;
        case FileKind::cmp: PrintCmp(print, path, sniff.size, options); break;
        case FileKind::unknown: break;
    }
}
