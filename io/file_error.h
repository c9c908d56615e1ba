// FileError: raised by every failed file operation.
#pragma once

#include "io/exception.h"

#include <cstdint>
#include <optional>
#include <string>

class FileError : public CException {
public:
    // The numbers are part of the string-table layout: kind k's message is
    // string VORLIX_IDS_FILE_ERROR_BASE + k.
    enum Kind : int {
        none = 0,
        generic = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    static constexpr int kindCount = 15;

    FileError(Kind kind, std::int32_t osError, std::string fileName);

    Kind kind;
    std::int32_t osError;  // operating-system code, -1 when there is none
    std::string fileName;  // the path concerned; may be empty

    // Of an endOfFile: the length at which the bytes ended, and the part of
    // the file being read then ("the BM header"), where the reader knows
    // them. Apart from the text: a front end decides whether to show them.
    std::optional<std::uint64_t> endedAt;
    std::string partOfFile;

    // The kind's template with every "%1" replaced by the file name (or by
    // "an unnamed file"), cut to fit.
    bool GetErrorMessage(char* buffer, std::size_t size) const override;

    // The message template of a kind, as it stands in the string table.
    static const char* MessageTemplate(Kind kind);
};

// Maps a Windows error code to a kind; codes not listed give generic. Pure.
FileError::Kind KindFromOsError(std::uint32_t windowsError);

// Where an endOfFile happened: "at byte 5, in the BM header", "at byte 5",
// or "" when nothing is known.
std::string WhereItEnded(const FileError& error);

// The words a command line shows for error, which arose in file: file is
// named in place of "an unnamed file" when the error names none, and where
// an end of file happened is told after: "An attempt was made to access
// /data/FAKE.BM past its end. It ended at byte 5, in the BM header." ""
// when the error has no text. (The dialog shows the message as it is.)
std::string FileErrorTextIn(FileError& error, const std::string& file);

// Runs step, which reads part of a file ("the BM header"); an endOfFile
// passing out of it that has no part yet gets that one, so the innermost
// reader names it.
template <typename Step>
decltype(auto) InPartOfFile(const char* part, Step&& step) {
    try {
        return step();
    } catch (FileError& error) {
        if (error.kind == FileError::endOfFile && error.partOfFile.empty()) error.partOfFile = part;
        throw;
    }
}
