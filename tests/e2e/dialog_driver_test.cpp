// Vorlix.exe from the outside, as a user works it under Wine: each case copies
// the program into a folder of its own, starts it, finds its dialog by title
// and drives the controls by their ids. Inputs are BM, PAL and CMP files
// written here byte by byte; the MAT files the dialog writes are compared with
// those of the engine run in this process on a copy of the same inputs, and
// the preview is read back from the screen and compared pixel by pixel with
// the colours worked out here from the palette bytes.
#include "core/conversion_run.h"
#include "tests/e2e/dialog_session.h"
#include "tests/process_runner.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string dialogTitle = "Vorlix - DF BM to JK MAT Converter";

// Control ids of the main dialog.
enum : int {
    idConvert = 1000,
    idProgress = 1002,
    idStatus = 1003,
    idDirectory = 1007,
    idPalette = 1008,
    idColormap = 1014,
    idConvertColours = 1015,
    idMipmaps = 1018,
    idMipmapSpin = 1019,
    idWeight = 1020,
    idPreview = 1013,
    idDone = IDOK,
};

// The static control that holds a message box's text, and the one with its icon.
constexpr int messageBoxTextId = 0xFFFF;
constexpr int messageBoxIconId = 0x440;

// --- Input files ---------------------------------------------------------

// Dark Forces palette, six bits a component: entry i is red 4 (i mod 16) + 3,
// green 4 (i div 16) + 3, blue 63 - 2 ((i mod 16) + (i div 16)), so all 256
// differ; entry 0 is (64, 1, 62), whose red lies beyond six bits and wraps to 3.
std::vector<std::uint8_t> PaletteComponents() {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 256; ++i) {
        rgb.push_back(static_cast<std::uint8_t>(4 * (i % 16) + 3));
        rgb.push_back(static_cast<std::uint8_t>(4 * (i / 16) + 3));
        rgb.push_back(static_cast<std::uint8_t>(63 - 2 * (i % 16 + i / 16)));
    }
    rgb[0] = 64;
    rgb[1] = 1;
    rgb[2] = 62;
    return rgb;
}

Bytes DarkForcesPalette() {
    ByteBuilder pal;
    for (const std::uint8_t component : PaletteComponents()) pal.U8(component);
    return pal.Build();
}

// The screen colour (COLORREF) of a palette index: each six-bit component to
// eight bits, rounded, (255 v + 31) / 63, low eight bits kept.
std::uint32_t DarkForcesColour(std::uint8_t index) {
    const std::vector<std::uint8_t> rgb = PaletteComponents();
    const auto eight = [](std::uint32_t v) { return ((255 * v + 31) / 63) & 0xFF; };
    return eight(rgb[3 * index]) | eight(rgb[3 * index + 1]) << 8 | eight(rgb[3 * index + 2]) << 16;
}

// Jedi Knight colormap without transparency table: signature, version 30,
// flag 0, 52 reserved bytes, a palette of scattered 8-bit colours, 64 light
// tables of zeros. 17216 bytes.
Bytes JediKnightColormap() {
    ByteBuilder cmp;
    cmp.Text("CMP\x1e").I32(30).I32(0).Repeat(52, 0);
    for (int j = 0; j < 256; ++j)
        cmp.U8(static_cast<std::uint8_t>(j * 37 + 11))
            .U8(static_cast<std::uint8_t>(j * 91 + 7))
            .U8(static_cast<std::uint8_t>(j * 53 + 3));
    cmp.Repeat(64 * 256, 0);
    return cmp.Build();
}

using PixelRule = std::function<std::uint8_t(int x, int y)>;

// A single BM file: 32-byte header, then width x height indices stored column
// by column from the left, each column from its bottom row up.
Bytes SingleBm(std::int16_t width, std::int16_t height, const PixelRule& pixel) {
    ByteBuilder bm;
    bm.Text("BM \x1e").I16(width).I16(height).I16(0).I16(0);
    bm.U8(0x36).U8(0).U16(0).I32(width * height).Repeat(12, 0);
    for (int x = 0; x < width; ++x)
        for (int r = 0; r < height; ++r) bm.U8(pixel(x, height - 1 - r));
    return bm.Build();
}

