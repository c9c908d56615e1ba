/*
 * Judges BM, MAT and CMP inputs by the engine's limits and prints each finding as a warning,
 * without writing a file. The arguments become a CheckOptions, and a Checker works through the
 * named colormap first and then the sources in the order given. A BM or a MAT is reduced to a
 * CBmImage built from its headers and a CMP is loaded as a CColormap, so that the shared limit
 * functions can judge them. Reading runs inside ForFile, whose false result Done records before
 * the work goes on. The exit status is therefore known only after the last source.
 */
#include "cli/check_command.h"

#include "cmdline/console_platform.h"
#include "cmdline/option_help.h"
#include "cmdline/option_reader.h"
#include "cmdline/program_basics.h"
#include "cmdline/shared_options.h"
#include "cmdline/standard_streams.h"
#include "cmdline/usage_error.h"
#include "view/file_info.h"
#include "view/input_errors.h"
#include "view/view_error.h"
#include "core/conversion_settings.h"
#include "core/material_limits.h"
#include "core/run_inputs.h"
#include "formats/bm_image.h"
#include "formats/bm_pictures.h"
#include "formats/colormap.h"
#include "formats/file_kind.h"
#include "formats/gob_archive.h"
#include "formats/input_source.h"
#include "formats/mat_reader.h"
#include "io/buffered_reader.h"
#include "io/file.h"
#include "io/quoted_name.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct CheckOptions {
    ConversionSettings settings;  // the mipmap count a conversion would write, and the colormap to check
    // Silences the warning lines alone: Warn still sets m_warned, so the exit status is the same
    // with and without it.
    bool quiet = false;
    std::vector<std::string> sources;
};

// The pictures of the BM that reader reads, their headers only: the limits
// need no pixels, which are passed over and never kept (as info reads a BM),
// so what a header claims costs no memory.
std::vector<std::string> Texts(std::vector<MaterialWarning> warnings) {
    // The list is taken by value, so the strings can be moved out of it; only the text of each
    // finding is kept, since check counts all findings alike.
    std::vector<std::string> texts;
    for (MaterialWarning& warning : warnings) texts.push_back(std::move(warning.text));
    return texts;
}

std::vector<std::string> LimitWarnings(BufferedReader& reader, const ConversionSettings& settings) {
    BmPictureReader pictures(reader);
    // Every picture has to be in the image before it is judged, because some findings concern the
    // material as a whole, such as more than 16 pictures.
    CBmImage image;
    while (pictures.More()) image.m_cells.push_back(pictures.Next(0));
    reader.Close();
    return Texts(MaterialLimitWarnings(image, MipmapCounts(image, settings.mipmapCount, settings.automaticMipmaps)));
}

// The limits of the MAT that reader reads, from its own headers: each
// texture's size and stored level count stand for a picture and its count;
// the levels' pixels are passed over.
std::vector<std::string> MatWarnings(BufferedReader& reader, const std::string& path) {
    // The callbacks are empty because the results are taken from mat once ReadMat returns. The
    // observer is there for KeepsPixels, whose false answer has the pixels passed over.
    class HeadsOnly final : public MatFieldObserver {
        void Header(const CMatFile&, HeaderField) override {}
        void Record(const MatTextureRecord&, std::size_t, RecordField) override {}
        void Texture(const MatTexture&, std::size_t, TextureField) override {}
        bool KeepsPixels() const override { return false; }
    } heads;
    CMatFile mat;
    ReadMat(reader, path, mat, &heads);
    reader.Close();
    // The MAT is recast as pictures without pixels so that MaterialLimitWarnings serves both
    // formats. Nothing below may touch the pixels of these cells.
    CBmImage pictures;
    std::vector<std::int32_t> counts;
    for (const MatTexture& texture : mat.m_textures) {
        auto cell = std::make_unique<CImageCell>();
        cell->m_nWidth = static_cast<std::int16_t>(texture.m_nWidth);
        cell->m_nHeight = static_cast<std::int16_t>(texture.m_nHeight);
        pictures.m_cells.push_back(std::move(cell));
        // counts runs parallel to m_cells: entry i is the level count of picture i, so both must
        // grow in the same pass.
        counts.push_back(texture.m_nMipmapCount);
    }
    return Texts(MaterialLimitWarnings(pictures, counts));
}

// "/data/Standard.pal is a PAL file; check takes BM, MAT and CMP files,
// directories and GOB archives".
std::string RefusedKindText(const std::string& path, FileKind kind) {
    // An unknown kind has no name to put into the sentence, so it gets its own wording: the path
    // "is of no kind it knows; check takes BM, MAT and CMP files, ...".
    const std::string what = kind == FileKind::unknown ? std::string(" is of no kind it knows")
                                                       : std::string(" is a ") + KindName(kind) + " file";
    return QuotedName(path) + what + "; check takes BM, MAT and CMP files, directories and GOB archives";
}

