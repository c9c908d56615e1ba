// vorlix-cli info for MAT files (layout in formats/mat_reader.h). A file the
// MAT reader would refuse is refused here with the same reason, once the
// fields before the reason have been printed.
#include "view/field_printer.h"

#include "io/buffered_reader.h"
#include "formats/mat_layout.h"
#include "formats/mat_reader.h"

#include <cstring>

namespace {

float FloatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Require(bool condition, const std::string& path, const std::string& reason) {
    if (!condition) throw MatFormatError(path, reason);
}

void PrintRecord(FieldPrinter& print, const std::string& path, std::int32_t k) {
    BufferedReader& reader = print.Reader();
    const std::string prefix = "record " + std::to_string(k) + " ";
    const std::int32_t type = reader.ReadInt32();
    print.Number(prefix + "type", type, type == 8 ? "texture" : "not a texture");
    Require(type == 8, path, "record " + std::to_string(k) + " has type " + std::to_string(type) + ", not 8 (texture)");
    print.Int32(prefix + "unknown at 4");
    std::string floats;
    for (int i = 0; i < 4; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%g", i > 0 ? " " : "", static_cast<double>(FloatOf(reader.ReadUInt32())));
        floats += text;
    }
    print.Text(prefix + "floats", floats);
    print.Int32(prefix + "unknown at 24");
    print.Int32(prefix + "unknown at 28");
    char word[40];
    const std::uint32_t constant = reader.ReadUInt32();
    std::snprintf(word, sizeof word, "0x%08" PRIX32 "%s", constant,
                  constant == 0xBFF78482 ? " (as in every texture record)" : "");
    print.Text(prefix + "constant", word);
    print.Int32(prefix + "texture index");
}

void PrintTexture(FieldPrinter& print, std::int32_t k) {
    BufferedReader& reader = print.Reader();
    const std::string prefix = "texture " + std::to_string(k) + " ";
    const std::int32_t width = print.Int32(prefix + "width");
    const std::int32_t height = print.Int32(prefix + "height");
    std::string reserved;
    for (int i = 0; i < 3; ++i) reserved += (i > 0 ? " " : "") + std::to_string(reader.ReadInt32());
    print.Text(prefix + "reserved", reserved);
    const std::int32_t mipmaps = print.Int32(prefix + "mipmap levels");
    std::string levels;
    std::int32_t level = 0;
    for (; level < mipmaps; ++level) {
        const std::int32_t w = MatLevelSide(width, level), h = MatLevelSide(height, level);
        if (w <= 0 || h <= 0) break;  // and so is every later level
        SkipBytes(reader, static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h));
        levels += (levels.empty() ? "" : ", ") + std::to_string(w) + " x " + std::to_string(h);
    }
    if (level < mipmaps) levels += (levels.empty() ? "" : ", ") + std::to_string(mipmaps - level) + " empty";
    print.Text(prefix + "levels", levels.empty() ? "none" : levels);
}

}  // namespace

void PrintMatFields(FieldPrinter& print, const std::string& path) {
    BufferedReader& reader = print.Reader();
    std::uint8_t magic[4];
    print.Bytes("magic", magic, 4, true);
    Require(std::memcmp(magic, "MAT ", 4) == 0, path, "it does not begin with \"MAT \"");
    const std::int32_t version = print.Int32("version");
    const std::int32_t type = reader.ReadInt32();
    print.Number("material type", type, type == 2 ? "textures" : type == 0 ? "colours" : "unknown");
    const std::int32_t records = print.Int32("record count");
    const std::int32_t textures = print.Int32("texture count");
    print.Int32("unknown at 20");
    const std::int32_t bits = print.Int32("bits per pixel");
    std::string reserved;
    for (int i = 0; i < 12; ++i) reserved += (i > 0 ? " " : "") + std::to_string(reader.ReadInt32());
    print.Text("reserved", reserved);
    Require(version == 50, path, "its version is " + std::to_string(version) + ", not 50");
    Require(type == 2, path, "its material type is " + std::to_string(type) + ", not 2 (textures)");
    Require(bits == 8, path, "it has " + std::to_string(bits) + " bits per pixel, not 8");
    Require(records >= 0, path, "its record count is " + std::to_string(records));
    Require(textures == records, path,
            "its texture count " + std::to_string(textures) + " differs from its record count " +
                std::to_string(records));
    for (std::int32_t k = 0; k < records; ++k) PrintRecord(print, path, k);
    for (std::int32_t k = 0; k < records; ++k) PrintTexture(print, k);
}
