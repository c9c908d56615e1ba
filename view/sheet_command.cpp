#include "view/sheet_command.h"

#include "cmdline/console_platform.h"
#include "cmdline/option_help.h"
#include "cmdline/option_reader.h"
#include "cmdline/option_values.h"
#include "cmdline/program_basics.h"
#include "cmdline/shared_options.h"
#include "cmdline/usage_error.h"
#include "formats/bm_pictures.h"
#include "view/contact_sheet.h"
#include "view/file_info.h"
#include "view/command_options.h"
#include "view/input_errors.h"
#include "view/palettes.h"
#include "view/png_file.h"
#include "view/sheet_conversion.h"
#include "view/sheet_layout.h"
#include "view/view_error.h"
#include "core/conversion_run.h"
#include "core/output_name.h"
#include "core/run_inputs.h"
#include "formats/gob_archive.h"
#include "formats/mat_reader.h"
#include "formats/input_source.h"
#include "formats/kind_warnings.h"
#include "io/output_files.h"
#include "io/buffered_reader.h"
#include "io/directory.h"
#include "io/file.h"
#include "io/quoted_name.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct SheetOptions {
    PaletteOptions palettes;
    std::string output;
    std::int32_t columns = 4;
    std::int32_t maxBox = 128;
    std::string directory;
    ConversionSettings conversion;  // used when the command line gives its options
    bool convert = false;           // whether it gives any of them but --transparency
};

// What one sheet holds while its directory is read: the entries, small, and
// their pictures in the store.
struct SheetContent {
    Palettes& palettes;
    TileStore& store;
    std::int32_t maxBox;
    bool transparency;  // pictures flagged see-through are shown so
    std::vector<SheetEntry> entries;
    // With the conversion options, the tables whose output is shown instead
    // of the MAT files.
    std::optional<SheetConversion> conversion;
};

// The MAT file beside a BM, read whole; problem says why there is none.
struct MatBeside {
    CMatFile mat;
    std::string problem;
};

// A MAT file that is not there is no error: the sheet says so on its
// tiles. One that cannot be read is reported as an error of its own, and
// the BM file is still shown.
void ReadMatBeside(const std::string& path, MatBeside& beside) {
    if (IsMissingFile(path)) {
        beside.problem = "no MAT";
        return;
    }
    const bool read = ForFile(path, [&] {
        const std::unique_ptr<InputFile> input = OpenInput(path);
        BufferedReader reader(*input);
        ReadMat(reader, path, beside.mat);
        input->Close();
    });
    if (!read) beside.problem = "MAT unreadable";
}

// The entry of picture k of a BM file, beside texture k of its MAT file.
SheetEntry EntryOf(SheetContent& sheet, const std::string& label, std::size_t k, const CImageCell& cell,
                   const MatBeside& beside) {
    SheetEntry entry;
    entry.label = label;
    const bool drawable = cell.m_nWidth > 0 && cell.m_nHeight > 0;
    if (drawable && !cell.m_pPixels) {
        entry.problem = "too large to show";
        return entry;
    }
    if (!drawable) {
        entry.problem = "empty picture";
        entry.problemIsEmpty = true;
        return entry;
    }
    std::int32_t width = 0, height = 0;
    entry.keyed = sheet.transparency && IsTransparent(cell);
    entry.reduction = ReductionFactor(cell.m_nWidth, cell.m_nHeight, sheet.maxBox);
    const std::vector<std::uint8_t> before = ShownCell(cell, entry.reduction, width, height);
    entry.before = sheet.store.Add(before, width, height);
    if (!beside.problem.empty()) {
        entry.problem = beside.problem;
        return entry;
    }
    if (k >= beside.mat.m_textures.size()) {
        entry.problem = "no texture " + std::to_string(k);
        return entry;
    }
    const MatTexture& texture = beside.mat.m_textures[k];
    if (texture.m_levels.empty()) {
        entry.problem = "no level 0";
        return entry;
    }
    const MatLevel& level = texture.m_levels.front();
    const std::int32_t factor = ReductionFactor(level.m_nWidth, level.m_nHeight, sheet.maxBox);
    const std::vector<std::uint8_t> after = ShownLevel(level, factor, width, height);
    entry.after = sheet.store.Add(after, width, height);
    if (!MeasureOkLabDifference(cell, sheet.palettes.DarkForces(), level, sheet.palettes.JediKnight(), entry.keyed,
                                entry.difference))
        entry.problem = "size differs";
    return entry;
}

