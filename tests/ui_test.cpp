// Vorlix.exe: the values the dialog computes without a window, how errors are
// put into words and boxes, and the resources of the built program, read
// back from the executable itself: both dialog templates control by control,
// the string table against the engine's own texts, the icon and the version.
#include "core/conversion_settings.h"
#include "io/file_error.h"
#include "io/message_table.h"
#include "io/out_of_memory.h"
#include "tests/process_runner.h"
#include "ui/command_error.h"
#include "ui/controls.h"
#include "ui/dialog_values.h"
#include "ui/resource.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// --- The minimised dialog's icon --------------------------------------------

TEST(CentredIconOffset, CentresWithTheRoundingOfTruncatingDivision) {
    struct Case {
        int client, icon, offset;
    };
    // The offset is (client - icon + 1) / 2 in integer division. The last row gives 145 / 2 = 72.
    // Rows with a client smaller than the icon matter most, since rounding down instead of toward
    // zero would change 30 against 32 from 0 to -1.
    const Case cases[] = {
        {36, 32, 2},   // (36 - 32 + 1) / 2 = 5 / 2
        {33, 32, 1},   // 2 / 2
        {32, 32, 0},   // 1 / 2
        {30, 32, 0},   // -1 / 2 truncates toward zero, not down to -1
        {29, 32, -1},  // -2 / 2
        {0, 32, -15},  // -31 / 2
        {160, 16, 72},
    };
    for (const Case& c : cases) {
        // Adds the row to any failure message, because the check below has the same source line
        // for every row.
        SCOPED_TRACE("client " + std::to_string(c.client) + ", icon " + std::to_string(c.icon));
        EXPECT_EQ(CentredIconOffset(c.client, c.icon), c.offset);
    }
}

// --- Defaults from the executable's path ------------------------------------

TEST(ProgramPath, DefaultDirectoryKeepsEverythingUpToTheLastBackslash) {
    struct Case {
        const char* exePath;
        const char* directory;
    };
    // The backslash itself stays, so a file name can be appended directly; a program in a drive's
    // root gives "C:\", not "C:". A path without any backslash gives an empty directory.
    const Case cases[] = {
        {"C:\\TOOLS\\CONVERT\\ANYNAME.EXE", "C:\\TOOLS\\CONVERT\\"},
        {"Z:\\with space\\dotted.dir\\Vorlix.exe", "Z:\\with space\\dotted.dir\\"},
        {"C:\\Vorlix.exe", "C:\\"},
        {"\\\\server\\share\\Vorlix.exe", "\\\\server\\share\\"},
        {"Vorlix.exe", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exePath);
        EXPECT_EQ(DefaultDirectoryFromExePath(c.exePath), c.directory);
    }
}

