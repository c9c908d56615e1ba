// FileError: raised by every failed file operation.
#pragma once

#include "io/exception.h"

#include <cstdint>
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

    // The kind's template with every "%1" replaced by the file name (or by
    // "an unnamed file"), cut to fit.
    bool GetErrorMessage(char* buffer, std::size_t size) const override;

    // The message template of a kind, as it stands in the string table.
    static const char* MessageTemplate(Kind kind);
};

// Maps a Windows error code to a kind; codes not listed give generic. Pure.
FileError::Kind KindFromOsError(std::uint32_t windowsError);