// A BM file the sheet shows: where it is read from, the name on its tiles,
// and the MAT file beside it (none for an archive's entries).
struct SheetSource {
    std::string bmPath;
    std::string name;
    std::string matPath;
};

// The entries of one BM file and its MAT file, a picture at a time.
void AddFileEntries(SheetContent& sheet, const SheetSource& source) {
    const std::string& bmPath = source.bmPath;
    const std::string& name = source.name;
    MatBeside beside;
    if (!sheet.conversion) ReadMatBeside(source.matPath, beside);
    const std::unique_ptr<InputFile> input = OpenInput(bmPath);
    // Read as a BM all the same, as a conversion reads it, but not without a word.
    std::size_t length = 0;
    const std::uint8_t* first = input->Signature(length);
    if (!IsBmSignature(first, length))
        ReportError("warning: " + KindWarning(bmPath, "no BM signature", first, length, input->RemainingBytes(), "a BM"));
    BufferedReader reader(*input);
    BmPictureReader pictures(reader);
    if (pictures.Count() == 0) {
        SheetEntry entry;
        entry.label = name;
        entry.problem = "no pictures";
        entry.problemIsEmpty = true;
        sheet.entries.push_back(std::move(entry));
    }
    for (std::size_t k = 0; pictures.More(); ++k) {
        const std::unique_ptr<CImageCell> cell = pictures.Next(RgbPicture::maxPixels);
        const std::string label = pictures.Multiple() ? name + ":" + std::to_string(k) : name;
        if (sheet.conversion) {
            // Texture k is what the conversion writes of picture k.
            beside.mat.m_textures.resize(k + 1);
            beside.mat.m_textures[k].m_levels.assign(1, ConvertedLevel(*cell, *sheet.conversion));
            if (beside.mat.m_textures[k].m_levels.front().m_pixels.empty()) beside.mat.m_textures[k].m_levels.clear();
        }
        sheet.entries.push_back(EntryOf(sheet, label, k, *cell, beside));
    }
    input->Close();
}

// As AddFileEntries; a file that cannot be read to its end gets one more
// entry with that problem, its error reported on standard error.
void AddEntries(SheetContent& sheet, const SheetSource& source) {
    // Entries made before the failure stay: when the third picture cannot be read, the sheet has
    // the entries of the first two and then this one.
    if (ForFile(source.bmPath, [&] { AddFileEntries(sheet, source); })) return;
    SheetEntry entry;
    entry.label = source.name;
    entry.problem = "BM unreadable";
    sheet.entries.push_back(std::move(entry));
}

// The folder of the sheet is made when missing, as a conversion makes its
// output folder; the working file lies there too.
void MakeFolderOf(const std::string& path) {
    const std::string folder = path.substr(0, path.size() - FileNamePart(path).size());
    if (!folder.empty() && !IsDirectory(folder)) CreateDirectories(folder);
}

// "sheet.png" for a sheet of one page; "sheet-1.png", "sheet-2.png", ... for several.
std::string PageName(const std::string& output, std::uint64_t page, std::uint64_t pages) {
    if (pages == 1) return output;
    const std::size_t length = output.size();
    // The length test comes first because length - 4 would wrap for a shorter name. Only the
    // spellings .png and .PNG are split off: with page 1 (counted from 0) of several, out.PNG
    // becomes out-2.PNG, but out.Png becomes out.Png-2.
    const bool png = length >= 4 && (output.compare(length - 4, 4, ".png") == 0 ||
                                     output.compare(length - 4, 4, ".PNG") == 0);
    const std::string stem = png ? output.substr(0, length - 4) : output;
    return stem + "-" + std::to_string(page + 1) + (png ? output.substr(length - 4) : std::string());
}