// Gathers the outcome of a whole run in two flags that are set and never cleared. The public
// checks may be called any number of times, and ExitStatus after the last of them.
class Checker {
public:
    explicit Checker(const CheckOptions& options) : m_options(options) {}

    // Sorts a source into directory, GOB archive or single file. A path into an archive, such as
    // DARK.GOB/WALL.BM, is neither a directory nor a regular file on disk, so it skips the archive
    // probe and goes to CheckFile, whose OpenInput takes such paths. A path that does not exist
    // goes the same way.
    void CheckSource(const std::string& source) {
        if (IsDirectory(source)) {
            CheckInputs(source, [&] { return ListDirectoryInputs(WithTrailingSeparator(source), source); });
            return;
        }
        bool archive = false;
        // A failed probe ends this source: Done has already counted it, and CheckFile would only
        // open the same file again.
        if (IsRegularFile(source) && !Done(ForFile(source, [&] { archive = IsGobFile(source); }))) return;
        if (archive) {
            CheckInputs(source, [&] { return ListArchiveInputs(source); });
            CheckArchiveMaterials(source);
        } else {
            Done(ForFile(source, [&] { CheckFile(source); }));
        }
    }

    // The limits are judged only after LoadColormap returns; if it throws, the rest of the lambda
    // is skipped and no warnings come from a half-read colormap.
    void CheckColormap(const std::string& path) {
        Done(ForFile(path, [&] {
            const auto colormap = std::make_unique<CColormap>();
            LoadColormap(path, *colormap);
            Warn(path, ColormapLimitWarnings(*colormap));
        }));
    }

    // One finding or one unreadable file among many inputs is enough for the failing status; the
    // two cases are not told apart.
    int ExitStatus() const { return m_warned || m_failed ? exitFailed : exitDone; }

private:
    // list is passed as a callable so that the listing itself runs inside ForFile: its failure is
    // put down to the source, while a failure in the loop is put down to that one input and the
    // next is still read.
    template <typename List>
    void CheckInputs(const std::string& source, const List& list) {
        std::unique_ptr<RunInputs> inputs;
        // After a failed listing inputs is still null, so this return is what keeps the loop from
        // dereferencing it.
        if (!Done(ForFile(source, [&] { inputs = list(); }))) return;
        for (std::size_t i = 0; i < inputs->Count(); ++i) {
            const std::string path = inputs->PathOf(i);
            Done(ForFile(path, [&] {
                // The file is declared before its reader, so the reader is destroyed first, also
                // when an exception leaves the lambda.
                const std::unique_ptr<File> file = inputs->Open(i);
                BufferedReader reader(*file);
                Warn(path, LimitWarnings(reader, m_options.settings));
            }));
        }
    }

    // A file is checked as the kind it is (formats/file_kind.h: its
    // signature, else its extension); a kind check does not take is refused.
    void CheckFile(const std::string& path) {
        // Bounded as every viewing command's input is.
        const std::unique_ptr<InputFile> input = OpenInput(path);
        const FileKind kind = SniffViewedInput(*input).Kind();
        BufferedReader reader(*input);
        // There is no default label: the refused kinds are named and break out to the throw below,
        // so a compiler that warns about unhandled enumerators can point at a kind added later.
        switch (kind) {
            case FileKind::bm: Warn(path, LimitWarnings(reader, m_options.settings)); return;
            case FileKind::mat: Warn(path, MatWarnings(reader, path)); return;
            case FileKind::cmp: {
                const auto colormap = std::make_unique<CColormap>();
                // Reads through the input already open, where CheckColormap has LoadColormap open
                // a path.
                colormap->Serialize(reader);
                reader.Close();
                Warn(path, ColormapLimitWarnings(*colormap));
                return;
            }
            case FileKind::pal:
            case FileKind::darkForcesCmp:
            case FileKind::gob:
            case FileKind::unknown: break;
        }
        // Thrown rather than passed to Warn, so a refusal leaves through ForFile in CheckSource as
        // a failed read does, and m_warned is not set by it.
        throw ViewError(RefusedKindText(path, kind));
    }

    // The MAT entries of an archive (a conversion's GOB holds them in mat\),
    // after its BM entries, in catalogue order.
    void CheckArchiveMaterials(const std::string& source) {
        // Declared outside the lambda because the loop opens each entry through this same archive
        // object.
        std::unique_ptr<CGobArchive> archive;
        if (!Done(ForFile(source, [&] { archive = std::make_unique<CGobArchive>(source); }))) return;
        for (const GobEntry& entry : archive->Entries()) {
            // The extension alone decides, whatever folder the entry's name carries. Other entries
            // are passed over silently, whereas CheckFile refuses a kind it does not take.
            if (!HasExtension(entry.name, matExtension)) continue;
            const std::string path = ArchiveEntryPath(source, entry.name);
            Done(ForFile(path, [&] {
                const std::unique_ptr<File> file = archive->OpenEntry(entry);
                BufferedReader reader(*file);
                Warn(path, MatWarnings(reader, path));
            }));
        }
    }