TEST(ProgramPath, ApplicationNameIsTheFileNameWithoutItsExtension) {
    struct Case {
        const char* exePath;
        const char* name;
    };
    // Two cuts are tested: after the last backslash, then before the last dot of what remains.
    // Searching the whole path for the dot would cut "C:\dotted.dir\NoExtension" inside its folder
    // name.
    const Case cases[] = {
        {"C:\\TOOLS\\CONVERT\\ANYNAME.EXE", "ANYNAME"},
        {"Z:\\build\\Vorlix.exe", "Vorlix"},
        {"C:\\dotted.dir\\NoExtension", "NoExtension"},  // a dot in a folder is not an extension
        {"C:\\x\\my.tool.exe", "my.tool"},                // only the last extension goes
        {"Vorlix.exe", "Vorlix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exePath);
        EXPECT_EQ(AppNameFromExePath(c.exePath), c.name);
    }
}

TEST(ProgramPath, DefaultSettingsNameTheFilesBesideTheProgram) {
    // The directory is passed with its closing backslash, the form the first ProgramPath test
    // requires of DefaultDirectoryFromExePath. The expected paths are this directory followed
    // directly by the file name.
    const ConversionSettings settings = DefaultSettings("C:\\TOOLS\\CONVERT\\");
    EXPECT_EQ(settings.directory, "C:\\TOOLS\\CONVERT\\");
    EXPECT_EQ(settings.palettePath, "C:\\TOOLS\\CONVERT\\Standard.pal");
    EXPECT_EQ(settings.colormapPath, "C:\\TOOLS\\CONVERT\\Uicolorm.cmp");
    EXPECT_TRUE(settings.convertColours);
    EXPECT_EQ(settings.mipmapCount, 1);
    // 2.5 has an exact binary form, so comparing doubles for equality is sound here.
    EXPECT_EQ(settings.colourWeight, 2.5);
}

// --- The edits and the settings --------------------------------------------

TEST(EditTexts, EachEditSetsItsOwnSettingAsTyped) {
    // Each row holds the edit, the typed text and the numeric settings expected afterwards. Rows
    // for the path edits therefore repeat the defaults 1 and 2.5, and rows for the numeric edits
    // leave expectedText null.
    struct Case {
        int control;
        const char* text;
        const char* expectedText;  // for the three path edits
        int expectedMipmaps;
        double expectedWeight;
    };
    // The numeric rows pin down lenient parsing: leading blanks and a sign are accepted, reading
    // stops at the first character that does not fit, and text without a number gives 0. So "
    // -7x" gives -7, and "4.9" as a count gives 4. No row expects a rejection or a clamp to the
    // up-down range.
    const Case cases[] = {
        {IDC_DIRECTORY, "C:\\DARK\\BMs", "C:\\DARK\\BMs", 1, 2.5},  // no separator added
        {IDC_DIRECTORY, "", "", 1, 2.5},
        {IDC_PALETTE, "  spaced.pal  ", "  spaced.pal  ", 1, 2.5},  // not trimmed
        {IDC_COLORMAP, "C:\\a%1b.cmp", "C:\\a%1b.cmp", 1, 2.5},
        {IDC_MIPMAPS, "abc", nullptr, 0, 2.5},
        {IDC_MIPMAPS, "30", nullptr, 30, 2.5},  // beyond the up-down range
        {IDC_MIPMAPS, "  -7x", nullptr, -7, 2.5},
        {IDC_MIPMAPS, "+12", nullptr, 12, 2.5},
        {IDC_MIPMAPS, "4.9", nullptr, 4, 2.5},
        {IDC_MIPMAPS, "", nullptr, 0, 2.5},
        {IDC_COLOUR_WEIGHT, "1,5", nullptr, 1, 1.0},  // a comma ends the number
        {IDC_COLOUR_WEIGHT, "", nullptr, 1, 0.0},
        {IDC_COLOUR_WEIGHT, "2.500", nullptr, 1, 2.5},
        {IDC_COLOUR_WEIGHT, " -0.25e1", nullptr, 1, -2.5},
        {IDC_COLOUR_WEIGHT, "abc", nullptr, 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.control) + " text \"" + c.text + "\"");
        // Fresh settings for each row, so an edit that also changes a neighbouring setting is
        // noticed and nothing carries over from the row before.
        ConversionSettings settings = DefaultSettings("D:\\");
        ASSERT_TRUE(ApplyEditText(settings, c.control, c.text));
        // A std::string cannot be built from a null pointer, so numeric rows use an empty text. It
        // is never compared there, because their control matches none of the three path edits
        // below.
        const std::string typed = c.expectedText != nullptr ? c.expectedText : "";
        EXPECT_EQ(settings.directory, c.control == IDC_DIRECTORY ? typed : "D:\\");
        EXPECT_EQ(settings.palettePath, c.control == IDC_PALETTE ? typed : "D:\\Standard.pal");
        EXPECT_EQ(settings.colormapPath, c.control == IDC_COLORMAP ? typed : "D:\\Uicolorm.cmp");
        EXPECT_EQ(settings.mipmapCount, c.expectedMipmaps);
        // Each expected weight is a multiple of one half and so exact in binary; " -0.25e1" is
        // -2.5 through its exponent.
        EXPECT_EQ(settings.colourWeight, c.expectedWeight);
        EXPECT_TRUE(settings.convertColours);  // taken from the check box, never from an edit
    }
}

// "7" would be valid as a path, a count and a weight, so a control wrongly treated as an edit
// would leave a visible change. The false return tells the caller that the control was not one of
// the edits.
TEST(EditTexts, OtherControlsChangeNothing) {
    for (const int control : {IDC_CONVERT, IDC_CONVERT_COLOURS, IDC_MIPMAPS_SPIN, IDC_STATUS, IDOK}) {
        SCOPED_TRACE(control);
        ConversionSettings settings = DefaultSettings("D:\\");
        EXPECT_FALSE(ApplyEditText(settings, control, "7"));
        EXPECT_EQ(settings.directory, "D:\\");
        EXPECT_EQ(settings.mipmapCount, 1);
        EXPECT_EQ(settings.colourWeight, 2.5);
    }
}

