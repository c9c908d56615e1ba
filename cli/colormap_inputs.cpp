#include "cli/colormap_inputs.h"

#include "formats/colormap.h"
#include "formats/gob_archive.h"
#include "formats/input_source.h"
#include "io/file.h"
#include "io/file_error.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A path that runs into an archive: the archive's path and the entry's name.
struct ArchivePart {
    std::string archive;
    std::string entry;
};

// The archive that path runs into, as OpenInput finds it; nothing for a
// plain file, or for an archive that cannot be read.
std::optional<ArchivePart> ArchivePartOf(const std::string& path) {
    std::string archive;
    try {
        archive = ArchiveOfInput(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (archive.empty()) return std::nullopt;
    return ArchivePart{archive, path.substr(archive.size() + 1)};
}

// name with its extension (the part after the last '.' of its last part)
// replaced by "CMP".
std::string WithCmpExtension(const std::string& name) {
    std::size_t start = name.size();
    while (start > 0 && !IsPathSeparator(name[start - 1]) && name[start - 1] != '\\') --start;
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot != std::string::npos && dot >= start ? name.substr(0, dot) : name;
    return stem + ".CMP";
}

bool SameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A Jedi Knight colormap (the one a --keep-colours run wrote beside the
// palette, say) is never a Dark Forces one, whatever its name.
bool IsJediKnightColormap(const std::string& path) {
    try {
        const std::unique_ptr<InputFile> file = OpenInput(path);
        std::size_t length = 0;
        const std::uint8_t* signature = file->Signature(length);
        return IsCmpSignature(signature, length);
    } catch (const FileError&) {
        return false;
    }
}

std::optional<std::string> FindInArchive(const ArchivePart& part) {
    try {
        const CGobArchive archive(part.archive);
        const std::string wanted = WithCmpExtension(part.entry);
        if (archive.Find(wanted) == nullptr) return std::nullopt;
        const std::string path = part.archive + "/" + wanted;
        if (IsJediKnightColormap(path)) return std::nullopt;
        return path;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<std::string> FindInFolder(const std::string& palettePath) {
    const fs::path palette(palettePath);
    const std::string wanted = WithCmpExtension(palette.filename().string());
    const fs::path folder = palette.has_parent_path() ? palette.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!SameLetters(name, wanted) || !it->is_regular_file(error)) continue;
        const std::string path = palette.has_parent_path() ? (palette.parent_path() / name).string() : name;
        if (!IsJediKnightColormap(path)) return path;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindLightsBeside(const std::string& palettePath) {
    if (const std::optional<ArchivePart> part = ArchivePartOf(palettePath)) return FindInArchive(*part);
    return FindInFolder(palettePath);
}

std::optional<std::string> ChosenLights(const std::string& lights, const std::string& palettePath) {
    if (lights == "none") return std::nullopt;
    if (lights == "auto") return FindLightsBeside(palettePath);
    return lights;
}
