#include "core/run_outputs.h"

#include "core/conversion_settings.h"
#include "core/output_name.h"
#include "core/run_inputs.h"
#include "formats/bm_image.h"
#include "formats/colormap_writer.h"
#include "formats/gob_archive.h"
#include "formats/mat_texture_extras.h"
#include "io/buffered_writer.h"
#include "io/directory.h"
#include "io/file.h"
#include "io/output_guard.h"

#include <map>
#include <utility>
#include <vector>

namespace {

// Where input index's MAT goes: beside its BM file (folder "", the input's
// own path), or in folder under the input's bare name. With lower-case
// names only the file's own name changes case, not the folder's it lies in.
std::string MatOutputPath(const std::string& folder, const RunInputs& inputs, std::size_t index, bool lowerCase) {
    const auto nameOf = [lowerCase](const std::string& matName) { return lowerCase ? LowerCaseName(matName) : matName; };
    if (!folder.empty()) return folder + nameOf(MatName(inputs.NameOf(index)));
    const std::string path = MatName(inputs.PathOf(index));
    std::size_t nameStart = path.size();
    while (nameStart > 0 && !IsPathSeparator(path[nameStart - 1])) --nameStart;
    return path.substr(0, nameStart) + nameOf(path.substr(nameStart));
}

// MAT files of their own: beside each BM file (no folder), or in folder. In
// a folder an input's bare name is used (a listing's, or an entry's after its
// last folder), so no MAT lands outside it, whatever the archive says.
class MatFileOutputs final : public RunOutputs {
public:
    MatFileOutputs(const ConversionSettings& settings, const RunInputs& inputs, std::string folder)
        : m_mipmapCount(settings.mipmapCount),
          m_lowerCase(settings.lowerCaseNames),
          m_inputs(inputs),
          m_folder(std::move(folder)),
          m_colormapPath(ColormapOutputPath(settings)) {
        if (!m_folder.empty()) CreateDirectories(m_folder);
    }

    std::string PathFor(std::size_t index) const override {
        return MatOutputPath(m_folder, m_inputs, index, m_lowerCase);
    }
    void Write(std::size_t index, const CBmImage& image, const std::vector<MatTextureExtras>& extras) override {
        // An entry's name may be one that no file can have here (CON.BM on Windows).
        RequireUsableOutputName(m_inputs.PathOf(index), MatName(m_inputs.NameOf(index)));
        image.WriteMat(PathFor(index), m_mipmapCount, extras);
    }
    void WriteColormap(const CColormap& colormap) override { SaveColormap(m_colormapPath, colormap); }

private:
    std::int32_t m_mipmapCount;
    bool m_lowerCase;
    const RunInputs& m_inputs;
    std::string m_folder;  // "" beside the BM files; else ends with its separator
    std::string m_colormapPath;
};

std::string ColormapEntryName(const ConversionSettings& settings) {
    return "misc\\cmp\\" + ColormapName(settings.palettePath);
}

// Jedi Knight lower-cases the name it looks for and compares it with the
// stored one letter for letter, so every entry is stored in lower case. Two
// inputs that would share an entry are refused before anything is written.
// Every MAT as mat\NAME.mat, then with keepColours the colormap.
std::vector<std::string> GobEntryNames(const ConversionSettings& settings, const RunInputs& inputs) {
    std::vector<std::string> names;
    std::map<std::string, std::string> sourceOfName;
    const auto add = [&](std::string name, const std::string& source) {
        const auto [place, isNew] = sourceOfName.emplace(name, source);
        if (!isNew)
            throw GobFormatError::ForWriting(settings.outputPath,
                                             place->second + " and " + source + " would both be its entry " + name);
        names.push_back(std::move(name));
    };
    for (std::size_t i = 0; i < inputs.Count(); ++i)
        add(LowerCaseName("mat\\" + MatName(inputs.NameOf(i))), inputs.PathOf(i));
    if (settings.keepColours) add(ColormapEntryName(settings), settings.palettePath);
    return names;
}

// The folder a GOB goes into is made when missing, as an output directory is.
const std::string& WithFolderMade(const std::string& path) {
    // end stops just after the last separator: for out/new/a.gob it is 8, and out/new/ is made. It
    // is 0 for a bare file name and 1 for a file in the root, where there is no folder to make.
    std::size_t end = path.size();
    while (end > 0 && !IsPathSeparator(path[end - 1])) --end;
    if (end > 1) CreateDirectories(path.substr(0, end));
    return path;
}

class GobOutputs final : public RunOutputs {
public:
    GobOutputs(const ConversionSettings& settings, const RunInputs& inputs)
        : m_settings(settings), m_names(GobEntryNames(settings, inputs)), m_writer(WithFolderMade(settings.outputPath), m_names) {}

    std::string PathFor(std::size_t index) const override {
        return ArchiveEntryPath(m_settings.outputPath, m_names[index]);
    }
    void Write(std::size_t, const CBmImage& image, const std::vector<MatTextureExtras>& extras) override {
        image.WriteMatContent(m_writer.BeginEntry(), m_settings.mipmapCount, extras);
        m_writer.EndEntry();
    }
    void Skip(std::size_t) override { m_writer.SkipEntry(); }
    void WriteColormap(const CColormap& colormap) override {
        ::WriteColormap(m_writer.BeginEntry(), colormap);
        m_writer.EndEntry();
    }
    void Finish() override { m_writer.Finish(); }

private:
    const ConversionSettings& m_settings;
    // Must stay declared before m_writer, which is constructed from it.
    std::vector<std::string> m_names;
    CGobWriter m_writer;
};

}  // namespace

std::string ColormapOutputPath(const ConversionSettings& settings) {
    if (IsGobOutput(settings.outputPath)) return ArchiveEntryPath(settings.outputPath, ColormapEntryName(settings));
    const std::string& folder = settings.outputPath.empty() ? settings.directory : settings.outputPath;
    return folder + ColormapName(settings.palettePath);
}

bool IsGobOutput(const std::string& outputPath) { return HasGobName(outputPath); }

std::unique_ptr<RunOutputs> MakeRunOutputs(const ConversionSettings& settings, const RunInputs& inputs) {
    if (IsGobOutput(settings.outputPath)) return std::make_unique<GobOutputs>(settings, inputs);
    return std::make_unique<MatFileOutputs>(settings, inputs, settings.outputPath);
}

void RefuseOutputsOverInputs(const ConversionSettings& settings, const RunInputs& inputs, const OutputGuard& guard) {
    if (IsGobOutput(settings.outputPath)) return guard.Refuse(settings.outputPath);
    for (std::size_t i = 0; i < inputs.Count(); ++i) guard.Refuse(MatOutputPath(settings.outputPath, inputs, i, settings.lowerCaseNames));
    if (settings.keepColours) guard.Refuse(ColormapOutputPath(settings));
}