TEST(EditTexts, TheWeightIsShownWithThreeDecimalsAndReadBackRounded) {
    struct Case {
        double weight;
        const char* text;
        double readBack;
    };
    // What is shown can lose precision: 2.4996 appears as "2.500" and is read back as 2.5, and a
    // third comes back as 0.333. Reading the shown text again therefore does not always restore
    // the weight.
    const Case cases[] = {
        {2.5, "2.500", 2.5},
        {1.0 / 3.0, "0.333", 0.333},
        {2.4996, "2.500", 2.5},
        {-1.25, "-1.250", -1.25},
        {0.0, "0.000", 0.0},
        {1e6, "1000000.000", 1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string shown = FormatColourWeight(c.weight);
        EXPECT_EQ(shown, c.text);
        // Only the weight is compared, so the other settings do not need the defaults.
        ConversionSettings settings;
        ApplyEditText(settings, IDC_COLOUR_WEIGHT, shown);
        EXPECT_EQ(settings.colourWeight, c.readBack);
    }
}

TEST(FileDialogs, FilterIsDescriptionNulPatternAndTwoNuls) {
    // The literal spells out both closing NULs and the compiler adds a third, which sizeof - 1
    // leaves out. For the palette that is 27 + 1 + 5 + 2 = 35 characters. The expected string
    // needs this explicit length, because building it from the pointer alone would stop at the
    // first NUL.
    const char palette[] = "Dark Forces Palette (*.pal)\0*.PAL\0\0";
    const char colormap[] = "Jedi Knight CMP (*.cmp)\0*.CMP\0\0";
    EXPECT_EQ(FileFilter("Dark Forces Palette (*.pal)", "*.PAL"),
              std::string(palette, sizeof palette - 1));
    EXPECT_EQ(FileFilter("Jedi Knight CMP (*.cmp)", "*.CMP"),
              std::string(colormap, sizeof colormap - 1));
}

// --- The control objects, on real controls ---------------------------------

// A message-only control of the given class, destroyed with the object; no
// display is needed for it.
class MessageOnlyControl {
public:
    // Creation can fail without an exception; tests check Handle() first and print Error() when it
    // is null.
    MessageOnlyControl(const char* windowClass, DWORD style) {
        // The up-down and progress classes must be registered before CreateWindowExA can find them
        // by name.
        INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&classes);
        m_window = ::CreateWindowExA(0, windowClass, "", style, 0, 0, 50, 14, HWND_MESSAGE, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr);
        // Read straight after the creation, before another call can replace it. It only means
        // something when m_window is null.
        m_error = ::GetLastError();
    }
    ~MessageOnlyControl() {
        // The handle is null when creation failed, and there is then nothing to destroy.
        if (m_window != nullptr) ::DestroyWindow(m_window);
    }
    // Not copyable, since two objects with one handle would both destroy the same window.
    MessageOnlyControl(const MessageOnlyControl&) = delete;
    MessageOnlyControl& operator=(const MessageOnlyControl&) = delete;

    HWND Handle() const { return m_window; }
    DWORD Error() const { return m_error; }

private:
    HWND m_window = nullptr;
    DWORD m_error = 0;
};

// Checks the range through the control's own messages rather than through the wrapper, so an
// exchange of the two limits in SetRange would show.
TEST(Controls, UpDownRangeIsOneToTwentyFourWithTheUpperLimitInTheLowWord) {
    const MessageOnlyControl window(UPDOWN_CLASSA, 0);
    ASSERT_NE(window.Handle(), nullptr) << "error " << window.Error();
    CSpinButtonCtrl spin;
    spin.Attach(window.Handle());
    spin.SetRange(1, 24);
    // UDM_GETRANGE packs both limits into one value: the upper limit 24 is 0x18 in the low word,
    // and the lower limit 1 is in the high word.
    EXPECT_EQ(::SendMessageA(window.Handle(), UDM_GETRANGE, 0, 0), 0x00010018);
    // The 32-bit message returns the limits through two pointers, which shows each of them without
    // any packing.
    int lower = 0, upper = 0;
    ::SendMessageA(window.Handle(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                   reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 24);
}

TEST(Controls, ProgressBarTakesRangeStepAndPosition) {
    const MessageOnlyControl window(PROGRESS_CLASSA, 0);
    ASSERT_NE(window.Handle(), nullptr) << "error " << window.Error();
    CProgressCtrl progress;
    progress.Attach(window.Handle());
    // The bounds have the 16-bit unsigned type, so 65535 can be written in the table without a
    // conversion.
    struct Range {
        std::uint16_t low, high;
    };
    // 65535 stays a 16-bit bound, not -1.
    for (const Range r : {Range{0, 12}, Range{0, 0}, Range{3, 65535}}) {
        SCOPED_TRACE(std::to_string(r.low) + " to " + std::to_string(r.high));
        progress.SetRange(r.low, r.high);
        // PBRANGE holds two signed ints, so a bound that had been sign-extended on the way would
        // appear here as -1.
        PBRANGE shown{};
        ::SendMessageA(window.Handle(), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&shown));
        EXPECT_EQ(shown.iLow, r.low);
        EXPECT_EQ(shown.iHigh, r.high);
    }
    // The loop leaves the range at 3 to 65535, where position 0 would be out of bounds. A range
    // starting at 0 is needed for the counts below.
    progress.SetRange(0, 12);
    progress.SetPos(0);
    progress.SetStep(1);
    // Three steps of size 1 from position 0 end at 3, well below the limit of 12, so neither
    // clamping nor wrapping affects the result.
    for (int i = 0; i < 3; ++i) progress.StepIt();
    EXPECT_EQ(::SendMessageA(window.Handle(), PBM_GETPOS, 0, 0), 3);
    // Moving back from 3 to 0 shows that the position is set outright and not added to the current
    // one.
    progress.SetPos(0);
    EXPECT_EQ(::SendMessageA(window.Handle(), PBM_GETPOS, 0, 0), 0);
}