// Every index once, as 4 x 4 blocks: index x/4 + 16 (y/4).
std::uint8_t WallPixel(int x, int y) { return static_cast<std::uint8_t>(x / 4 + 16 * (y / 4)); }
// Diagonal bands wider than the preview's clip.
std::uint8_t TargetPixel(int x, int y) { return static_cast<std::uint8_t>(x + 3 * y); }

struct Texture {
    std::string name;
    std::int16_t width;
    std::int16_t height;
    PixelRule pixel;
};

// Listed (case-insensitively sorted) as Target.bm, WALL.BM: the wall is drawn last.
const std::vector<Texture> textures = {
    {"WALL.BM", 64, 64, WallPixel},
    {"Target.bm", 256, 256, TargetPixel},
};

void WriteTextures(const TempDirectory& folder) {
    for (const Texture& t : textures) WriteFileBytes(folder / t.name, SingleBm(t.width, t.height, t.pixel));
}

std::string MatName(const std::string& bmName) { return bmName.substr(0, bmName.size() - 2) + "mat"; }

// The MAT files of the engine itself for the same inputs and settings, as the
// reference for what the dialog must have handed to its run.
std::vector<Bytes> EngineMats(const TempDirectory& inputs, bool convertColours, int mipmaps, double weight) {
    const TempDirectory copy;
    WriteTextures(copy);
    ConversionSettings settings;
    settings.directory = copy.Path();
    settings.palettePath = inputs / "palette.pal";
    settings.colormapPath = inputs / "colormap.cmp";
    settings.convertColours = convertColours;
    settings.mipmapCount = mipmaps;
    settings.colourWeight = weight;
    {
        const CurrentDirectoryGuard keep;
        RecordingObserver ignored;
        RunConversion(settings, ignored);
    }
    std::vector<Bytes> mats;
    for (const Texture& t : textures) mats.push_back(ReadFileBytes(copy / MatName(t.name)));
    return mats;
}

// --- The program ------------------------------------------------------------

std::string DialogProgramInBuild() { return ProgramPathFromBuild(VORLIX_DIALOG_PATH); }

// A copy of Vorlix.exe alone in a fresh folder, so that the defaults, which
// come from the program's own folder, are known to the test.
class VorlixTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = home / "Vorlix.exe";
        ASSERT_TRUE(::CopyFileA(DialogProgramInBuild().c_str(), program.c_str(), FALSE))
            << "cannot copy " << DialogProgramInBuild() << " to " << program;
        WriteFileBytes(inputs / "palette.pal", DarkForcesPalette());
        WriteFileBytes(inputs / "colormap.cmp", JediKnightColormap());
    }

    void Start() {
        session.reset(new DialogSession(program, dialogTitle));
        ASSERT_TRUE(session->Started());
    }

    // Types the three paths as a user would before pressing Convert.
    void TypePaths(const std::string& directory, const std::string& palette) {
        session->Type(idDirectory, directory);
        session->Type(idPalette, palette);
        session->Type(idColormap, inputs / "colormap.cmp");
    }

    int ProgressPosition() const { return static_cast<int>(session->SendToItem(idProgress, PBM_GETPOS)); }
    int ProgressHigh() const { return static_cast<int>(session->SendToItem(idProgress, PBM_GETRANGE, FALSE)); }

    void ExpectMats(const TempDirectory& folder, const std::vector<Bytes>& expected) {
        for (std::size_t i = 0; i < textures.size(); ++i) {
            SCOPED_TRACE(textures[i].name);
            const Bytes written = ReadFileBytes(folder / MatName(textures[i].name));
            ASSERT_FALSE(expected[i].empty());
            EXPECT_EQ(written.size(), expected[i].size());
            EXPECT_TRUE(written == expected[i]) << "the MAT file differs from the engine's";
        }
    }

    // Waits for the box the run's error opens, checks that it is the program's
    // owner-modal stop box with text, and closes it with key.
    void ExpectErrorBox(const std::string& text, UINT closingKey);

    TempDirectory home;    // holds the program
    TempDirectory inputs;  // palette and colormap
    std::string program;
    std::unique_ptr<DialogSession> session;
};

