/*
 * Prints a file's fields while they are being read, so the lines before an error stay on the
 * output. PrintFileInfo sends archives to their own printer; for other files it opens the input,
 * tells the kind and passes one BufferedReader, inside a FieldPrinter, to the printer for that
 * kind. BytesLeft then uses the same reader, so its count starts where that printer stopped.
 */
#include "view/file_info.h"

#include "view/field_printer.h"
#include "view/view_error.h"
#include "view/archive_catalogue.h"
#include "cmdline/console_platform.h"
#include "formats/gob_archive.h"
#include "formats/input_source.h"
#include "io/quoted_name.h"

#include <string>

std::uint64_t BytesLeft(BufferedReader& reader, InputFile& input) {
    const std::uint64_t known = reader.RemainingBytes();
    if (known != File::unknownSize) return known;
    // Bytes waiting in the reader have already left input, so both parts are needed: 100 buffered
    // and 900 unread give 1000. This uses up the input.
    return reader.Buffered() + input.ReadToEnd();
}

void RefuseDirectory(const std::string& path) {
    if (IsDirectory(path)) throw ViewError(QuotedName(path) + ": is a directory");
}

FileSniff SniffViewedInput(InputFile& input) {
    std::size_t length = 0;
    const std::uint8_t* first = input.Signature(length);
    FileSniff sniff = SniffKind(first, length, input.RemainingBytes(), input.Path());
    if (sniff.bySignature == FileKind::gob) sniff.bySignature = FileKind::unknown;
    if (sniff.bySize == FileKind::pal) sniff.bySize = FileKind::unknown;
    return sniff;
}

namespace {

// Expects a known kind. A MAT signature in a file named WALL.BM is told with "(by its signature;
// its extension says BM)"; an extension that agrees or is unknown adds nothing.
std::string KindLine(const FileSniff& sniff) {
    const FileKind kind = sniff.Kind();
    std::string told = KindName(kind);
    if (sniff.bySignature != FileKind::unknown) {
        told += " (by its signature";
        if (sniff.byExtension != FileKind::unknown && sniff.byExtension != kind)
            told += std::string("; its extension says ") + KindName(sniff.byExtension);
        return told + ")";
    }
    if (sniff.bySize != FileKind::unknown) return told + " (by its size and its extension)";
    return told + " (by its extension)";
}

}  // namespace

void PrintFileInfo(const std::string& path, const InfoOptions& options, std::FILE* out) {
    RefuseDirectory(path);
    if (IsArchiveSource(path)) {
        PrintArchiveInfo(path, out);
        return;
    }
    const std::unique_ptr<InputFile> input = OpenInput(path);
    const FileSniff sniff = SniffViewedInput(*input);
    BufferedReader reader(*input);
    FieldPrinter print(reader, out);
    print.Text("file", path);
    // Asked before any field is read, while what remains is still the whole file.
    const std::uint64_t size = input->RemainingBytes();
    print.Text("size", size != File::unknownSize ? std::to_string(size) + " bytes"
                                                 : "not known before the end (not a regular file)");
    const FileKind kind = sniff.Kind();
    // Checked after the file and size lines, which therefore still appear for an unknown kind.
    if (kind == FileKind::unknown)
        throw ViewError(path + " is not a BM, MAT, PAL or CMP file: no signature and an unknown extension.");
    print.Text("kind", KindLine(sniff));
    switch (kind) {
        case FileKind::bm: PrintBmFields(print); break;
        case FileKind::mat: PrintMatFields(print, path); break;
        case FileKind::pal: PrintPalFields(print, options.listColours); break;
        case FileKind::cmp: PrintCmpFields(print, options.listColours); break;
        case FileKind::darkForcesCmp: PrintDarkForcesCmpFields(print); break;
        case FileKind::unknown:
        case FileKind::gob: break;
    }
    const char* after = kind == FileKind::pal ? "bytes after the palette"
                        : kind == FileKind::cmp || kind == FileKind::darkForcesCmp ? "bytes after the colormap"
                                                : "bytes after the last picture";
    print.Number(after, static_cast<std::int64_t>(BytesLeft(reader, *input)));
    // BytesRead gives the whole size here only because BytesLeft has just read to the end, so this
    // has to stay after that call.
    if (size == File::unknownSize) print.Text("size read", std::to_string(input->BytesRead()) + " bytes");
    input->Close();
}
