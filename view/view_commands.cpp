#include "view/view_commands.h"

#include "cmdline/console_platform.h"
#include "view/contact_sheet.h"
#include "view/file_info.h"
#include "view/file_kind.h"
#include "view/picture.h"
#include "view/png_file.h"
#include "core/conversion_run.h"
#include "io/directory.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "io/file.h"
#include "io/file_error.h"
#include "formats/mat_reader.h"
#include "io/message_table.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* programName = "vorlix-cli";
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

constexpr RgbColour stripBackground{32, 32, 32};
constexpr std::int32_t levelGap = 2;

// The text of an error about the file at path. The reader's end-of-file
// error carries no name; here the file is known, so the message names it.
std::string MessageOf(CException& error, const std::string& path) {
    FillInMissingPath(error, path);
    if (const auto* viewError = dynamic_cast<const ViewError*>(&error)) {
        if (viewError->NamesNoFile()) return path + ": " + viewError->Text();
    }
    const std::string message = error.MessageText();
    return message.empty() ? VORLIX_TEXT_INTERNAL_ERROR : message;
}

void ReportError(const std::string& text) {
    std::fflush(stdout);  // what was printed about the file comes first
    std::fprintf(stderr, "%s: %s\n", programName, text.c_str());
}

// Runs action for one file; reports its error and returns false when it fails.
bool ForFile(const std::string& path, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (CException& error) {
        ReportError(MessageOf(error, path));
    } catch (const std::bad_alloc&) {
        ReportError(VORLIX_TEXT_OUT_OF_MEMORY);
    }
    return false;
}

int ReportUsageError(const CLI::App& app, const CLI::ParseError& error) {
    std::fprintf(stderr, "%s: %s\n", programName, error.what());
    std::fprintf(stderr, "Run '%s --help' for usage.\n", app.get_name().c_str());
    return exitUsage;
}

// Parses the arguments after the command's name; returns an exit status when the
// command must end here (help, or a usage error).
std::optional<int> Parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc - 1, argv + 1);  // the command's name stands where a program name would
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);
    } catch (const CLI::ParseError& error) {
        return ReportUsageError(app, error);
    }
    return std::nullopt;
}

struct PaletteOptions {
    std::string palettePath;
    std::string colormapPath;
};

void AddPaletteOptions(CLI::App& app, PaletteOptions& options) {
    const std::string folder = ProgramFolder();
    options.palettePath = folder + "Standard.pal";
    options.colormapPath = folder + "Uicolorm.cmp";
    app.add_option("-p,--palette", options.palettePath, "Dark Forces palette (PAL) for BM pictures")
        ->capture_default_str();
    app.add_option("-c,--colormap", options.colormapPath, "Jedi Knight colormap (CMP) for MAT pictures")
        ->capture_default_str();
}

// The palettes, each read once and only when a file needs it.
class Palettes {
public:
    explicit Palettes(const PaletteOptions& options) : m_options(options) {}

    const RgbPalette& DarkForces() {
        if (!m_darkForces) {
            RgbPalette palette;
            LoadDarkForcesPalette(m_options.palettePath, palette);
            m_darkForces = palette;
        }
        return *m_darkForces;
    }
    const RgbPalette& JediKnight() {
        if (!m_jediKnight) m_jediKnight = LoadColormapPalette(m_options.colormapPath);
        return *m_jediKnight;
    }

private:
    PaletteOptions m_options;
    std::optional<RgbPalette> m_darkForces;
    std::optional<RgbPalette> m_jediKnight;
};

// --- png ----------------------------------------------------------------------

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
    if (const std::optional<int> status = Parse(app, argc, argv)) return *status;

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
    return allDone ? 0 : exitFailed;
}

// --- sheet ---------------------------------------------------------------------

struct SheetOptions {
    PaletteOptions palettes;
    std::string output;
    std::int32_t columns = 4;
    std::int32_t maxBox = 128;
    std::string directory;
};

// The entries of one BM file and its MAT file.
void AddFileEntries(const std::string& directory, const std::string& name, Palettes& palettes,
                std::vector<SheetEntry>& entries) {
    const std::string bmPath = directory + name;
    CBmImage image;
    if (!ForFile(bmPath, [&] { image.Load(bmPath); })) {
        SheetEntry entry;
        entry.label = name;
        entry.problem = "BM unreadable";
        entries.push_back(std::move(entry));
        return;
    }
    const std::string matPath = MakeOutputName(bmPath, "bm", "mat");
    CMatFile mat;
    std::string matProblem;
    try {
        LoadMat(matPath, mat);
    } catch (FileError& error) {
        if (error.kind == FileError::fileNotFound) {
            matProblem = "no MAT";
        } else {
            ReportError(MessageOf(error, matPath));
            matProblem = "MAT unreadable";
        }
    }
    const std::size_t count = image.m_cells.size();
    if (count == 0) {
        SheetEntry entry;
        entry.label = name;
        entry.problem = "no pictures";
        entry.problemIsEmpty = true;
        entries.push_back(std::move(entry));
    }
    for (std::size_t k = 0; k < count; ++k) {
        SheetEntry entry;
        const bool multiple = IsMultiple(image);
        entry.label = multiple ? name + ":" + std::to_string(k) : name;
        const CImageCell& cell = *image.m_cells[k];
        if (IsDrawable(cell.m_nWidth, cell.m_nHeight)) {
            entry.hasBefore = true;
            entry.before = PictureOfCell(cell, palettes.DarkForces());
        }
        if (matProblem.empty() && k < mat.m_textures.size() && !mat.m_textures[k].m_levels.empty()) {
            entry.hasAfter = true;
            entry.after = PictureOfLevel(mat.m_textures[k].m_levels.front(), palettes.JediKnight());
        }
        if (!entry.hasBefore) {
            entry.problem = "empty picture";
            entry.problemIsEmpty = true;
        } else if (!matProblem.empty()) {
            entry.problem = matProblem;
        } else if (k >= mat.m_textures.size()) {
            entry.problem = "no texture " + std::to_string(k);
        } else if (!entry.hasAfter) {
            entry.problem = "no level 0";
        }
        MeasureEntry(entry);
        entries.push_back(std::move(entry));
    }
}