// The tiles in their order, with the figures their tiles show (ErrorLine).
void PrintListing(const std::vector<SheetEntry>& entries, const SheetPlan& plan) {
    std::printf("%7s  %6s  %-5s  %s\n", "dE-mean", "dE-max", "scale", "name");
    for (const SheetEntry& entry : entries) {
        const std::string scale = ScaleText(entry, plan);
        if (entry.problem.empty())
            std::printf("%7.1f  %6.0f  %-5s  %s\n", entry.difference.mean, entry.difference.worst, scale.c_str(),
                        QuotedName(entry.label).c_str());
        else
            std::printf("%7s  %6s  %-5s  %s: %s\n", "-", "-", scale.c_str(), QuotedName(entry.label).c_str(),
                        entry.problem.c_str());
    }
}

void BoxOf(const std::vector<SheetEntry>& entries, std::int64_t& width, std::int64_t& height) {
    // Starting from 1 x 1 keeps the box valid for PlanSheet, which refuses sides below 1, when no
    // entry has a picture. Width and height are maximised separately: pictures of 64 x 16 and 8 x
    // 128 give a box of 64 x 128.
    width = height = 1;
    for (const SheetEntry& entry : entries) {
        for (const StoredPicture* picture : {&entry.before, &entry.after}) {
            if (!picture->Present()) continue;
            width = std::max<std::int64_t>(width, picture->width);
            height = std::max<std::int64_t>(height, picture->height);
        }
    }
}

// Lays out, names, checks and writes the pages. Returns false after
// reporting what stopped it; nothing is written then.
bool WritePages(SheetContent& sheet, const SheetOptions& options, const std::string& output, OutputFiles& outputs) {
    SortForSheet(sheet.entries);
    std::int64_t boxWidth = 0, boxHeight = 0;
    BoxOf(sheet.entries, boxWidth, boxHeight);
    SheetPlan plan;
    std::string why;
    if (!PlanSheet(sheet.entries.size(), options.columns, boxWidth, boxHeight, plan, why)) {
        ReportError(why);
        return false;
    }
    std::vector<std::size_t> pages;
    for (std::uint64_t page = 0; page < plan.pages; ++page)
        pages.push_back(outputs.Plan(PageName(output, page, plan.pages),
                                     plan.pages == 1 ? "the sheet" : "page " + std::to_string(page + 1)));
    const std::vector<std::string> conflicts = outputs.Conflicts();
    for (const std::string& conflict : conflicts) ReportError(conflict + "; nothing was written");
    if (!conflicts.empty()) return false;

    PrintListing(sheet.entries, plan);
    if (plan.columnsReduced)
        std::printf("Columns: %lld, as many as fit a page of at most %lld pixels a side\n",
                    static_cast<long long>(plan.columns), static_cast<long long>(sheet_layout::maxPageSide));
    for (std::uint64_t page = 0; page < plan.pages; ++page) {
        const PageShape shape = ShapeOfPage(plan, page);
        const RgbPicture picture =
            DrawPage(sheet.entries, plan, page, sheet.store, sheet.palettes.DarkForces(), sheet.palettes.JediKnight());
        outputs.Write(pages[page], [&](File& file) { WritePng(file, picture); });
        outputs.PutInPlace(pages[page]);
        if (plan.pages == 1)
            std::printf("Wrote %s (%lld x %lld, %zu pictures, worst colour match first)\n",
                        QuotedName(outputs.PathOf(pages[page])).c_str(), static_cast<long long>(shape.width),
                        static_cast<long long>(shape.height), sheet.entries.size());
        else
            std::printf("Wrote %s (%lld x %lld, pictures %llu to %llu)\n", QuotedName(outputs.PathOf(pages[page])).c_str(),
                        static_cast<long long>(shape.width), static_cast<long long>(shape.height),
                        static_cast<unsigned long long>(shape.firstTile + 1),
                        static_cast<unsigned long long>(shape.firstTile + shape.tileCount));
    }
    if (plan.pages > 1)
        std::printf("%zu pictures on %llu pages of at most %llu each (a page is at most %lld pixels a side and "
                    "%lld in all), worst colour match first\n",
                    sheet.entries.size(), static_cast<unsigned long long>(plan.pages),
                    static_cast<unsigned long long>(plan.tilesPerPage),
                    static_cast<long long>(sheet_layout::maxPageSide),
                    static_cast<long long>(sheet_layout::maxPagePixels));
    return true;
}

