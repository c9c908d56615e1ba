#include "formats/kind_warnings.h"

#include "formats/colormap.h"
#include "formats/file_kind.h"
#include "formats/input_source.h"
#include "io/exception.h"
#include "io/file.h"
#include "io/quoted_name.h"

#include <algorithm>
#include <memory>

namespace {

struct FileStart {
    std::string head;   // the first bytes, at most 12
    std::uint64_t size;  // counted up to one byte past the longest colormap
    const std::uint8_t* First() const { return reinterpret_cast<const std::uint8_t*>(head.data()); }
};

// Only regular files and entries of archives are looked at: opening a pipe
// or a device here would take what the reading is to read, or wait for it.
// A file that cannot be read gets no warning: its reading says why.
std::optional<FileStart> ReadStart(const std::string& path) {
    try {
        if (!IsRegularFile(path) && ArchiveOfInput(path).empty()) return std::nullopt;
        const std::unique_ptr<InputFile> file = OpenInput(path);
        FileStart start{std::string(), 0};
        std::uint8_t buffer[4096];
        while (start.size <= colormapWithTransparencySize) {
            const std::size_t got = file->Read(buffer, sizeof buffer);
            if (got == 0) break;
            if (start.head.size() < 12)
                start.head.append(reinterpret_cast<const char*>(buffer), std::min<std::size_t>(got, 12 - start.head.size()));
            start.size += got;
        }
        return start;
    } catch (const CException&) {
        return std::nullopt;
    }
}

std::int32_t Int32At(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(value);
}

// By its signature, else by its size; a colormap's name says nothing of what
// it holds.
std::string LooksLike(const FileStart& start) {
    switch (SniffKind(start.First(), start.head.size(), start.size, std::string()).Kind()) {
        case FileKind::cmp: return "a colormap cut short";
        case FileKind::bm: return "a BM texture";
        case FileKind::mat: return "a MAT material";
        case FileKind::gob: return "a GOB archive";
        case FileKind::pal: return "a Dark Forces palette";
        case FileKind::darkForcesCmp:  // told only with a name
        case FileKind::unknown: break;
    }
    return "no colormap";
}

}  // namespace

std::string KindWarning(const std::string& path, const std::string& missing, const std::uint8_t* first,
                        std::size_t length, std::uint64_t size, const std::string& readAs) {
    const FileKind looksLike = SniffKind(first, length, size, std::string()).Kind();
    std::string text = QuotedName(path) + ": " + missing;
    if (looksLike != FileKind::unknown) text += std::string(" (it looks like a ") + KindName(looksLike) + " file)";
    return text + "; read as " + readAs + " all the same";
}

std::optional<std::string> PaletteWarning(const std::string& path) {
    const std::optional<FileStart> start = ReadStart(path);
    if (!start) return std::nullopt;
    // A palette has no signature: any other kind's is a sign of a mistake.
    const FileSniff sniff = SniffKind(start->First(), start->head.size(), File::unknownSize, std::string());
    if (sniff.bySignature == FileKind::unknown) return std::nullopt;
    return KindWarning(path, "not a PAL file", start->First(), start->head.size(), File::unknownSize, "a palette");
}

std::optional<std::string> ColormapWarning(const std::string& path) {
    const std::optional<FileStart> start = ReadStart(path);
    if (!start) return std::nullopt;
    const FileKind kind = SniffKind(start->First(), start->head.size(), start->size, std::string()).bySignature;
    if (kind == FileKind::bm || kind == FileKind::mat || kind == FileKind::gob)
        return KindWarning(path, "no CMP signature", start->First(), start->head.size(), start->size, "a colormap");
    const bool transparency = start->head.size() >= 12 && Int32At(start->head, 8) != 0;
    const std::uint64_t needed = transparency ? colormapWithTransparencySize : colormapSize;
    if (start->size >= needed) return std::nullopt;
    return QuotedName(path) + " holds " + std::to_string(start->size) + " bytes, fewer than the " + std::to_string(needed) +
           (transparency ? " a colormap with a transparency table needs" : " a colormap needs") +
           "; it looks like " + LooksLike(*start);
}