TEST(Controls, CheckBoxAndTextsRoundTrip) {
    // The initial state is read before it is changed, so the later BST_CHECKED must come from
    // SetCheck.
    const MessageOnlyControl box("BUTTON", BS_AUTOCHECKBOX);
    ASSERT_NE(box.Handle(), nullptr) << "error " << box.Error();
    CButton check;
    check.Attach(box.Handle());
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);

    const MessageOnlyControl field("EDIT", ES_AUTOHSCROLL);
    ASSERT_NE(field.Handle(), nullptr) << "error " << field.Error();
    CEdit edit;
    edit.Attach(field.Handle());
    // An edit without text must give an empty string, the case in which there is no length to
    // read.
    EXPECT_EQ(edit.GetWindowText(), "");
    // Longer than any fixed buffer a dialog might have used, and kept whole.
    const std::string path = "C:\\" + std::string(1500, 'd') + "\\Standard.pal";
    // The path has 3 + 1500 + 13 = 1516 characters, so a read that stops at a smaller fixed size
    // would return a shorter string.
    edit.SetWindowText(path);
    EXPECT_EQ(edit.GetWindowText(), path);
}

// --- Errors -----------------------------------------------------------------

// An error without a text of its own, as an OutOfMemory is when its text
// cannot be loaded.
class SilentError : public CException {
public:
    // Empties the buffer and returns false, so a caller can tell from either sign that there is no
    // text. The size check keeps a zero-length buffer from being written to.
    bool GetErrorMessage(char* buffer, std::size_t size) const override {
        if (size > 0) buffer[0] = '\0';
        return false;
    }
};

// The style depends on the type of the error: two different FileError kinds give the same value.
// 0x10 is the stop icon with the default owner modality, and 0x1030 combines the warning icon 0x30
// with the system-modal flag 0x1000.
TEST(CommandErrors, FileErrorsStopOwnerModalAndOutOfMemoryWarnsSystemModal) {
    EXPECT_EQ(MessageBoxStyleFor(FileError(FileError::fileNotFound, 2, "a.pal")), 0x10u);
    EXPECT_EQ(MessageBoxStyleFor(FileError(FileError::endOfFile, -1, "")), 0x10u);
    EXPECT_EQ(MessageBoxStyleFor(OutOfMemory()), 0x1030u);
}