    void Warn(const std::string& path, const std::vector<std::string>& warnings) {
        for (const std::string& text : warnings) {
            // Set inside the loop, so an empty list leaves the flag alone, and before the test of
            // quiet, so a silenced finding still counts.
            m_warned = true;
            if (!m_options.quiet) std::fprintf(stderr, "%s: warning: %s: %s\n", programName, QuotedName(path).c_str(), text.c_str());
        }
    }

    // Hands its argument back, so a call can stand alone or serve as the condition of an early
    // return.
    bool Done(bool done) {
        if (!done) m_failed = true;
        return done;
    }

    // Only a reference: the options must outlive the Checker, as they do in RunCheckCommand.
    const CheckOptions& m_options;
    bool m_warned = false;
    bool m_failed = false;
};

}  // namespace

namespace {

// The same table feeds the option reader and the help text, so an option added here appears in
// both; it takes effect only once ReadCheckOptions or ApplyConversionOption acts on it.
const std::vector<OptionLine>& OptionTable() {
    static const std::vector<OptionLine> table = {
        {mipmapsOption,
         "mipmap levels a conversion would write, a decimal integer, or auto: for each picture the most levels the "
         "engine reads right (default: 1)"},
        {colormapOption, "a Jedi Knight colormap (CMP) to check as well"},
        {quietOption, "print no warnings; the exit status still tells"},
        helpOption,
    };
    return table;
}

// The limits and the (strict) marks are plain text, not derived from the limit functions, so a
// change to a limit has to be repeated here.
std::string CheckHelp() {
    return std::string("Usage: ") + programName + " check [OPTION]... SOURCE...\n" +
           "Report what Jedi Knight will draw wrongly, misread or crash on in the\n"
           "materials that each SOURCE would give, in MAT files as their own headers\n"
           "say, and in colormaps, without writing anything. A SOURCE is a directory of\n"
           "BM files, a GOB archive of BM or MAT files, or a BM, MAT or CMP file (told by\n"
           "its signature, else its extension); a file may lie inside an archive:\n"
           "DARK.GOB/WALL.BM. Files of another kind are refused.\n"
           "\n" +
           OptionHelp(OptionTable()) +
           "\n"
           "What each warning means in the game; a conversion with --strict refuses\n"
           "the files of those marked (strict):\n"
           "  a side that is not a power of two: the game draws the picture wrongly\n"
           "  a level whose width is not a multiple of 4: the engine's desktop builds,\n"
           "    which read rows padded to 4 bytes, misread it (strict)\n"
           "  such a level in a material of several pictures: the desktop builds crash\n"
           "    on the material (strict)\n"
           "  no mipmap level: the game has nothing to draw\n"
           "  more than 4 mipmap levels: the engine crashes (strict)\n"
           "  levels that shrink to nothing: such levels hold no pixels\n"
           "  more than 16 pictures: the engine crashes (strict)\n"
           "  a colormap version other than 30: the game's readers refuse it\n"
           "\n"
           "Exit status: 0 when nothing was found, 1 when something was or a file could\n"
           "not be read, 2 for a usage error.\n";
}

// Reads the arguments after "check"; nothing when --help asks for the help.
std::optional<CheckOptions> ReadCheckOptions(const std::vector<std::string>& arguments) {
    CheckOptions options;
    OptionReader reader(arguments, OptionTable());
    while (const std::optional<ReadOption> option = reader.Next()) {
        // Returns before the operands are tested, so "check --help" needs no source.
        if (option->Is(helpOption)) return std::nullopt;
        if (option->Is(quietOption)) options.quiet = true;
        // Every option except help reaches this call, --quiet included, so it has to leave alone
        // those it does not handle.
        ApplyConversionOption(*option, options.settings);  // --mipmaps, --colormap
    }
    options.sources = reader.Operands();
    if (options.sources.empty()) throw UsageError("missing source operand");
    return options;
}

}  // namespace

int RunCheckCommand(int argc, char** argv) {
    const std::string command = std::string(programName) + " check";
    std::optional<CheckOptions> options;
    try {
        // Skips the program name and "check". With nothing after them the list is empty, which
        // ends as the usage error for a missing source.
        options = ReadCheckOptions(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const UsageError& error) {
        return ReportUsageError(command, error);
    }
    if (!options) {
        PutStandardOutput(CheckHelp());
        return exitDone;
    }
    Checker checker(*options);
    if (!options->settings.colormapPath.empty()) checker.CheckColormap(options->settings.colormapPath);
    for (const std::string& source : options->sources) checker.CheckSource(source);
    return checker.ExitStatus();
}
