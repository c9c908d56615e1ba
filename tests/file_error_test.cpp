// FileError's message texts and kind numbers, the mapping from Windows error
// codes to kinds, and the text of OutOfMemory.
#include "io/exception.h"
#include "io/buffered_reader.h"
#include "io/file_error.h"
#include "io/out_of_memory.h"
#include "io/quoted_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// One kind: its number in the string table's order and its message written
// out as the text before and after the file name ("none" has no name in it).
struct KindText {
    FileError::Kind kind;
    // Written as a literal rather than taken from the enum, so that reordering or inserting an
    // enumerator makes the comparison in EveryKindWithAndWithoutAName fail.
    int number;
    const char* before;
    const char* after;
    // False only for the "none" row. Expected then returns before alone and leaves both the name
    // and after out.
    bool showsName;
};

// Each row spells its message out in full, so a changed word or full stop shows up. The badSeek
// row has an empty tail because its message ends with the file name, without a full stop.
const KindText kindTexts[] = {
    {FileError::none, 0, "No error occurred.", "", false},
    {FileError::generic, 1, "An unknown error occurred while accessing ", ".", true},
    {FileError::fileNotFound, 2, "", " was not found.", true},
    {FileError::badPath, 3, "", " contains an invalid path.", true},
    {FileError::tooManyOpenFiles, 4, "", " could not be opened because there are too many open files.",
     true},
    {FileError::accessDenied, 5, "Access to ", " was denied.", true},
    {FileError::invalidFile, 6, "An invalid file handle was associated with ", ".", true},
    {FileError::removeCurrentDir, 7, "", " could not be removed because it is the current directory.",
     true},
    {FileError::directoryFull, 8, "", " could not be created because the directory is full.", true},
    {FileError::badSeek, 9, "Seek failed on ", "", true},
    {FileError::hardIO, 10, "A hardware I/O error was reported while accessing ", ".", true},
    {FileError::sharingViolation, 11, "A sharing violation occurred while accessing ", ".", true},
    {FileError::lockViolation, 12, "A locking violation occurred while accessing ", ".", true},
    {FileError::diskFull, 13, "Disk full while accessing ", ".", true},
    {FileError::endOfFile, 14, "An attempt was made to access ", " past its end.", true},
};

std::string Expected(const KindText& entry, const std::string& shownName) {
    return entry.showsName ? entry.before + shownName + entry.after : std::string(entry.before);
}

TEST(FileErrorMessage, EveryKindWithAndWithoutAName) {
    // Ties the table to the enum: the 15 rows must equal kindCount, so a kind added without a row
    // fails here instead of going untested.
    EXPECT_EQ(sizeof kindTexts / sizeof kindTexts[0], static_cast<std::size_t>(FileError::kindCount));
    const std::string names[] = {"C:\\textures\\wall.bm", "wall.bm", "textures/x y.pal"};
    for (const KindText& entry : kindTexts) {
        SCOPED_TRACE(entry.number);
        EXPECT_EQ(static_cast<int>(entry.kind), entry.number);
        for (const std::string& name : names) {
            // The same code, 5, goes with every kind, and -1 is used below. The expected text
            // depends on the kind and the name alone, so a code that leaked into a message would
            // be noticed.
            const FileError error(entry.kind, 5, name);
            EXPECT_EQ(error.MessageText(), Expected(entry, name));
        }
        const FileError unnamed(entry.kind, -1, std::string());
        // An empty name is shown as "an unnamed file", also at the start of a sentence, where it
        // stays in lower case.
        EXPECT_EQ(unnamed.MessageText(), Expected(entry, "an unnamed file"));
    }
}

TEST(FileErrorMessage, KeepsItsFacts) {
    const FileError error(FileError::sharingViolation, 32, "held.mat");
    EXPECT_EQ(error.kind, FileError::sharingViolation);
    EXPECT_EQ(error.osError, 32);
    EXPECT_EQ(error.fileName, "held.mat");
}

// The inserted name is not scanned again: percent sequences in it stay as they are.
TEST(FileErrorMessage, PercentSequencesInTheNameAreShownLiterally) {
    // "%1%1" and "a%1b.bm" would change if the finished text were searched for placeholders again,
    // and "%s", "%d" and "%n" would misbehave if the name were used as a printf format. A lone or
    // trailing "%" checks the end of the scan.
    const std::string names[] = {"%1", "a%1b.bm", "%1%1", "100%s.pal", "%d%%%n.cmp", "%", "x%"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FileError(FileError::fileNotFound, 2, name).MessageText(), name + " was not found.");
        EXPECT_EQ(FileError(FileError::accessDenied, 5, name).MessageText(),
                  "Access to " + name + " was denied.");
        // The message for "none" has no place for a name, so even a name with percent signs leaves
        // it unchanged.
        EXPECT_EQ(FileError(FileError::none, 0, name).MessageText(), "No error occurred.");
    }
}