// The BM files of a directory, as a conversion run lists them, each with
// the MAT file it is converted into.
std::vector<SheetSource> DirectorySources(const std::string& directory) {
    std::vector<SheetSource> sources;
    for (const std::string& name : ListBmFiles(directory))
        sources.push_back({directory + name, name, MatName(directory + name)});
    if (sources.empty()) throw ViewError("no BM files in " + QuotedName(directory));
    return sources;
}

// The BM entries of an archive, in the order a conversion of it takes them.
std::vector<SheetSource> ArchiveSources(const std::string& archive) {
    const std::unique_ptr<RunInputs> inputs = ListArchiveInputs(archive);
    std::vector<SheetSource> sources;
    for (std::size_t i = 0; i < inputs->Count(); ++i)
        sources.push_back({inputs->PathOf(i), inputs->NameOf(i), std::string()});
    if (sources.empty()) throw ViewError("no BM entries in " + QuotedName(archive));
    return sources;
}

const OptionDefinition outputDefinition = {
    'o', "output", "FILE",
    "the PNG file, its folder made if missing (default: sheet.png in DIRECTORY, ARCHIVE.sheet.png beside an "
    "archive)"};
const OptionDefinition columnsDefinition = {'\0', "columns", "N", "tiles per row, 1 to 1000 (default: 4)"};
const OptionDefinition boxDefinition = {
    '\0', "box", "N", "largest picture side shown, 8 to 4096; larger pictures are shown reduced (default: 128)"};

const OptionLine transparencyLine = {
    transparencyOption,
    "show colour 0 of pictures flagged see-through as a grey checkerboard that counts in no error, as a "
    "conversion with --transparency keys it; a conversion shown keys them too"};

const std::vector<OptionLine>& OptionTable() {
    static const std::vector<OptionLine> table = [] {
        std::vector<OptionLine> all = {paletteOptionLine, colormapOptionLine, outputDefinition, columnsDefinition,
                                       boxDefinition, transparencyLine};
        const std::vector<OptionLine>& conversion = SheetConversionLines();
        all.insert(all.end(), conversion.begin(), conversion.end());
        all.push_back(helpOption);
        return all;
    }();
    return table;
}

std::string SheetHelp() {
    return std::string("Usage: ") + programName + " sheet [OPTION]... DIRECTORY\n" +
           "  or:  " + programName + " sheet [OPTION]... ARCHIVE\n" +
           "Write a PNG contact sheet of a converted DIRECTORY: each BM picture in Dark\n"
           "Forces colours beside its MAT texture in Jedi Knight colours, worst colour\n"
           "match first; in numbered pages when one picture would be too large. With\n"
           "--weight, --match or --avoid-fullbright, each BM picture is shown beside what\n"
           "a conversion with them would write instead. Of a GOB ARCHIVE, each BM entry\n"
           "beside what a conversion writes of it. The colour error of a pair is the\n"
           "OKLab difference of its pixels (x 100: 1 is about the least one sees), its\n"
           "mean and its worst; the mean orders the tiles. Each tile is printed with them\n"
           "under the heading \"dE-mean dE-max scale name\".\n"
           "\n" +
           OptionHelp(OptionTable()) +
           "\n"
           "Exit status: 0 when the sheet was written, 1 when it could not be, 2 for a\n"
           "usage error, a DIRECTORY that is neither a directory nor an archive, or an\n"
           "--output that is a directory.\n";
}

// Returns false when --help asks for the help.
bool ReadSheetOptions(const std::vector<std::string>& arguments, SheetOptions& options) {
    OptionReader reader(arguments, OptionTable());
    while (const std::optional<ReadOption> option = reader.Next()) {
        if (option->Is(helpOption)) return false;
        if (ApplyPaletteOption(*option, options.palettes)) continue;
        // How MAT files beside are shown too, so it alone converts nothing.
        if (option->Is(transparencyOption)) {
            options.conversion.transparency = true;
            continue;
        }
        // The table's other conversion options: --weight, --match, --avoid-fullbright.
        if (ApplyConversionOption(*option, options.conversion)) {
            options.convert = true;
            continue;
        }
        if (option->Is(outputDefinition)) options.output = FileOptionValue(*option);
        if (option->Is(columnsDefinition)) options.columns = DecimalIntegerWithin(*option, 1, 1000);
        if (option->Is(boxDefinition)) options.maxBox = DecimalIntegerWithin(*option, 8, 4096);
    }
    const std::vector<std::string>& operands = reader.Operands();
    if (operands.empty()) throw UsageError("missing directory operand");
    if (operands.size() > 1) throw UsageError("extra operand " + Quoted(operands[1]));
    options.directory = operands.front();
    return true;
}

}  // namespace

