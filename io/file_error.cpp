/*
 * Turns operating-system codes into FileError kinds, and kinds into text. A code is looked up in a
 * fixed table, the resulting kind selects a message template, and the file name is put into that
 * template before the text is cut to the caller's buffer. The command-line wording builds on the
 * same message and adds where the file ended.
 */
#include "io/file_error.h"

#include "io/message_table.h"
#include "io/quoted_name.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

FileError::FileError(Kind kind_, std::int32_t osError_, std::string fileName_)
    : kind(kind_), osError(osError_), fileName(std::move(fileName_)) {}

const char* FileError::MessageTemplate(Kind kind) {
    // Indexed by the number of the kind, so the order must follow the enum; a missing entry at the
    // end would leave a null pointer.
    static const char* const templates[kindCount] = {
        VORLIX_TEXT_FILE_NONE,
        VORLIX_TEXT_FILE_GENERIC,
        VORLIX_TEXT_FILE_NOT_FOUND,
        VORLIX_TEXT_FILE_BAD_PATH,
        VORLIX_TEXT_FILE_TOO_MANY_OPEN,
        VORLIX_TEXT_FILE_ACCESS_DENIED,
        VORLIX_TEXT_FILE_INVALID_FILE,
        VORLIX_TEXT_FILE_REMOVE_CURRENT_DIR,
        VORLIX_TEXT_FILE_DIRECTORY_FULL,
        VORLIX_TEXT_FILE_BAD_SEEK,
        VORLIX_TEXT_FILE_HARD_IO,
        VORLIX_TEXT_FILE_SHARING_VIOLATION,
        VORLIX_TEXT_FILE_LOCK_VIOLATION,
        VORLIX_TEXT_FILE_DISK_FULL,
        VORLIX_TEXT_FILE_END_OF_FILE,
    };
    const int index = static_cast<int>(kind);
    // A number outside 0 to 14 gets the generic template, so the result is never null.
    return (index >= 0 && index < kindCount) ? templates[index] : templates[generic];
}

bool FileError::GetErrorMessage(char* buffer, std::size_t size) const {
    const std::string name = fileName.empty() ? VORLIX_TEXT_UNNAMED_FILE : QuotedName(fileName);
    std::string text;
    // Substitute in one pass so that a name containing "%1" is not expanded again.
    for (const char* p = MessageTemplate(kind); *p != '\0'; ++p) {
        // Looking one character ahead stays in bounds: after a final '%' it meets the NUL, and the
        // '%' is copied as it is.
        if (p[0] == '%' && p[1] == '1') {
            text += name;
            ++p;
        } else {
            text += *p;
        }
    }
    return CopyMessageText(text, buffer, size);
}

namespace {

// The list does not own its numbers; they last because the table below is static and initialised
// in place.
struct CodeGroup {
    FileError::Kind kind;
    std::initializer_list<std::uint32_t> codes;
};

}  // namespace

FileError::Kind KindFromOsError(std::uint32_t windowsError) {
    static const CodeGroup groups[] = {
        {FileError::none, {0}},
        {FileError::fileNotFound, {2, 6, 18, 107}},
        {FileError::badPath, {3, 15, 17, 34, 52, 53, 55, 67, 70, 85, 111, 123, 124, 125, 144, 154,
                              161, 206, 208, 267}},
        {FileError::tooManyOpenFiles, {4, 36, 68, 113}},
        {FileError::accessDenied, {5, 12, 19, 29, 54, 58, 64, 65, 71, 80, 82, 86, 170, 183, 999}},
        {FileError::invalidFile, {11, 26, 60, 66, 114, 182, 191, 193}},
        {FileError::removeCurrentDir, {16, 145}},
        {FileError::directoryFull, {62}},
        {FileError::badSeek, {24, 25, 27, 30, 131, 132}},
        {FileError::hardIO, {20, 21, 22, 23, 57, 59, 88, 117, 995, 996, 997}},
        {FileError::sharingViolation, {32}},
        {FileError::lockViolation, {33, 108, 167}},
        {FileError::diskFull, {39, 112}},
        {FileError::endOfFile, {38}},
    };
    // The first group holding the code wins: 112 gives diskFull, while 1 is in no group and falls
    // through to generic.
    for (const CodeGroup& group : groups) {
        if (std::find(group.codes.begin(), group.codes.end(), windowsError) != group.codes.end())
            return group.kind;
    }
    return FileError::generic;
}

std::string WhereItEnded(const FileError& error) {
    std::string where;
    // Tests whether a length is known, not its value, so an empty file still gives "at byte 0".
    if (error.endedAt) where = "at byte " + std::to_string(*error.endedAt);
    if (!error.partOfFile.empty()) where += (where.empty() ? "in " : ", in ") + error.partOfFile;
    return where;
}

std::string FileErrorTextIn(FileError& error, const std::string& file) {
    // Alters the caller's error, and must come before MessageText, which words the name.
    if (error.fileName.empty()) error.fileName = file;
    const std::string text = error.MessageText();
    const std::string where = WhereItEnded(error);
    if (text.empty() || where.empty()) return text;
    // Added after the cut, so the result may exceed messageCapacity - 1 characters.
    return text + " It ended " + where + ".";
}
