// vorlix-cli info for MAT files (layout in formats/mat_reader.h): the MAT
// reader's own fields, printed as it reads them, so that a file the reader
// refuses shows every field before the reason; a record that is not a
// texture is refused as soon as its type is shown.
#include "view/field_printer.h"

#include "io/buffered_reader.h"
#include "formats/mat_reader.h"

#include <cstring>

namespace {

// The record keeps its floats as raw 32-bit words. Copying the bytes reinterprets them without
// breaking the aliasing rules, as a pointer cast would: 0x3F800000 gives 1.
float FloatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Takes the array by reference, so that its length is deduced and cannot disagree with the loop. A
// space goes before every value but the first: {5, 6, 5} gives "5 6 5".
template <typename T, std::size_t n>
std::string Joined(const T (&values)[n]) {
    std::string joined;
    for (std::size_t i = 0; i < n; ++i) joined += (i > 0 ? " " : "") + std::to_string(values[i]);
    return joined;
}

// ReadMat calls these methods while it fills the structures, naming the field just read. Print
// only what belongs to that field, since later members may not be filled yet. The printer and the
// path are held by reference and must outlive this object.
class MatPrinter final : public MatFieldObserver {
public:
    MatPrinter(FieldPrinter& print, const std::string& path) : m_print(print), m_path(path) {}

    void Header(const CMatFile& mat, HeaderField field) override {
        switch (field) {
            case HeaderField::magic: m_print.Bytes("magic", mat.m_magic, sizeof mat.m_magic, true); break;
            case HeaderField::version: m_print.Number("version", mat.m_nVersion); break;
            case HeaderField::type:
                m_print.Number("material type", mat.m_nType,
                               mat.m_nType == 2 ? "textures" : mat.m_nType == 0 ? "colours" : "unknown");
                break;
            case HeaderField::recordCount: m_print.Number("record count", mat.m_nRecordCount); break;
            case HeaderField::textureCount: m_print.Number("texture count", mat.m_nTextureCount); break;
            case HeaderField::field20:
                m_print.Number("colour mode", mat.m_nField20, mat.m_nField20 == 0 ? "indexed" : "not indexed");
                break;
            case HeaderField::bitsPerPixel: m_print.Number("bits per pixel", mat.m_nBitsPerPixel); break;
            // The bits, shift and loss of red, green, blue and alpha, in that
            // order: what a colour mode other than indexed needs.
            case HeaderField::reserved:
                m_print.Text("channel bits, shifts and losses", Joined(mat.m_reserved));
                break;
        }
    }

    void Record(const MatTextureRecord& record, std::size_t k, RecordField field) override {
        const std::string prefix = "record " + std::to_string(k) + " ";
        switch (field) {
            case RecordField::type:
                // Printed before the check below, so that the report still shows the number that
                // got the record refused. The error raised there passes out through ReadMat and
                // ends the printing.
                m_print.Number(prefix + "type", record.m_nType, record.m_nType == 8 ? "texture" : "not a texture");
                // Refused at once: the fields after a type that is wrong mean nothing.
                RequireTextureRecord(record, m_path, k);
                break;
            case RecordField::field4:
                m_print.Number(prefix + "solid colour", record.m_nField4, "the index drawn where no texture is");
                break;
            case RecordField::floats: {
                std::string floats;
                for (int i = 0; i < 4; ++i) {
                    // Room enough for any float: %g gives six significant digits, so a long one
                    // such as -1.17549e-38 takes 12 characters, plus the space before it and the
                    // closing zero.
                    char text[32];
                    std::snprintf(text, sizeof text, "%s%g", i > 0 ? " " : "",
                                  static_cast<double>(FloatOf(record.m_floats[i])));
                    floats += text;
                }
                m_print.Text(prefix + "floats", floats);
                break;
            }
            case RecordField::field24: m_print.Number(prefix + "unknown at 24", record.m_nField24); break;
            case RecordField::field28: m_print.Number(prefix + "unknown at 28", record.m_nField28); break;
            case RecordField::field32: {
                char word[40];
                // Exactly full with the note: 10 characters for 0x and eight digits, 29 for the
                // note with its leading space, and one for the closing zero. A longer note needs a
                // larger array, or snprintf cuts it off.
                std::snprintf(word, sizeof word, "0x%08" PRIX32 "%s", record.m_nField32,
                              record.m_nField32 == 0xBFF78482 ? " (as in every texture record)" : "");
                m_print.Text(prefix + "constant", word);
                break;
            }
            case RecordField::index: m_print.Number(prefix + "texture index", record.m_nIndex); break;
        }
    }

    void Texture(const MatTexture& texture, std::size_t k, TextureField field) override {
        const std::string prefix = "texture " + std::to_string(k) + " ";
        switch (field) {
            case TextureField::width: m_print.Number(prefix + "width", texture.m_nWidth); break;
            case TextureField::height: m_print.Number(prefix + "height", texture.m_nHeight); break;
            case TextureField::reserved:
                // One field of the reader covers three words, printed as three lines. The first
                // word says whether there is a colour key and the third which index it is; the
                // index is printed even when the key is "none".
                m_print.Number(prefix + "colour key", texture.m_reserved[0],
                               texture.m_reserved[0] != 0 ? "used: pixels of the key index are see-through" : "none");
                m_print.Number(prefix + "unknown at 12", texture.m_reserved[1]);
                m_print.Number(prefix + "colour key index", texture.m_reserved[2]);
                break;
            case TextureField::mipmapCount: m_print.Number(prefix + "mipmap levels", texture.m_nMipmapCount); break;
            case TextureField::levels: m_print.Text(prefix + "levels", LevelsOf(texture)); break;
        }
    }

    // Only the sizes are shown.
    bool KeepsPixels() const override { return false; }

private:
    // Lists the sizes of the levels held in m_levels, then how many more the mipmap count
    // promises. With a count of 4 and two levels held, 64 x 32 and 32 x 16, the text is "64 x 32,
    // 32 x 16, 2 empty"; with no level and a count of 0 it is "none".
    static std::string LevelsOf(const MatTexture& texture) {
        std::string levels;
        for (const MatLevel& level : texture.m_levels)
            levels += (levels.empty() ? "" : ", ") + std::to_string(level.m_nWidth) + " x " +
                      std::to_string(level.m_nHeight);
        // Made signed for the comparison and subtraction below: against an unsigned size, a
        // negative count would convert to a huge one and look like missing levels.
        const auto stored = static_cast<std::int32_t>(texture.m_levels.size());
        if (stored < texture.m_nMipmapCount)
            levels += (levels.empty() ? "" : ", ") + std::to_string(texture.m_nMipmapCount - stored) + " empty";
        return levels.empty() ? "none" : levels;
    }

    FieldPrinter& m_print;
    const std::string& m_path;
};

}  // namespace

// The lines come from the printer during ReadMat; mat is only the place the reader fills and is
// dropped afterwards. An error leaves the lines printed so far standing and goes on to the caller.
void PrintMatFields(FieldPrinter& print, const std::string& path) {
    MatPrinter printer(print, path);
    CMatFile mat;
    ReadMat(print.Reader(), path, mat, &printer);
}