// Names with control characters are quoted as GNU tools quote them (these
// are what "ls --quoting-style=shell-escape" prints); every other name,
// blanks, quotes, backslashes and UTF-8 included, stays as it is.
TEST(QuotedNameTest, QuotesOnlyNamesWithControlCharactersAsTheShellReadsThem) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data/WALL.BM", "/data/WALL.BM"},
        {"a b/it's \\x \"q\" caf\xC3\xA9.bm", "a b/it's \\x \"q\" caf\xC3\xA9.bm"},
        {"", ""},
        {"a\nb", "'a'$'\\n''b'"},
        {"a\n\nb", "'a'$'\\n\\n''b'"},
        {"\ta", "''$'\\t''a'"},
        {"a\tb'c", "'a'$'\\t''b'\\''c'"},
        {"\x1B[31mred", "''$'\\033''[31mred'"},
        {"\x7F", "''$'\\177'"},
        {"\xC2\x9B", "''$'\\302\\233'"},  // U+009B, the C1 CSI
        {"x\rDone.\n", "'x'$'\\r''Done.'$'\\n'"},
    };
    for (const auto& [name, quoted] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QuotedName(name), quoted);
    }
    EXPECT_EQ(FileError(FileError::fileNotFound, 2, "a\nDone.").MessageText(), "'a'$'\\n''Done.' was not found.");
}

TEST(FileErrorMessage, CutTo511Characters) {
    // "Access to " is 10 characters and " was denied." 12, so a name of 489
    // characters makes a message of exactly 511.
    struct Case {
        std::size_t nameLength;
        std::size_t messageLength;
    };
    // The empty name gives 10 + 15 + 12 = 37, since "an unnamed file" has 15 characters. At 490
    // the full text has 512 characters and loses only its full stop. At 501 the name ends exactly
    // at the limit (10 + 501 = 511) and the whole tail is gone; at 2000 the name itself is cut.
    const Case cases[] = {{0, 37}, {1, 23}, {488, 510}, {489, 511}, {490, 511}, {501, 511}, {2000, 511}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameLength);
        std::string name;
        // Cycling through the alphabet makes neighbouring characters differ, so text that is
        // shifted or cut in the wrong place does not compare equal, as a run of one letter might.
        for (std::size_t i = 0; i < c.nameLength; ++i) name += static_cast<char>('a' + i % 26);
        const std::string full = c.nameLength == 0 ? "Access to an unnamed file was denied."
                                                   : "Access to " + name + " was denied.";
        const std::string text = FileError(FileError::accessDenied, 5, name).MessageText();
        EXPECT_EQ(text.size(), c.messageLength);
        // For the short cases substr returns the whole string, so this one comparison covers both
        // cut and uncut messages.
        EXPECT_EQ(text, full.substr(0, 511));
    }
}

TEST(FileErrorMessage, GetErrorMessageCopiesTheTextAndCutsToTheBuffer) {
    const FileError error(FileError::fileNotFound, 2, "C:\\pal\\secbase.pal");
    const std::string text = "C:\\pal\\secbase.pal was not found.";

    // Filled with 'X' so that the terminating null has to come from GetErrorMessage; a zeroed
    // buffer would hide its absence.
    std::vector<char> large(600, 'X');
    EXPECT_TRUE(error.GetErrorMessage(large.data(), large.size()));
    EXPECT_EQ(std::string(large.data()), text);

    char small[8];
    std::memset(small, 'X', sizeof small);
    // Eight bytes hold seven characters and the null, which leaves "C:\pal\". A cut text still
    // counts as success, so the return value does not tell a caller that characters were lost.
    EXPECT_TRUE(error.GetErrorMessage(small, sizeof small));
    EXPECT_EQ(std::string(small), text.substr(0, 7));

    // Through the common base, as the front end asks for it; never more than 511.
    const FileError longName(FileError::diskFull, 112, std::string(700, 'n'));
    // Calling through a CException reference checks that the override is reached when the caller
    // does not know the concrete type.
    const CException& base = longName;
    std::vector<char> buffer(1024, 'X');
    EXPECT_TRUE(base.GetErrorMessage(buffer.data(), buffer.size()));
    // The prefix has 26 characters, so 485 of the 700 name characters fit into 511. The buffer has
    // room for 1023, which shows that the limit belongs to the message and not to the buffer.
    EXPECT_EQ(std::string(buffer.data()), "Disk full while accessing " + std::string(485, 'n'));
}

TEST(FileErrorMessage, WithFileInHandNamesTheInnermostFileAndKeepsTheText) {
    // An error raised without a name keeps its text ("an unnamed file") and
    // carries the file of the innermost step that held one.
    try {
        WithFileInHand("outer.bm", [] { WithFileInHand("inner.pal", [] { ThrowEndOfFile(); }); });
        ADD_FAILURE() << "no error passed out";
    } catch (const FileError& error) {
        EXPECT_EQ(error.fileInHand, "inner.pal");
        EXPECT_EQ(error.fileName, "");
        EXPECT_EQ(error.MessageText(), "An attempt was made to access an unnamed file past its end.");
    }
    // Running out of memory passes out as OutOfMemory with the file.
    try {
        WithFileInHand("b.mat", [] { throw std::bad_alloc(); });
        ADD_FAILURE() << "no error passed out";
    } catch (const OutOfMemory& error) {
        EXPECT_EQ(error.fileInHand, "b.mat");
        EXPECT_EQ(error.MessageText(), "Out of memory.");
    }
    // What the step returns comes back; without an error nothing is attached.
    EXPECT_EQ(WithFileInHand("a.bm", [] { return 7; }), 7);
}

