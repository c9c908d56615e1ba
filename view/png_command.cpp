#include "view/png_command.h"

#include "cmdline/console_platform.h"
#include "cmdline/option_help.h"
#include "cmdline/option_reader.h"
#include "cmdline/option_values.h"
#include "cmdline/program_basics.h"
#include "cmdline/shared_options.h"
#include "cmdline/usage_error.h"
#include "formats/bm_pictures.h"
#include "view/file_info.h"
#include "view/command_options.h"
#include "view/input_errors.h"
#include "view/png_file.h"
#include "view/palettes.h"
#include "view/texture_pictures.h"
#include "view/view_error.h"
#include "core/output_name.h"
#include "formats/input_source.h"
#include "formats/mat_reader.h"
#include "io/file.h"
#include "io/buffered_reader.h"
#include "io/directory.h"
#include "io/quoted_name.h"
#include "io/output_files.h"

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

// What is needed to finish and report a picture once its pixels are gone; output is the number
// Plan returned.
struct Written {
    std::size_t output;
    std::int32_t width, height;
};

// One command's pictures: each is written aside as soon as it is drawn, and
// all are put in place at the end, once every name is known to be free.
struct PngRun {
    const PngOptions& options;
    Palettes palettes;
    OutputFiles outputs;
    std::vector<Written> written;
    std::string base;  // of the input in hand: its PNG paths without ".png" (PngBase)
};

// The part of path after its last separator. An entry's name may hold a
// colon, which FileNamePart on Windows takes for a drive's.
std::string BareName(const std::string& path) {
    std::size_t start = path.size();
    while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
    return path.substr(start);
}

// Where the PNGs of input go, without their ".png": beside the input (beside
// the archive for an entry of one), or in outputDirectory. Asked before the
// input is opened, since Windows lets no file be opened twice.
std::string PngBase(const std::string& input, const std::string& outputDirectory) {
    if (!outputDirectory.empty()) return WithTrailingSeparator(outputDirectory) + BareName(input);
    const std::string archive = ArchiveOfInput(input);
    if (archive.empty()) return input;
    return archive.substr(0, archive.size() - FileNamePart(archive).size()) + BareName(input);
}

// "WALL.BM.png" for a file of one picture, "SWITCH.BM.0.png", ".1.png", ...
// for several.
std::string PngPath(const std::string& base, std::size_t index, std::size_t count) {
    return count == 1 ? base + ".png" : base + "." + std::to_string(index) + ".png";
}

void WritePicture(PngRun& run, const std::string& input, std::size_t index, std::size_t count,
                  const RgbPicture& picture) {
    const std::string source = count == 1 ? QuotedName(input) : "picture " + std::to_string(index) + " of " + QuotedName(input);
    const std::string path = PngPath(run.base, index, count);
    RequireUsableOutputName(input, BareName(path));
    const std::size_t output = run.outputs.Plan(path, source);
    run.outputs.Write(output, [&](File& file) { WritePng(file, picture); });
    run.written.push_back(Written{output, picture.Width(), picture.Height()});
}

void Skipped(const char* what, std::size_t index, const std::string& input, std::int64_t width,
             std::int64_t height, const std::string& why) {
    std::printf("Skipped %s %zu of %s: %lld x %lld pixels, %s\n", what, index, QuotedName(input).c_str(),
                static_cast<long long>(width), static_cast<long long>(height), why.c_str());
}

// Why a picture of that size is not drawn, or empty when it is.
std::string WhyNotDrawn(std::int64_t width, std::int64_t height) {
    // The same limits as in the RgbPicture constructor, tested beforehand so that one unsuitable
    // picture is skipped and the rest of its file goes on. The 64-bit parameters keep the product
    // of two 32-bit sides from overflowing.
    if (width <= 0 || height <= 0) return "nothing to draw";
    if (width * height > RgbPicture::maxPixels)
        return "more than the " + std::to_string(RgbPicture::maxPixels) + " a picture may have";
    return std::string();
}

void PngOfBm(PngRun& run, const std::string& input, BufferedReader& reader) {
    BmPictureReader pictures(reader);
    const auto count = static_cast<std::size_t>(pictures.Count());
    if (count == 0) std::printf("Skipped %s: it holds no pictures\n", QuotedName(input).c_str());
    for (std::size_t k = 0; pictures.More(); ++k) {
        const std::unique_ptr<CImageCell> cell = pictures.Next(RgbPicture::maxPixels);
        const std::string why = WhyNotDrawn(cell->m_nWidth, cell->m_nHeight);
        if (!why.empty()) {
            Skipped("picture", k, input, cell->m_nWidth, cell->m_nHeight, why);
            continue;
        }
        WritePicture(run, input, k, count, PictureOfCell(*cell, run.palettes.DarkForces(input)));
    }
}

void PngOfMat(PngRun& run, const std::string& input, BufferedReader& reader) {
    CMatFile mat;
    ReadMat(reader, input, mat);
    const std::size_t count = mat.m_textures.size();
    if (count == 0) std::printf("Skipped %s: it holds no textures\n", QuotedName(input).c_str());
    for (std::size_t k = 0; k < count; ++k) {
        const MatTexture& texture = mat.m_textures[k];
        if (texture.m_nMipmapCount <= 0) {
            std::printf("Skipped texture %zu of %s: %d x %d pixels with no mipmap level stored\n", k, QuotedName(input).c_str(),
                        texture.m_nWidth, texture.m_nHeight);
            continue;
        }
        const std::string why = WhyNotDrawn(texture.m_nWidth, texture.m_nHeight);
        if (!why.empty() || texture.m_levels.empty()) {
            Skipped("texture", k, input, texture.m_nWidth, texture.m_nHeight, why.empty() ? "nothing to draw" : why);
            continue;
        }
        const RgbPalette& palette = run.palettes.JediKnight(input);
        WritePicture(run, input, k, count,
                     run.options.levels ? LevelsSideBySide(texture, palette, levelGap, stripBackground)
                                        : PictureOfLevel(texture.m_levels.front(), palette));
    }
}