// As AddFileEntries; a picture that cannot be drawn makes the whole file one
// entry with that problem, reported on standard error.
void AddEntries(const std::string& directory, const std::string& name, Palettes& palettes,
                std::vector<SheetEntry>& entries) {
    std::vector<SheetEntry> added;
    if (ForFile(directory + name, [&] { AddFileEntries(directory, name, palettes, added); })) {
        for (SheetEntry& entry : added) entries.push_back(std::move(entry));
        return;
    }
    SheetEntry entry;
    entry.label = name;
    entry.problem = "not drawable";
    entries.push_back(std::move(entry));
}

int RunSheet(int argc, char** argv) {
    CLI::App app{"Writes one PNG contact sheet of a converted DIRECTORY: each BM picture in\n"
                 "Dark Forces colours beside its MAT texture in Jedi Knight colours, worst\n"
                 "colour match first.",
                 std::string(programName) + " sheet"};
    SheetOptions options;
    AddPaletteOptions(app, options.palettes);
    app.add_option("-o,--output", options.output, "the PNG file (default: sheet.png in DIRECTORY)");
    app.add_option("--columns", options.columns, "tiles per row")->check(CLI::Range(1, 1000))->capture_default_str();
    app.add_option("--box", options.maxBox, "largest picture side shown; larger pictures are shown reduced")
        ->check(CLI::Range(8, 4096))
        ->capture_default_str();
    app.add_option("DIRECTORY", options.directory, "a directory of BM files and the MAT files made from them")
        ->required();
    if (const std::optional<int> status = Parse(app, argc, argv)) return *status;
    if (!IsDirectory(options.directory)) {
        ReportError("not a directory: " + options.directory);
        return exitUsage;
    }

    const std::string directory = WithTrailingSeparator(MakeAbsolutePath(options.directory));
    const std::string output = options.output.empty() ? directory + "sheet.png" : MakeAbsolutePath(options.output);
    PaletteOptions absolute{MakeAbsolutePath(options.palettes.palettePath),
                            MakeAbsolutePath(options.palettes.colormapPath)};
    Palettes palettes(absolute);
    // Both palettes first: without them no tile can be drawn.
    if (!ForFile(absolute.palettePath, [&] { palettes.DarkForces(); }) ||
        !ForFile(absolute.colormapPath, [&] { palettes.JediKnight(); }))
        return exitFailed;
    std::vector<SheetEntry> entries;
    const bool written = ForFile(output, [&] {
        // The same listing as a conversion run, so the sheet shows what a run converts.
        for (const std::string& name : ListBmFiles(directory)) AddEntries(directory, name, palettes, entries);
        if (entries.empty()) throw ViewError("no BM files in " + directory);
        SortForSheet(entries);
        const SheetLayout layout = LayOutSheet(entries, options.columns, options.maxBox);
        const RgbPicture sheet = DrawSheet(entries, layout, options.maxBox);
        WritePng(output, sheet);
        for (const SheetEntry& entry : entries) {
            if (entry.problem.empty())
                std::printf("%7.1f  %s\n", entry.error, entry.label.c_str());
            else
                std::printf("%7s  %s: %s\n", "-", entry.label.c_str(), entry.problem.c_str());
        }
        std::printf("Wrote %s (%d x %d, %zu pictures, worst colour match first)\n", output.c_str(), sheet.Width(),
                    sheet.Height(), entries.size());
    });
    return written ? 0 : exitFailed;
}

// --- info ----------------------------------------------------------------------

int RunInfo(int argc, char** argv) {
    CLI::App app{"Prints the header fields of BM, MAT, PAL and CMP files, one field a line.",
                 std::string(programName) + " info"};
    InfoOptions options;
    std::vector<std::string> files;
    app.add_flag("--colours", options.listColours, "also list every palette entry of PAL and CMP files");
    app.add_option("FILE", files, "the files")->required();
    if (const std::optional<int> status = Parse(app, argc, argv)) return *status;

    bool allDone = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0) std::printf("\n");
        allDone = ForFile(files[i], [&] { PrintFileInfo(files[i], options, stdout); }) && allDone;
        std::fflush(stdout);
    }
    return allDone ? 0 : exitFailed;
}

struct Command {
    const char* name;
    int (*run)(int, char**);
};

const Command commands[] = {{"png", RunPng}, {"sheet", RunSheet}, {"info", RunInfo}};

}  // namespace

bool IsViewCommand(const char* argument) {
    for (const Command& command : commands)
        if (std::strcmp(argument, command.name) == 0) return true;
    return false;
}

int RunViewCommand(int argc, char** argv) {
    for (const Command& command : commands)
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc, argv);
    return exitUsage;
}