// The command line's words: the file in place of "an unnamed file", and the
// end's byte and part after, the innermost part kept; a named error and one
// that is no end of file are shown as they are.
TEST(FileErrorMessage, CommandLineWordsNameTheFileAndWhereItEnded) {
    struct Case {
        const char* what;
        std::function<void()> raise;
        std::string expected;
    };
    const Case cases[] = {
        {"an end inside two parts", [] { InPartOfFile("outer", [] { InPartOfFile("the BM header", [] { ThrowEndOfFile(5); }); }); },
         "An attempt was made to access x.bm past its end. It ended at byte 5, in the BM header."},
        {"an end of no part", [] { ThrowEndOfFile(9); }, "An attempt was made to access x.bm past its end. It ended at byte 9."},
        {"an end of nothing known", [] { ThrowEndOfFile(); }, "An attempt was made to access x.bm past its end."},
        {"a named error", [] { InPartOfFile("the BM header", [] { throw FileError(FileError::fileNotFound, 2, "y.bm"); }); },
         "y.bm was not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.raise();
            ADD_FAILURE() << "no error passed out";
        } catch (FileError& error) {
            EXPECT_EQ(FileErrorTextIn(error, "x.bm"), c.expected);
        }
    }
}

// The Windows code table, written out group by group.
const std::map<FileError::Kind, std::vector<std::uint32_t>> windowsCodes = {
    {FileError::none, {0}},
    {FileError::fileNotFound, {2, 6, 18, 107}},
    {FileError::badPath,
     {3, 15, 17, 34, 52, 53, 55, 67, 70, 85, 111, 123, 124, 125, 144, 154, 161, 206, 208, 267}},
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

TEST(KindFromOsError, EveryListedCode) {
    for (const auto& group : windowsCodes) {
        for (const std::uint32_t code : group.second) {
            SCOPED_TRACE(code);
            // Codes are grouped by kind and each is checked on its own; the trace names the code,
            // because one kind has up to 20 of them.
            EXPECT_EQ(KindFromOsError(code), group.first);
        }
    }
}

TEST(KindFromOsError, UnlistedCodesAreGeneric) {
    // Turns the table round, from code to kind, so that the loop below can skip listed codes with
    // a single lookup.
    std::map<std::uint32_t, FileError::Kind> listed;
    for (const auto& group : windowsCodes)
        for (const std::uint32_t code : group.second) listed[code] = group.first;

    // The range runs past 999, the highest listed code, so the gaps between listed codes and the
    // codes after them are all checked.
    for (std::uint32_t code = 0; code <= 1300; ++code) {
        if (listed.count(code) != 0) continue;
        SCOPED_TRACE(code);
        EXPECT_EQ(KindFromOsError(code), FileError::generic);
    }
    // Large codes, including HRESULT forms of listed ones, are not folded onto them.
    for (const std::uint32_t code : {0x80070002u, 0x80070005u, 0x10002u, 0x10020u, 0x7FFFFFFFu,
                                     0xFFFFFFFFu, 0xFFFFFFFEu}) {
        SCOPED_TRACE(code);
        // The low 16 bits of 0x80070002 and 0x10002 are 2, and those of 0x10020 are 32. A mapping
        // that narrowed the code to 16 bits would report a missing file or a sharing violation
        // here.
        EXPECT_EQ(KindFromOsError(code), FileError::generic);
    }
}

TEST(OutOfMemoryError, TextIsOutOfMemory) {
    const OutOfMemory error;
    // The text needs 15 bytes with its null, so textCapacity must not fall below that or the full
    // comparison fails.
    char buffer[OutOfMemory::textCapacity];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_TRUE(error.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Out of memory.");

    // The same text every time, and cut to a smaller buffer.
    char small[4];
    // Three characters and the null fit. The call after it asks for the full text again, to show
    // that cutting the copy leaves the source text alone.
    EXPECT_TRUE(error.GetErrorMessage(small, sizeof small));
    EXPECT_STREQ(small, "Out");
    EXPECT_TRUE(error.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Out of memory.");
}

TEST(OutOfMemoryError, ThrowOutOfMemoryRaisesItThroughTheCommonBase) {
    try {
        ThrowOutOfMemory();
        // Reached only if the call returns. An exception of a type outside CException is not
        // caught here and is reported by the test framework as a failure.
        FAIL() << "ThrowOutOfMemory returned";
    } catch (const CException& error) {
        // The handler catches the base by reference, so the dynamic type survives and the casts
        // can tell OutOfMemory from FileError.
        EXPECT_NE(dynamic_cast<const OutOfMemory*>(&error), nullptr);
        EXPECT_EQ(dynamic_cast<const FileError*>(&error), nullptr);
        char buffer[64];
        EXPECT_TRUE(error.GetErrorMessage(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, "Out of memory.");
    }
}

}  // namespace