void PngOfInput(PngRun& run, const std::string& path) {
    RefuseDirectory(path);
    run.base = PngBase(path, run.options.outputDirectory);
    const std::unique_ptr<InputFile> input = OpenInput(path);
    const FileKind kind = SniffViewedInput(*input).Kind();
    BufferedReader reader(*input);
    if (kind == FileKind::bm)
        PngOfBm(run, path, reader);
    else if (kind == FileKind::mat)
        PngOfMat(run, path, reader);
    else
        throw ViewError(QuotedName(path) + " is neither a BM nor a MAT file.");
    input->Close();
}

// Puts every picture in place, or none when two would share a name or one
// would replace an input (a usage error) or a directory.
int PutPicturesInPlace(PngRun& run, bool allRead) {
    const std::vector<std::string> conflicts = run.outputs.Conflicts();
    for (const std::string& conflict : conflicts) ReportError(conflict + "; nothing was written");
    if (run.outputs.ReplacesInput()) return exitUsage;
    if (!conflicts.empty()) return exitFailed;
    bool allDone = true;
    for (const Written& picture : run.written) {
        const std::string& path = run.outputs.PathOf(picture.output);
        allDone = ForFile(path, [&] {
            run.outputs.PutInPlace(picture.output);
            std::printf("Wrote %s (%d x %d)\n", QuotedName(path).c_str(), picture.width, picture.height);
        }) && allDone;
    }
    return allDone && allRead ? exitDone : exitFailed;
}

const OptionDefinition levelsDefinition = {'l', "levels", nullptr, "every mipmap level of a MAT texture side by side"};
const OptionDefinition outputDefinition = {'o', "output", "DIR",
                                           "directory for the PNG files, made if missing (default: beside each input)"};

const std::vector<OptionLine>& OptionTable() {
    static const std::vector<OptionLine> table = {paletteOptionLine, colormapOptionLine, levelsDefinition,
                                                  outputDefinition, helpOption};
    return table;
}

std::string PngHelp() {
    return std::string("Usage: ") + programName + " png [OPTION]... FILE...\n" +
           "Write a PNG picture of each picture of BM files (in the colours of the\n"
           "palette) and of each texture of MAT files (in the colours of the colormap),\n"
           "named after the input: WALL.BM.png, or SWITCH.BM.0.png, SWITCH.BM.1.png, ...\n"
           "for a file of several. A FILE may lie inside a GOB archive: DARK.GOB/WALL.BM.\n"
           "\n" +
           OptionHelp(OptionTable()) +
           "\n"
           "Exit status: 0 when every picture was written, 1 when some file could not be\n"
           "read or written (the others are still done), 2 for a usage error.\n";
}

// Returns false when --help asks for the help.
bool ReadPngOptions(const std::vector<std::string>& arguments, PngOptions& options) {
    OptionReader reader(arguments, OptionTable());
    while (const std::optional<ReadOption> option = reader.Next()) {
        if (option->Is(helpOption)) return false;
        if (ApplyPaletteOption(*option, options.palettes)) continue;
        if (option->Is(levelsDefinition)) options.levels = true;
        if (option->Is(outputDefinition)) options.outputDirectory = FileOptionValue(*option);
    }
    options.files = reader.Operands();
    if (options.files.empty()) throw UsageError("missing file operand");
    // A missing folder is made, as a conversion makes its output folder; a
    // file in its place is a mistake of the command line.
    const std::string& folder = options.outputDirectory;
    if (!folder.empty() && !IsDirectory(folder) && IsRegularFile(folder))
        throw UsageError(folder + ": " + UnusableDirectoryReason(folder));
    return true;
}

}  // namespace

int RunPng(int argc, char** argv) {
    PngOptions options;
    const auto read = [&](const std::vector<std::string>& arguments) { return ReadPngOptions(arguments, options); };
    if (const std::optional<int> status = ReadCommandLine("png", argc, argv, read, PngHelp)) return *status;

    // The folder must be there before any picture is drawn for it.
    const std::string& folder = options.outputDirectory;
    if (!folder.empty() && !ForFile(folder, [&] { CreateDirectories(folder); })) return exitFailed;
    PngRun run{options, Palettes(options.palettes), {}, {}, {}};
    // A default palette or colormap is never named as a picture is.
    if (!options.palettes.palettePath.empty()) GuardInput(run.outputs.Inputs(), options.palettes.palettePath);
    if (!options.palettes.colormapPath.empty()) GuardInput(run.outputs.Inputs(), options.palettes.colormapPath);
    for (const std::string& input : options.files) GuardInput(run.outputs.Inputs(), input);
    bool allRead = true;
    for (const std::string& input : options.files)
        allRead = ForFile(input, [&] { PngOfInput(run, input); }) && allRead;
    return PutPicturesInPlace(run, allRead);
}