int RunSheet(int argc, char** argv) {
    SheetOptions options;
    const auto read = [&](const std::vector<std::string>& arguments) { return ReadSheetOptions(arguments, options); };
    if (const std::optional<int> status = ReadCommandLine("sheet", argc, argv, read, SheetHelp)) return *status;
    const bool archive = !IsDirectory(options.directory) && IsArchiveSource(options.directory);
    if (!archive && !IsDirectory(options.directory)) {
        ReportError("not a directory: " + QuotedName(options.directory));
        return exitUsage;
    }
    if (!options.output.empty() && IsDirectory(options.output)) {
        ReportError(QuotedName(options.output) + " is a directory; --output names the PNG file to write");
        return exitUsage;
    }

    const std::string source = archive ? MakeAbsolutePath(options.directory)
                                       : WithTrailingSeparator(MakeAbsolutePath(options.directory));
    const std::string defaultSheet = archive ? source + ".sheet.png" : source + "sheet.png";
    const std::string sheetPath = options.output.empty() ? defaultSheet : MakeAbsolutePath(options.output);
    PaletteOptions absolute;
    if (!ForFile(source, [&] {
            absolute = PaletteOptions{MakeAbsolutePath(PalettePathFor(options.palettes, source)),
                                      MakeAbsolutePath(ColormapPathFor(options.palettes, source))};
        }))
        return exitFailed;
    OutputFiles outputs;
    GuardInput(outputs.Inputs(), absolute.palettePath);
    GuardInput(outputs.Inputs(), absolute.colormapPath);
    if (archive) outputs.Inputs().AddInput(source);
    // The sheet over its palette, colormap or archive is refused before anything is read.
    if (const std::string replaced = outputs.Inputs().Replaced(sheetPath); !replaced.empty()) {
        ReportError(QuotedName(sheetPath) + " would replace " + replaced + "; nothing was written");
        return exitUsage;
    }
    Palettes palettes(absolute);
    // Both palettes first: without them no tile can be drawn.
    if (!ForFile(absolute.palettePath, [&] { palettes.DarkForces(); }) ||
        !ForFile(absolute.colormapPath, [&] { palettes.JediKnight(); }))
        return exitFailed;
    std::optional<SheetConversion> conversion;
    // An archive's BMs have no MAT files beside them: its sheet always shows
    // what a conversion writes, with the options given or the defaults.
    if (archive || options.convert) {
        options.conversion.palettePath = absolute.palettePath;
        options.conversion.colormapPath = absolute.colormapPath;
        if (!ForFile(absolute.colormapPath, [&] { conversion = SheetConversionTables(options.conversion); }))
            return exitFailed;
    }
    bool written = false;
    ForFile(sheetPath, [&] {
        // The same listing as a conversion run, so the sheet shows what a run converts.
        const std::vector<SheetSource> sources = archive ? ArchiveSources(source) : DirectorySources(source);
        MakeFolderOf(sheetPath);
        TileStore store(sheetPath);
        SheetContent sheet{palettes, store, options.maxBox, options.conversion.transparency, {}, conversion};
        for (const SheetSource& bm : sources) {
            outputs.Inputs().AddInput(bm.bmPath);
            if (!bm.matPath.empty()) outputs.Inputs().AddInput(bm.matPath);
            AddEntries(sheet, bm);
            if (store.Failed()) return;  // reported once, for the picture it failed at
        }
        written = WritePages(sheet, options, sheetPath, outputs);
    });
    if (outputs.ReplacesInput()) return exitUsage;
    return written ? exitDone : exitFailed;
}
