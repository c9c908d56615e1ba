/*
 * Chooses one of three ways to store a run's MAT files and hides it behind RunOutputs.
 * BesideOutputs and DirectoryOutputs write each MAT to its own file at the path PathFor gives.
 * GobOutputs feeds them all through one CGobWriter, and its archive is complete only after Finish.
 * Each object keeps references to the settings, and the first two to the inputs as well, so these
 * must outlive it.
 */
#include "core/run_outputs.h"

#include "core/conversion_settings.h"
#include "core/output_name.h"
#include "core/run_inputs.h"
#include "formats/bm_image.h"
#include "formats/gob_archive.h"
#include "formats/mat_texture_extras.h"
#include "io/buffered_writer.h"
#include "io/directory.h"
#include "io/file.h"

#include <vector>

namespace {

std::string MatName(const std::string& bmName) { return MakeOutputName(bmName, "bm", "mat"); }

class BesideOutputs final : public RunOutputs {
public:
    BesideOutputs(const ConversionSettings& settings, const RunInputs& inputs) : m_settings(settings), m_inputs(inputs) {}

    // Built from the input's path, not its bare name as in the other two classes, so the MAT keeps
    // the BM's folder.
    std::string PathFor(std::size_t index) const override { return MakeOutputName(m_inputs.PathOf(index), "bm", "mat"); }
    void Write(std::size_t index, const CBmImage& image, const std::vector<MatTextureExtras>& extras) override {
        image.WriteMat(PathFor(index), m_settings.mipmapCount, extras);
    }

private:
    const ConversionSettings& m_settings;
    const RunInputs& m_inputs;
};

// An input's name is a bare name (a listing's, or an entry's after its last
// folder), so no MAT lands outside the directory, whatever the archive says.
class DirectoryOutputs final : public RunOutputs {
public:
    DirectoryOutputs(const ConversionSettings& settings, const RunInputs& inputs)
        : m_settings(settings), m_inputs(inputs) {
        CreateDirectories(settings.outputPath);
    }

    std::string PathFor(std::size_t index) const override {
        // The parts are joined without a separator, so outputPath must already end in one.
        return m_settings.outputPath + MatName(m_inputs.NameOf(index));
    }
    void Write(std::size_t index, const CBmImage& image, const std::vector<MatTextureExtras>& extras) override {
        image.WriteMat(PathFor(index), m_settings.mipmapCount, extras);
    }

private:
    const ConversionSettings& m_settings;
    const RunInputs& m_inputs;
};

// Entry i belongs to input i. PathFor relies on this when it indexes the list, and so does
// CGobWriter, which hands out names by position.
std::vector<std::string> GobEntryNames(const RunInputs& inputs) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < inputs.Count(); ++i) names.push_back("mat\\" + MatName(inputs.NameOf(i)));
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
    // WithFolderMade runs while m_writer's arguments are evaluated, so the folder exists before
    // the writer is constructed on a path inside it.
    GobOutputs(const ConversionSettings& settings, const RunInputs& inputs)
        : m_settings(settings), m_names(GobEntryNames(inputs)), m_writer(WithFolderMade(settings.outputPath), m_names) {}

    std::string PathFor(std::size_t index) const override {
        return ArchiveEntryPath(m_settings.outputPath, m_names[index]);
    }
    // The index is not needed: the writer gives each MAT the next name in line, which is right
    // only while inputs come in order, each once.
    void Write(std::size_t, const CBmImage& image, const std::vector<MatTextureExtras>& extras) override {
        image.WriteMatContent(m_writer.BeginEntry(), m_settings.mipmapCount, extras);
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

bool IsGobOutput(const std::string& outputPath) {
    const std::size_t n = outputPath.size();
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'G', 0x47, becomes 0x67, 'g'.
    // The length test comes first so that n - 4 cannot wrap.
    return n >= 4 && outputPath[n - 4] == '.' && (outputPath[n - 3] | 0x20) == 'g' && (outputPath[n - 2] | 0x20) == 'o' &&
           (outputPath[n - 1] | 0x20) == 'b';
}

std::unique_ptr<RunOutputs> MakeRunOutputs(const ConversionSettings& settings, const RunInputs& inputs) {
    if (settings.outputPath.empty()) return std::make_unique<BesideOutputs>(settings, inputs);
    // A path such as out.gob/ ends in a separator, fails this test and is taken as a directory.
    if (IsGobOutput(settings.outputPath)) return std::make_unique<GobOutputs>(settings, inputs);
    return std::make_unique<DirectoryOutputs>(settings, inputs);
}