TEST(CommandErrors, TheTextIsTheErrorsOwnOrTheOriginsFallback) {
    struct Case {
        const char* name;
        // A reference keeps the derived type, so the error's own GetErrorMessage can be reached,
        // where a copy would slice it. The objects it refers to must outlive the table, hence the
        // named constants below.
        const CException& error;
        CommandOrigin origin;
        const char* text;
    };
    const FileError notFound(FileError::fileNotFound, 2, "C:\\DARK\\x.pal");
    const FileError endOfFile(FileError::endOfFile, -1, "");
    // The name contains what looks like a placeholder. It must come out unchanged, so inserted
    // text may not be expanded a second time.
    const FileError literalName(FileError::accessDenied, 5, "C:\\100%1.mat");
    const OutOfMemory outOfMemory;
    const SilentError silent;
    // The origin makes a difference only for an error without a text: the silent error gives
    // "Internal application error." for a control and "Command failed." for a menu or accelerator.
    const Case cases[] = {
        {"not found", notFound, CommandOrigin::control, "C:\\DARK\\x.pal was not found."},
        {"end of file", endOfFile, CommandOrigin::control,
         "An attempt was made to access an unnamed file past its end."},
        {"%1 in the name", literalName, CommandOrigin::control, "Access to C:\\100%1.mat was denied."},
        {"out of memory", outOfMemory, CommandOrigin::control, "Out of memory."},
        {"no text, control", silent, CommandOrigin::control, "Internal application error."},
        {"no text, menu", silent, CommandOrigin::menuOrAccelerator, "Command failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char text[messageCapacity];
        // Fills the buffer with non-zero bytes, so a missing terminator or a text that was never
        // written makes the comparison fail instead of passing by luck.
        std::memset(text, 'x', sizeof text);
        CommandErrorText(c.error, c.origin, text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(CommandErrors, ALongMessageIsCutTo511Characters) {
    // The name alone is longer than the limit, and the message starts with it. The 511 characters
    // that remain are thus all 'n', with none of " was not found." among them.
    const FileError error(FileError::fileNotFound, 2, std::string(600, 'n'));
    char text[messageCapacity];
    CommandErrorText(error, CommandOrigin::control, text);
    EXPECT_EQ(std::strlen(text), 511u);
    EXPECT_EQ(std::string(text), std::string(511, 'n'));
}

// --- The resources of the built program -------------------------------------

// Vorlix.exe loaded as data, so that its resources can be read without running it.
class ProgramResources : public ::testing::Test {
protected:
    // Runs once for the whole suite, so all its tests share one loaded module.
    static void SetUpTestSuite() {
        path = ProgramPathFromBuild(VORLIX_GUI_PATH);
        module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static void TearDownTestSuite() {
        if (module != nullptr) ::FreeLibrary(module);
        module = nullptr;
    }
    // Stops every test when the program could not be loaded. A null module would make the resource
    // functions search the running test program itself, and the failures would then be misleading.
    void SetUp() override { ASSERT_NE(module, nullptr) << "cannot load " << path; }

    // Returns a copy of the resource's bytes, which does not depend on the module staying loaded,
    // or an empty vector when the resource is missing.
    static std::vector<std::uint8_t> Resource(LPCSTR type, int id) {
        const HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), type);
        if (found == nullptr) return {};
        const HGLOBAL loaded = ::LoadResource(module, found);
        const auto* bytes = static_cast<const std::uint8_t*>(::LockResource(loaded));
        // The pointer carries no length, so the size has to be asked for separately.
        return std::vector<std::uint8_t>(bytes, bytes + ::SizeofResource(module, found));
    }

    // LoadStringA returns 0 for an unknown number, which becomes an empty string here. Comparing
    // that with an expected text then fails as it should.
    static std::string String(UINT id) {
        char text[1024];
        const int length = ::LoadStringA(module, id, text, sizeof text);
        return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
    }

    static std::string path;
    static HMODULE module;
};

std::string ProgramResources::path;
HMODULE ProgramResources::module = nullptr;

// Compares the program's string table with the templates used by the engine, so changing one
// without the other fails. Each kind's number is 61856 plus its value, which makes the order of
// FileError::Kind part of the resource layout: inserting a kind shifts those after it.
TEST_F(ProgramResources, StringTableHoldsTheEnginesTextsUnderTheirNumbers) {
    for (int k = 0; k < FileError::kindCount; ++k) {
        const auto kind = static_cast<FileError::Kind>(k);
        SCOPED_TRACE("kind " + std::to_string(k));
        EXPECT_EQ(String(61856 + k), FileError::MessageTemplate(kind));
    }
    EXPECT_EQ(String(61875), FileError::MessageTemplate(FileError::endOfFile));
    struct Case {
        UINT id;
        const char* text;
    };
    // Texts with numbers of their own, outside the run derived from the error kinds. Their wording
    // is repeated here, so a change in the resource has to be made here too.
    const Case cases[] = {
        {101, "&About Vorlix..."},
        {61446, "an unnamed file"},
        {61475, "Out of memory."},
        {61703, "Failed to launch help."},
        {61704, "Internal application error."},
        {61705, "Command failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(String(c.id), c.text);
    }
}

// Reads a dialog template field by field, in file order.
class TemplateReader {
public:
    // Keeps a reference and not a copy, so the bytes must outlive the reader; the tests hold them
    // in a local variable for that reason.
    explicit TemplateReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    // The size is checked before either byte is read, so a cut-off template ends the test with an
    // exception instead of reading past the end. The low byte comes first: 34 12 gives 0x1234.
    std::uint16_t U16() {
        if (m_at + 2 > m_bytes.size()) throw std::runtime_error("template too short");
        const std::uint16_t value = static_cast<std::uint16_t>(m_bytes[m_at] | m_bytes[m_at + 1] << 8);
        m_at += 2;
        return value;
    }
    std::uint32_t U32() {
        // Read in a statement of its own, because the order in which the two operands of | are
        // evaluated is not fixed. With both calls in one expression the halves could be swapped.
        // The bytes 01 00 02 00 give 0x00020001.
        const std::uint32_t low = U16();
        return low | static_cast<std::uint32_t>(U16()) << 16;
    }
    // The cast restores the sign, so 0xFFFF becomes -1.
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    // A NUL-terminated UTF-16 text (ASCII here).
    std::string Text() {
        std::string text;
        // Consumes the terminator as well, which leaves the reader at the next field. Without a
        // terminator U16 throws at the end of the bytes.
        for (std::uint16_t c = U16(); c != 0; c = U16()) text += static_cast<char>(c);
        return text;
    }
    // Either 0xFFFF and an ordinal, written as "#n", or a text.
    std::string TextOrOrdinal() {
        // Only looks ahead, so an ordinary text keeps its first character for Text(). The units
        // 0xFFFF 0x0080 become "#128", while a lone 0 gives an empty string.
        if (Peek() == 0xFFFF) {
            U16();
            return "#" + std::to_string(U16());
        }
        return Text();
    }
    // Rounds up to a multiple of four, counted from the start of the template: 13 becomes 16, and
    // 16 stays 16.
    void AlignToDword() { m_at = (m_at + 3) & ~static_cast<std::size_t>(3); }
    // May move past the end; the next U16 then throws.
    void Skip(std::size_t count) { m_at += count; }

private:
    // Gives 0 at the end instead of throwing, so TextOrOrdinal goes on to Text(), whose first read
    // reports the short template.
    std::uint16_t Peek() const {
        return m_at + 2 <= m_bytes.size() ? static_cast<std::uint16_t>(m_bytes[m_at] | m_bytes[m_at + 1] << 8)
                                          : 0;
    }
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at = 0;
};

// Takes items from both template formats, whose fields differ in order and width, so one
// comparison serves both dialogs.
struct Control {
    int id;
    std::string windowClass;  // predefined classes by name, whichever way they are stored
    std::string caption;
    int x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
};

// The predefined classes are stored as atoms; other class names in letters,
// which the resource compiler writes in capitals (window class names are
// compared without regard to case).
std::string ClassName(const std::string& stored) {
    // The numbers are decimal because TextOrOrdinal writes them so: the button atom 0x0080 arrives
    // as "#128".
    if (stored == "#128") return "BUTTON";
    if (stored == "#129") return "EDIT";
    if (stored == "#130") return "STATIC";
    if (stored == "#131") return "LISTBOX";
    return stored;
}

// Changes only the letters a to z, so "msctls_updown32" becomes "MSCTLS_UPDOWN32" with its digits
// and underscore kept.
std::string Capitals(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void ExpectControls(const std::vector<Control>& actual, const std::vector<Control>& expected) {
    // Ends this function when the counts differ, as the loop would otherwise index past the
    // shorter list. The calling test carries on after it.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Control& a = actual[i];
        const Control& e = expected[i];
        SCOPED_TRACE("control #" + std::to_string(i + 1) + " \"" + e.caption + "\" id " +
                     std::to_string(e.id));
        EXPECT_EQ(a.id, e.id);
        // Only the expected name is put in capitals. The stored one must already be in capitals or
        // be one of the known atoms.
        EXPECT_EQ(ClassName(a.windowClass), Capitals(e.windowClass));
        EXPECT_EQ(a.caption, e.caption);
        EXPECT_EQ(a.x, e.x);
        EXPECT_EQ(a.y, e.y);
        EXPECT_EQ(a.cx, e.cx);
        EXPECT_EQ(a.cy, e.cy);
        // Prints both styles in hexadecimal as well, since individual flags are hard to recognise
        // in the decimal values of the standard message.
        EXPECT_EQ(a.style, e.style) << std::hex << "0x" << a.style << " against 0x" << e.style;
        EXPECT_EQ(a.exStyle, e.exStyle);
    }
}

constexpr DWORD child = WS_CHILD | WS_VISIBLE;

// Reads the template strictly from front to back. Each read moves the reader on, so a field that
// is not checked must still be consumed, or everything after it would be misread.
TEST_F(ProgramResources, MainDialogTemplateHoldsEveryControlInOrder) {
    const std::vector<std::uint8_t> bytes = Resource(RT_DIALOG, IDD_VORLIX_DIALOG);
    ASSERT_FALSE(bytes.empty());
    TemplateReader in(bytes);
    // DLGTEMPLATEEX
    EXPECT_EQ(in.U16(), 1);       // version
    EXPECT_EQ(in.U16(), 0xFFFF);  // the extended template's signature
    EXPECT_EQ(in.U32(), 0u);      // help id
    EXPECT_EQ(in.U32(), static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(in.U32(), static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                           DS_MODALFRAME | DS_SETFONT));
    // Not compared here. It drives the loop below, and ExpectControls then compares the number of
    // controls.
    const int count = in.U16();
    EXPECT_EQ(in.I16(), 0);
    EXPECT_EQ(in.I16(), 0);
    EXPECT_EQ(in.I16(), 328);
    EXPECT_EQ(in.I16(), 188);
    EXPECT_EQ(in.TextOrOrdinal(), "");  // no menu
    EXPECT_EQ(in.TextOrOrdinal(), "");  // no window class of its own
    EXPECT_EQ(in.Text(), "Vorlix - DF BM to JK MAT Converter");
    EXPECT_EQ(in.U16(), 8);  // points
    // Weight, italic flag and character set are skipped unchecked, but they lie between the point
    // size and the font name.
    in.U16();                // weight
    in.U16();                // italic and character set
    EXPECT_EQ(in.Text(), "MS Sans Serif");

    std::vector<Control> controls;
    for (int i = 0; i < count; ++i) {
        // Every item starts on a 4-byte boundary, while the texts before it can end on any even
        // offset. Aligning at the top of the loop also covers the gap between the font name and
        // the first control.
        in.AlignToDword();
        Control c;
        in.U32();  // help id
        // An extended item stores its extended style before its style; the classic format has them
        // the other way round.
        c.exStyle = in.U32();
        c.style = in.U32();
        c.x = in.I16();
        c.y = in.I16();
        c.cx = in.I16();
        c.cy = in.I16();
        // The id has 32 bits here, and the cast turns 0xFFFFFFFF into the -1 of the unnamed
        // labels.
        c.id = static_cast<std::int32_t>(in.U32());
        c.windowClass = in.TextOrOrdinal();
        c.caption = in.TextOrOrdinal();
        // A byte count precedes the item's creation data. The data is passed over, and a count of
        // zero skips nothing.
        in.Skip(in.U16());
        controls.push_back(c);
    }
    const DWORD label = child | SS_LEFT | WS_GROUP;
    const DWORD edit = child | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    // The order is part of the test, since it gives the tab order. The up-down control 1019 has
    // UDS_AUTOBUDDY, which takes the window before it as its buddy, so it must directly follow
    // edit 1018. The list box 1012 spells out WS_CHILD instead of using child because it has no
    // WS_VISIBLE and starts hidden.
    ExpectControls(controls, {
        {1000, "Button", "Convert", 221, 171, 50, 14, child | BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
        {-1, "Button", "Convert", 3, 3, 171, 136, child | BS_GROUPBOX, 0},
        {-1, "Static", "All Files in Directory:", 13, 15, 64, 8, label, 0},
        {1007, "Edit", "", 23, 26, 145, 14, edit, 0},
        {-1, "Static", "Using Dark Forces Palette:", 13, 45, 86, 8, label, 0},
        {1008, "Edit", "", 23, 56, 127, 14, edit, 0},
        {1009, "Button", "...", 153, 56, 16, 14, child | WS_TABSTOP, 0},
        {-1, "Static", "Converting to JK CMP:", 14, 74, 72, 8, label, 0},
        {1014, "Edit", "", 23, 85, 127, 14, edit, 0},
        {1010, "Button", "...", 153, 85, 16, 14, child | WS_TABSTOP, 0},
        {1015, "Button", "Calculate new color values based on JK CMP", 14, 104, 155, 10,
         child | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {-1, "Static", "MipMaps:", 14, 121, 32, 8, label, 0},
        {1018, "Edit", "", 50, 121, 120, 14, edit, 0},
        {1019, "msctls_updown32", "", 153, 105, 10, 14,
         child | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 0},
        {1003, "Static", "", 3, 143, 322, 9, label, 0},
        {1002, "msctls_progress32", "", 3, 153, 322, 14, child, 0},
        {-1, "Static",
         "- Make sure that all directory paths end with a backslash '\\'.  For example, C:\\DARK\\BMs\\",
         3, 169, 172, 16, label, 0},
        {1012, "ListBox", "", 103, 13, 51, 35,
         WS_CHILD | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 0},
        {1013, "Static", "", 179, 3, 146, 114, child | SS_GRAYRECT, WS_EX_CLIENTEDGE},
        {1, "Button", "Done", 275, 171, 50, 14, child | WS_TABSTOP, 0},
        {1020, "Edit", "", 227, 121, 98, 14, edit, 0},
        {-1, "Static", "Color Weight:", 179, 121, 44, 8, label, 0},
    });
}

TEST_F(ProgramResources, AboutBoxIsAClassicTemplate) {
    const std::vector<std::uint8_t> bytes = Resource(RT_DIALOG, IDD_ABOUTBOX);
    ASSERT_FALSE(bytes.empty());
    TemplateReader in(bytes);
    // DLGTEMPLATE: a classic template starts with its style, not a signature.
    EXPECT_EQ(in.U32(), static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                           DS_SETFONT));
    // The extended style, which comes second in this format.
    EXPECT_EQ(in.U32(), 0u);
    const int count = in.U16();
    EXPECT_EQ(in.I16(), 0);
    EXPECT_EQ(in.I16(), 0);
    EXPECT_EQ(in.I16(), 238);
    EXPECT_EQ(in.I16(), 66);
    EXPECT_EQ(in.TextOrOrdinal(), "");
    EXPECT_EQ(in.TextOrOrdinal(), "");
    EXPECT_EQ(in.Text(), "About Vorlix");
    EXPECT_EQ(in.U16(), 8);
    // A classic template has no weight, italic or character set, so the font name follows the
    // point size directly.
    EXPECT_EQ(in.Text(), "MS Sans Serif");

    std::vector<Control> controls;
    for (int i = 0; i < count; ++i) {
        in.AlignToDword();
        Control c;
        // The items carry no help id, and the style comes before the extended style.
        c.style = in.U32();
        c.exStyle = in.U32();
        c.x = in.I16();
        c.y = in.I16();
        c.cx = in.I16();
        c.cy = in.I16();
        // Read as signed, so that 0xFFFF gives -1 as in the main dialog and not 65535.
        c.id = in.I16();  // a classic template's ids are 16 bits
        c.windowClass = in.TextOrOrdinal();
        c.caption = in.TextOrOrdinal();
        in.Skip(in.U16());
        controls.push_back(c);
    }
    // Must hold before controls[2] and controls[4] are used below.
    ASSERT_EQ(controls.size(), 5u);
    // The credits are the program's own words; only their place is fixed.
    EXPECT_FALSE(controls[2].caption.empty());
    EXPECT_FALSE(controls[4].caption.empty());
    const DWORD label = child | SS_LEFT | WS_GROUP;
    // The two credit rows take their expected captions from the template itself, so for them only
    // class, id, place and styles are really compared. The icon's caption is an ordinal, which the
    // reader renders as "#128"; ClassName is not applied to captions, so it does not turn into
    // "BUTTON".
    ExpectControls(controls, {
        {-1, "Static", "#128", 11, 17, 20, 20, child | SS_ICON, 0},
        {-1, "Static", "Vorlix Version 1.3", 40, 10, 119, 8, label | SS_NOPREFIX, 0},
        {-1, "Static", controls[2].caption, 40, 25, 119, 8, label, 0},
        {1, "Button", "OK", 181, 7, 50, 14, child | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0},
        {-1, "Static", controls[4].caption, 40, 40, 147, 8, label, 0},
    });
}

TEST_F(ProgramResources, IconHasA32And16PixelImageIn16Colours) {
    const std::vector<std::uint8_t> group = Resource(RT_GROUP_ICON, IDR_MAINFRAME);
    // A 6-byte header and 14 bytes for each of the two images make 34 bytes. A different number of
    // images fails here, before anything is read.
    ASSERT_EQ(group.size(), 6u + 2 * 14u);
    TemplateReader in(group);
    EXPECT_EQ(in.U16(), 0);
    EXPECT_EQ(in.U16(), 1);  // icons
    ASSERT_EQ(in.U16(), 2);
    // The larger image must come first, because the entries are read in stored order.
    for (const int size : {32, 16}) {
        SCOPED_TRACE(size);
        // Width and height are one byte each, read here as a pair: 32 by 32 gives 0x2020, with the
        // width in the low byte.
        const std::uint16_t widthAndHeight = in.U16();
        EXPECT_EQ(widthAndHeight & 0xFF, size);
        EXPECT_EQ(widthAndHeight >> 8, size);
        // The colour count is only the low byte; the byte above it is masked off.
        EXPECT_EQ(in.U16() & 0xFF, 16);  // colours
        EXPECT_EQ(in.U16(), 1);          // planes
        EXPECT_EQ(in.U16(), 4);          // bits per pixel
        const std::uint32_t bytes = in.U32();
        // In a resource this is the number of the RT_ICON that holds the image, so it can be
        // passed to Resource below.
        const std::uint16_t image = in.U16();
        // Header, 16 colours, 4-bit rows and the 1-bit mask, rows padded to 4 bytes.
        const std::uint32_t rowBytes = ((size * 4 + 31) / 32) * 4, maskBytes = ((size + 31) / 32) * 4;
        // For 32 pixels the rows take 16 and 4 bytes, so the size is 40 + 64 + 20 * 32 = 744. For
        // 16 pixels they take 8 and 4, which gives 40 + 64 + 12 * 16 = 296.
        EXPECT_EQ(bytes, 40 + 16 * 4 + (rowBytes + maskBytes) * size);
        // The group entry's size must agree with the image actually stored; a missing image would
        // give 0.
        EXPECT_EQ(Resource(RT_ICON, image).size(), bytes);
    }
}

TEST_F(ProgramResources, VersionResourceNamesTheProgram) {
    DWORD ignored = 0;
    // These functions take the file's path and not the loaded module, so the fixture's path is
    // used directly.
    const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(::GetFileVersionInfoA(path.c_str(), 0, size, info.data()));

    // VerQueryValueA returns pointers into info instead of copies, so info must stay alive and
    // unchanged while they are used.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // Each half holds two 16-bit numbers, the more significant one in the high word: 0x00010003 is
    // 1, 3 and 0x00050001 is 5, 1. Together they are the "1, 3, 5, 1" of the strings below, so the
    // two places must change together.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010003u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00050001u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010003u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00050001u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    struct Entry {
        const char* name;
        const char* value;
    };
    const Entry entries[] = {
        {"FileVersion", "1, 3, 5, 1"},
        {"ProductVersion", "1, 3, 5, 1"},
        {"FileDescription", "Vorlix - BM to MAT Converter"},
        {"InternalName", "Vorlix"},
        {"ProductName", "Vorlix"},
        {"OriginalFilename", "Vorlix.exe"},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        char* value = nullptr;
        // The block name joins language and code page in hexadecimal. Strings stored under another
        // pair would not be found, and the assertion below would end the test.
        const std::string key = std::string("\\StringFileInfo\\040904b0\\") + e.name;
        ASSERT_TRUE(::VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_STREQ(value, e.value);
    }
    // The maker's strings only have to exist and not be empty; their wording is left open.
    for (const char* maker : {"CompanyName", "LegalCopyright"}) {
        SCOPED_TRACE(maker);
        char* value = nullptr;
        const std::string key = std::string("\\StringFileInfo\\040904b0\\") + maker;
        ASSERT_TRUE(::VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_GT(std::strlen(value), 0u);
    }
}

}  // namespace
