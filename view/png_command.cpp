#include "view/png_command.h"

#include "cmdline/console_platform.h"
#include "cmdline/program_basics.h"
#include "view/file_kind.h"
#include "view/options_and_errors.h"
#include "view/palettes.h"
#include "view/png_file.h"
#include "view/texture_pictures.h"
#include "view/view_error.h"
#include "formats/bm_image.h"
#include "formats/mat_reader.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr RgbColour stripBackground{32, 32, 32};
constexpr std::int32_t levelGap = 2;

struct PngOptions {
    PaletteOptions palettes;
    bool levels = false;
    std::string outputDirectory;
    std::vector<std::string> files;
};

// Where the PNG of picture `index` of count pictures of input goes:
// "WALL.BM.png" for a file of one picture, "SWITCH.BM.0.png", ".1.png", ...
// for several; beside the input, or in outputDirectory.
std::string PngPath(const std::string& input, std::size_t index, std::size_t count,
                    const std::string& outputDirectory) {
    const std::string base = outputDirectory.empty() ? input
                                                     : WithTrailingSeparator(outputDirectory) + FileNamePart(input);
    return count == 1 ? base + ".png" : base + "." + std::to_string(index) + ".png";
}

void WritePicture(const std::string& path, const RgbPicture& picture) {
    WritePng(path, picture);
    std::printf("Wrote %s (%d x %d)\n", path.c_str(), picture.Width(), picture.Height());
}

void NothingToDraw(const std::string& input, std::size_t index, std::int64_t width, std::int64_t height) {
    std::printf("Skipped picture %zu of %s: %lld x %lld pixels, nothing to draw\n", index, input.c_str(),
                static_cast<long long>(width), static_cast<long long>(height));
}

void PngOfBm(const std::string& input, const PngOptions& options, Palettes& palettes) {
    CBmImage image;
    image.Load(input);
    const std::size_t count = image.m_cells.size();
    if (count == 0) std::printf("Skipped %s: it holds no pictures\n", input.c_str());
    for (std::size_t k = 0; k < count; ++k) {
        const CImageCell& cell = *image.m_cells[k];
        if (!IsDrawable(cell.m_nWidth, cell.m_nHeight)) {
            NothingToDraw(input, k, cell.m_nWidth, cell.m_nHeight);
            continue;
        }
        WritePicture(PngPath(input, k, count, options.outputDirectory), PictureOfCell(cell, palettes.DarkForces()));
    }
}

void PngOfMat(const std::string& input, const PngOptions& options, Palettes& palettes) {
    CMatFile mat;
    LoadMat(input, mat);
    const std::size_t count = mat.m_textures.size();
    if (count == 0) std::printf("Skipped %s: it holds no textures\n", input.c_str());
    for (std::size_t k = 0; k < count; ++k) {
        const MatTexture& texture = mat.m_textures[k];
        if (texture.m_levels.empty()) {
            NothingToDraw(input, k, texture.m_nMipmapCount > 0 ? texture.m_nWidth : 0,
                          texture.m_nMipmapCount > 0 ? texture.m_nHeight : 0);
            continue;
        }
        const RgbPalette& palette = palettes.JediKnight();
        WritePicture(PngPath(input, k, count, options.outputDirectory),
                     options.levels ? LevelsSideBySide(texture, palette, levelGap, stripBackground)
                                    : PictureOfLevel(texture.m_levels.front(), palette));
    }
}

}  // namespace

int RunPng(int argc, char** argv) {
    CLI::App app{"Writes a PNG picture of each picture of BM files (in the colours of the\n"
                 "palette) and of each texture of MAT files (in the colours of the colormap).",
                 std::string(programName) + " png"};
    PngOptions options;
    AddPaletteOptions(app, options.palettes);
    app.add_flag("-l,--levels", options.levels, "every mipmap level of a MAT texture side by side");
    app.add_option("-o,--output", options.outputDirectory, "directory for the PNG files (default: beside each input)")
        ->check(CLI::ExistingDirectory);
    app.add_option("FILE", options.files, "BM or MAT files")->required();
    if (const std::optional<int> status = ParseCommandArguments(app, argc, argv)) return *status;

    Palettes palettes(options.palettes);
    bool allDone = true;
    for (const std::string& input : options.files) {
        allDone = ForFile(input, [&] {
            const FileKind kind = SniffFile(input).Kind();
            if (kind == FileKind::bm)
                PngOfBm(input, options, palettes);
            else if (kind == FileKind::mat)
                PngOfMat(input, options, palettes);
            else
                throw ViewError(input + " is neither a BM nor a MAT file.");
        }) && allDone;
    }
    return allDone ? exitDone : exitFailed;
}