TEST_F(VorlixTest, OpensWithTheDefaultsOfItsFolderAndTheFocusOnConvert) {
    Start();
    EXPECT_EQ(CaptionOf(session->Dialog()), dialogTitle);
    EXPECT_EQ(session->ItemText(idDirectory), home.Path());
    EXPECT_EQ(session->ItemText(idPalette), home.Path() + "Standard.pal");
    EXPECT_EQ(session->ItemText(idColormap), home.Path() + "Uicolorm.cmp");
    EXPECT_EQ(session->SendToItem(idConvertColours, BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(session->ItemText(idMipmaps), "1");
    EXPECT_EQ(session->ItemText(idWeight), "2.500");
    EXPECT_EQ(session->ItemText(idStatus), "");
    EXPECT_EQ(ProgressPosition(), 0);
    EXPECT_EQ(session->Focus(), session->Item(idConvert));

    // The up-down control steps the count from 1 to 24 and writes it into the
    // mipmap edit: upper limit in the low word, lower in the high word.
    EXPECT_EQ(session->SendToItem(idMipmapSpin, UDM_GETRANGE), MAKELONG(24, 1));
    EXPECT_EQ(reinterpret_cast<HWND>(session->SendToItem(idMipmapSpin, UDM_GETBUDDY)),
              session->Item(idMipmaps));

    // A dialog with a taskbar button, a system menu and no minimise or maximise box.
    const LONG style = ::GetWindowLongA(session->Dialog(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(::GetWindowLongA(session->Dialog(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    const HWND preview = session->Item(idPreview);
    EXPECT_EQ(ClassOf(preview), "Static");
    EXPECT_EQ(::GetWindowLongA(preview, GWL_STYLE) & SS_TYPEMASK, SS_GRAYRECT);
    EXPECT_TRUE(::GetWindowLongA(preview, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(::IsWindowVisible(session->Item(1012))) << "the list box stays hidden";
}

struct TemplateControl {
    int id;               // low 16 bits; 0xFFFF for a control without an id
    const char* cls;
    const char* caption;  // null for edits, whose text is their contents
};

// Every control of the main dialog in template order, which is also the order
// of the dialog's child windows.
const TemplateControl mainDialogControls[] = {
    {idConvert, "Button", "Convert"},
    {0xFFFF, "Button", "Convert"},
    {0xFFFF, "Static", "All Files in Directory:"},
    {idDirectory, "Edit", nullptr},
    {0xFFFF, "Static", "Using Dark Forces Palette:"},
    {idPalette, "Edit", nullptr},
    {1009, "Button", "..."},
    {0xFFFF, "Static", "Converting to JK CMP:"},
    {idColormap, "Edit", nullptr},
    {1010, "Button", "..."},
    {idConvertColours, "Button", "Calculate new color values based on JK CMP"},
    {0xFFFF, "Static", "MipMaps:"},
    {idMipmaps, "Edit", nullptr},
    {idMipmapSpin, "msctls_updown32", ""},
    {idStatus, "Static", ""},
    {idProgress, "msctls_progress32", ""},
    {0xFFFF, "Static", "- Make sure that all directory paths end with a backslash '\\'.  For example, C:\\DARK\\BMs\\"},
    {1012, "ListBox", ""},
    {idPreview, "Static", ""},
    {idDone, "Button", "Done"},
    {idWeight, "Edit", nullptr},
    {0xFFFF, "Static", "Color Weight:"},
};

TEST_F(VorlixTest, ShowsEveryControlInTemplateOrderAndTabsThroughThem) {
    Start();
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(session->Dialog(), GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    ASSERT_EQ(children.size(), std::size(mainDialogControls));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TemplateControl& c = mainDialogControls[i];
        SCOPED_TRACE("control " + std::to_string(i + 1) + ", id " + std::to_string(c.id));
        EXPECT_EQ(::GetDlgCtrlID(children[i]) & 0xFFFF, c.id);
        EXPECT_EQ(ClassOf(children[i]), c.cls);
        if (c.caption != nullptr) {
            EXPECT_EQ(CaptionOf(children[i]), c.caption);
        }
    }

    // Tab from Convert visits the tab stops in template order and comes back.
    const std::vector<int> tabOrder = {idDirectory, idPalette, 1009, idColormap, 1010,
                                       idConvertColours, idMipmaps, idDone, idWeight, idConvert};
    for (const int id : tabOrder) {
        const HWND before = session->Focus();
        session->PressKey(VK_TAB);
        ASSERT_TRUE(AwaitCondition("Tab to move the focus on from control " + std::to_string(::GetDlgCtrlID(before)),
                                   [&] { return session->Focus() != before; }));
        EXPECT_EQ(::GetDlgCtrlID(session->Focus()), id);
    }
}

TEST_F(VorlixTest, ConvertsTheTypedDirectoryWithStatusProgressAndPreview) {
    const TempDirectory work;
    WriteTextures(work);
    Start();
    const HWND preview = session->Item(idPreview);
    ScreenImage before;
    ASSERT_TRUE(AwaitCondition("the preview area to show its plain fill", [&] {
        before = CaptureClientArea(preview);
        for (const std::uint32_t pixel : before.pixels)
            if (pixel != before.pixels.front()) return false;
        // A gray rectangle is filled with the system's 3-D shadow gray.
        return before.width > 0 && before.pixels.front() == ::GetSysColor(COLOR_3DSHADOW);
    }));

    TypePaths(work.Path(), inputs / "palette.pal");
    session->Click(idConvert);
    ASSERT_TRUE(session->AwaitStatus("Done."));

    ExpectMats(work, EngineMats(inputs, true, 1, 2.5));
    EXPECT_EQ(ProgressPosition(), 0) << "the bar returns to 0 when the run completes";
    EXPECT_EQ(ProgressHigh(), 2) << "one step per file";

    // The preview shows each image in Dark Forces colours from the area's
    // top-left corner, clipped to 215 x 181 pixels, the last file on top;
    // what no image covers keeps what it showed before.
    ScreenImage expected = before;
    for (const std::string name : {"Target.bm", "WALL.BM"}) {
        for (const Texture& t : textures) {
            if (t.name != name) continue;
            for (int y = 0; y < t.height && y < 181 && y < expected.height; ++y)
                for (int x = 0; x < t.width && x < 215 && x < expected.width; ++x)
                    expected.pixels[static_cast<std::size_t>(y) * expected.width + x] =
                        DarkForcesColour(t.pixel(x, y));
        }
    }
    ScreenImage shown;
    AwaitCondition("the preview to show the converted images", [&] {
        shown = CaptureClientArea(preview);
        return shown == expected;
    });
    ASSERT_EQ(shown.width, expected.width);
    ASSERT_EQ(shown.height, expected.height);
    int wrong = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (shown.At(x, y) != expected.At(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "preview pixel (" << x << ", " << y << ") is 0x" << std::hex
                              << shown.At(x, y) << ", expected 0x" << expected.At(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(shown.At(0, 0), 0xFB0403u) << "entry 0 (64, 1, 62): red wraps to 3";

    // scripts/screenshot-dialog asks for a picture of the dialog at this point
    // (a path of the build machine or of Windows).
    if (const char* screenshot = std::getenv("VORLIX_DIALOG_SCREENSHOT")) {
        RECT frame{};
        ::GetWindowRect(session->Dialog(), &frame);
        SaveBmp(CaptureScreen(frame), ProgramPathFromBuild(screenshot));
    }
}

struct EditedSettings {
    const char* label;
    bool checked;           // check box 1015 when Convert is pressed
    const char* mipmapText;
    const char* weightText;
    int mipmaps;            // what atoi and atof make of the texts
    double weight;
    bool byEnter = false;   // Tab to the directory edit and press Enter instead of Convert
};

class SettingsReachTheRun : public VorlixTest,
                            public ::testing::WithParamInterface<EditedSettings> {};

TEST_P(SettingsReachTheRun, AsTypedIntoTheEdits) {
    const EditedSettings& c = GetParam();
    // The case must change the files, or it could not show the edit being ignored.
    ASSERT_NE(EngineMats(inputs, c.checked, c.mipmaps, c.weight), EngineMats(inputs, true, 1, 2.5));

    const TempDirectory work;
    WriteTextures(work);
    Start();
    TypePaths(work.Path(), inputs / "palette.pal");
    session->Type(idMipmaps, c.mipmapText);
    session->Type(idWeight, c.weightText);
    if (!c.checked) session->Click(idConvertColours);
    ASSERT_TRUE(AwaitCondition("the check box to follow the click", [&] {
        return session->SendToItem(idConvertColours, BM_GETCHECK) == (c.checked ? BST_CHECKED : BST_UNCHECKED);
    }));
    if (c.byEnter) {
        // The first tab stop after Convert is the directory edit; Enter there
        // presses the default button, Convert.
        ASSERT_EQ(session->Focus(), session->Item(idConvert));
        session->PressKey(VK_TAB);
        ASSERT_TRUE(AwaitCondition("the focus to move to the directory edit",
                                   [&] { return session->Focus() == session->Item(idDirectory); }));
        session->PressKey(VK_RETURN);
    } else {
        session->Click(idConvert);
    }
    ASSERT_TRUE(session->AwaitStatus("Done."));
    ExpectMats(work, EngineMats(inputs, c.checked, c.mipmaps, c.weight));
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, SettingsReachTheRun,
    ::testing::Values(EditedSettings{"WeightZero", true, "1", "0", 1, 0.0},
                      EditedSettings{"ColoursKept", false, "1", "2.500", 1, 2.5},
                      EditedSettings{"TextsThroughAtoiAndAtof", true, "4 levels", "1,5", 4, 1.0},
                      EditedSettings{"EnterInAnEdit", true, "2", "2.500", 2, 2.5, true}),
    [](const ::testing::TestParamInfo<EditedSettings>& p) { return std::string(p.param.label); });

void VorlixTest::ExpectErrorBox(const std::string& text, UINT closingKey) {
    const HWND box = session->AwaitOwnedWindow("Vorlix");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ClassOf(box), "#32770");
    EXPECT_EQ(CaptionOf(::GetDlgItem(box, messageBoxTextId)), text);
    EXPECT_EQ(::GetWindow(box, GW_OWNER), session->Dialog()) << "the box belongs to the dialog";
    EXPECT_FALSE(::IsWindowEnabled(session->Dialog())) << "the dialog takes no input meanwhile";
    EXPECT_FALSE(::GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) << "owner-modal, not system-modal";

    // The icon: the box's icon control must show exactly what the system's
    // stop icon looks like drawn over the control's own background.
    const HWND icon = ::GetDlgItem(box, messageBoxIconId);
    ASSERT_NE(icon, nullptr) << "the box shows no icon";
    EXPECT_EQ(::GetWindowLongA(icon, GWL_STYLE) & SS_TYPEMASK, SS_ICON);
    ScreenImage shown;
    const auto drawn = [&](LPCSTR which) {
        // The corner of the control is background: icons leave their corners clear.
        return DrawSystemIcon(which, shown.width, shown.height, shown.At(0, 0));
    };
    EXPECT_TRUE(AwaitCondition("the box's icon to be the stop icon", [&] {
        shown = CaptureClientArea(icon);
        return shown.width > 0 && shown == drawn(IDI_HAND);
    }));
    EXPECT_FALSE(shown == drawn(IDI_EXCLAMATION)) << "the comparison tells the icons apart";

    session->PressKey(closingKey);
    ASSERT_TRUE(session->AwaitClosed(box, "the message box"));
    EXPECT_TRUE(AwaitCondition("the dialog to take input again",
                               [&] { return ::IsWindowEnabled(session->Dialog()) != FALSE; }));
}

TEST_F(VorlixTest, MissingPaletteIsReportedAndTheNextRunStartsAfresh) {
    const TempDirectory work;
    WriteTextures(work);
    Start();
    const std::string missing = inputs / "Missing.pal";
    TypePaths(work.Path(), missing);
    session->Click(idConvert);
    ExpectErrorBox(missing + " was not found.", VK_RETURN);
    EXPECT_EQ(session->ItemText(idStatus), "Creating view palette...") << "the step that failed";
    EXPECT_FALSE(FileExists(work / "WALL.mat"));
    EXPECT_TRUE(session->Running());

    session->Type(idPalette, inputs / "palette.pal");
    session->Click(idConvert);
    ASSERT_TRUE(session->AwaitStatus("Done."));
    ExpectMats(work, EngineMats(inputs, true, 1, 2.5));
}

TEST_F(VorlixTest, ErrorAtTheSecondFileLeavesTheFirstConvertedAndTheBarAtOne) {
    const TempDirectory work;
    WriteTextures(work);  // Target.bm is listed first, WALL.BM second
    // A header that promises 4 x 4 pixels, and none of them.
    ByteBuilder truncated;
    truncated.Text("BM \x1e").I16(4).I16(4).I16(0).I16(0).U8(0x36).U8(0).U16(0).I32(16).Repeat(12, 0);
    WriteFileBytes(work / "WALL.BM", truncated.Build());
    Start();
    TypePaths(work.Path(), inputs / "palette.pal");
    session->Click(idConvert);
    ExpectErrorBox("An attempt was made to access an unnamed file past its end.", VK_ESCAPE);
    EXPECT_EQ(session->ItemText(idStatus), "Loading " + work.Path() + "WALL.BM...");
    EXPECT_EQ(ProgressPosition(), 1) << "one file completed; the bar is not reset after an error";
    EXPECT_EQ(ProgressHigh(), 2);
    EXPECT_EQ(ReadFileBytes(work / "Target.mat"), EngineMats(inputs, true, 1, 2.5)[1]);
    EXPECT_FALSE(FileExists(work / "WALL.mat"));
}

TEST_F(VorlixTest, F1ReportsThatNoHelpCanBeLaunched) {
    Start();
    session->PressKey(VK_F1);
    const HWND box = session->AwaitOwnedWindow("Vorlix");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(CaptionOf(::GetDlgItem(box, messageBoxTextId)), "Failed to launch help.");
    EXPECT_EQ(::GetWindow(box, GW_OWNER), session->Dialog());
    session->PressKey(VK_RETURN);
    ASSERT_TRUE(session->AwaitClosed(box, "the help message box"));
    EXPECT_TRUE(AwaitCondition("the dialog to take input again",
                               [&] { return ::IsWindowEnabled(session->Dialog()) != FALSE; }));
    EXPECT_TRUE(session->Running());
}

// The file name box of an Explorer-style open dialog (a combo box whose edit
// takes the typed name) and its file type box.
constexpr int fileNameBoxId = 0x47C;
constexpr int fileTypeBoxId = 0x470;

TEST_F(VorlixTest, FileChoosersFillTheirEditOrLeaveItAsItWas) {
    Start();
    const std::string palette = inputs / "palette.pal";
    const std::string formerColormap = session->ItemText(idColormap);

    session->Click(1009);
    HWND chooser = session->AwaitOwnedWindow("Choose Palette File");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(::GetWindow(chooser, GW_OWNER), session->Dialog());
    EXPECT_EQ(session->Text(::GetDlgItem(chooser, fileTypeBoxId)), "Dark Forces Palette (*.pal)");
    session->Send(::GetDlgItem(chooser, fileNameBoxId), WM_SETTEXT, 0,
                  reinterpret_cast<LPARAM>(palette.c_str()));
    ::PostMessageA(::GetDlgItem(chooser, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(session->AwaitClosed(chooser, "the palette chooser"));
    EXPECT_EQ(session->ItemText(idPalette), palette) << "the chosen file's full path";

    session->Click(1010);
    chooser = session->AwaitOwnedWindow("Choose Colormap File");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(session->Text(::GetDlgItem(chooser, fileTypeBoxId)), "Jedi Knight CMP (*.cmp)");
    ::PostMessageA(::GetDlgItem(chooser, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(session->AwaitClosed(chooser, "the colormap chooser"));
    EXPECT_EQ(session->ItemText(idColormap), formerColormap) << "cancelled: nothing changes";

    // The chosen palette is the one the next run reads.
    const TempDirectory work;
    WriteTextures(work);
    session->Type(idDirectory, work.Path());
    session->Type(idColormap, inputs / "colormap.cmp");
    session->Click(idConvert);
    ASSERT_TRUE(session->AwaitStatus("Done."));
    ExpectMats(work, EngineMats(inputs, true, 1, 2.5));
}

// The top-level window of the program whose class is cls, or null.
HWND FindProgramWindowOfClass(const DialogSession& session, const char* cls) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(session.Dialog(), &processId);
    struct Search {
        DWORD processId;
        const char* cls;
        HWND found;
    } search{processId, cls, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s.processId && ::IsWindowVisible(window) && ClassOf(window) == s.cls) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The About box: over the main dialog, which is disabled meanwhile; Escape
// closes the box alone.
void ExpectAboutBoxClosedBy(DialogSession& session, UINT key) {
    const HWND about = session.AwaitOwnedWindow("About Vorlix");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(::GetWindow(about, GW_OWNER), session.Dialog());
    EXPECT_FALSE(::IsWindowEnabled(session.Dialog()));
    EXPECT_EQ(session.Focus(), ::GetDlgItem(about, IDOK)) << "OK is the only tab stop";
    EXPECT_EQ(CaptionOf(::GetDlgItem(about, IDOK)), "OK");
    bool versionShown = false;
    bool iconShown = false;
    for (HWND child = ::GetWindow(about, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        versionShown = versionShown || CaptionOf(child) == "Vorlix Version 1.3";
        iconShown = iconShown || (ClassOf(child) == "Static" &&
                                  (::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON);
    }
    EXPECT_TRUE(versionShown) << "no static text \"Vorlix Version 1.3\"";
    EXPECT_TRUE(iconShown) << "no icon control";

    session.PressKey(key);
    ASSERT_TRUE(session.AwaitClosed(about, "the About box"));
    EXPECT_TRUE(AwaitCondition("the main dialog to take input again",
                               [&] { return ::IsWindowEnabled(session.Dialog()) != FALSE; }));
    EXPECT_TRUE(session.Running()) << "closing the About box ends only the box";
    EXPECT_TRUE(::IsWindowVisible(session.Dialog()));
}

// The rows of a menu's image that show the selection's highlight colour.
std::vector<int> HighlightedRows(const ScreenImage& menu) {
    const std::uint32_t highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    std::vector<int> rows;
    for (int y = 0; y < menu.height; ++y) {
        int count = 0;
        for (int x = 0; x < menu.width; ++x) count += menu.At(x, y) == highlight;
        if (count > menu.width / 2) rows.push_back(y);
    }
    return rows;
}

TEST_F(VorlixTest, SystemMenuEndsWithTheAboutEntry) {
    Start();
    // Alt+Space opens the system menu with its first entry selected.
    ::PostMessageA(session->Dialog(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
    HWND menu = nullptr;
    std::vector<int> selected;
    ASSERT_TRUE(AwaitCondition("the system menu to open with its first entry selected", [&] {
        menu = FindProgramWindowOfClass(*session, "#32768");
        if (menu == nullptr) return false;
        const ScreenImage image = CaptureClientArea(menu);
        selected = HighlightedRows(image);
        return !selected.empty() && selected.front() < 8;
    }));
    // Up from the first entry wraps round to the last one that is not a
    // separator: it must be the entry at the very bottom, and choosing it with
    // Enter must open the About box.
    session->PressKey(VK_UP);
    int menuHeight = 0;
    ASSERT_TRUE(AwaitCondition("the selection to move to the bottom of the menu", [&] {
        const ScreenImage image = CaptureClientArea(menu);
        menuHeight = image.height;
        selected = HighlightedRows(image);
        return !selected.empty() && selected.front() > image.height / 2;
    }));
    EXPECT_GE(selected.back(), menuHeight - 6) << "the last entry is the selected one";
    // Right above it a separator: an etched line, whose upper half is the
    // 3-D shadow gray, across the menu.
    const ScreenImage image = CaptureClientArea(menu);
    const std::uint32_t shadow = ::GetSysColor(COLOR_3DSHADOW);
    bool separator = false;
    for (int y = std::max(0, selected.front() - 8); y < selected.front(); ++y) {
        int count = 0;
        for (int x = 0; x < image.width; ++x) count += image.At(x, y) == shadow;
        separator = separator || count > image.width / 2;
    }
    EXPECT_TRUE(separator) << "no separator line right above the last entry";
    session->PressKey(VK_RETURN);
    ExpectAboutBoxClosedBy(*session, VK_ESCAPE);
}

TEST_F(VorlixTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
    Start();
    for (const WPARAM command : {WPARAM{16}, WPARAM{31}}) {
        SCOPED_TRACE("system command " + std::to_string(command));
        ::PostMessageA(session->Dialog(), WM_SYSCOMMAND, command, 0);
        ExpectAboutBoxClosedBy(*session, VK_ESCAPE);
    }
}

struct Ending {
    const char* label;
    std::function<void(DialogSession&)> act;
};

class EndingTheDialog : public VorlixTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTheDialog, EndsTheProgram) {
    Start();
    GetParam().act(*session);
    EXPECT_TRUE(session->AwaitExit());
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, EndingTheDialog,
    ::testing::Values(Ending{"Escape", [](DialogSession& s) { s.PressKey(VK_ESCAPE); }},
                      Ending{"Done", [](DialogSession& s) { s.Click(idDone); }},
                      Ending{"CloseFromTheSystemMenu",
                             [](DialogSession& s) { ::PostMessageA(s.Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const ::testing::TestParamInfo<Ending>& p) { return std::string(p.param.label); });

}  // namespace
