// The Windows listing against the system's own: ListBmFiles must give exactly
// what LB_DIR (DDL_EXCLUSIVE | DDL_ARCHIVE, the directory's "*.bm") puts into a sorted list box
// made the way the dialog makes its hidden one, read from the first item to the
// last. The attribute cases are read back from the file system first, since
// Wine keeps some attributes differently from Windows.
#include "io/directory.h"
#include "tests/test_support.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The styles of the dialog's hidden list box; no LBS_HASSTRINGS, which a list
// box that draws itself implies.
constexpr DWORD dialogListBoxStyle =
    LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

constexpr DWORD listedAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

class Window {
public:
    explicit Window(HWND window = nullptr) : m_window(window) {}
    ~Window() {
        if (m_window != nullptr) ::DestroyWindow(m_window);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Get() const { return m_window; }

private:
    HWND m_window;
};

void Note(const std::string& text) {
    std::cout << "[   NOTE   ] " << text << std::endl;
    ::testing::Test::RecordProperty("note", text);
}

// A list box like the dialog's: a child of a hidden top-level window. Wine
// without a display makes message-only windows alone; the list box is then
// one of those, with the same styles.
struct DialogListBox {
    DialogListBox() {
        const HINSTANCE instance = ::GetModuleHandleA(nullptr);
        owner = std::make_unique<Window>(::CreateWindowExA(
            0, "STATIC", "", WS_POPUP | WS_CAPTION, 0, 0, 300, 200, nullptr, nullptr, instance, nullptr));
        if (owner->Get() != nullptr) {
            listBox = std::make_unique<Window>(
                ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | dialogListBoxStyle, 10, 10, 200, 150,
                                  owner->Get(), reinterpret_cast<HMENU>(1000), instance, nullptr));
        }
        if (listBox == nullptr || listBox->Get() == nullptr) {
            Note("no top-level window could be made (no display); the list box is message-only");
            listBox = std::make_unique<Window>(::CreateWindowExA(0, "LISTBOX", "", dialogListBoxStyle,
                                                                 10, 10, 200, 150, HWND_MESSAGE,
                                                                 nullptr, instance, nullptr));
        }
    }

    std::unique_ptr<Window> owner;
    std::unique_ptr<Window> listBox;
};

// What LB_DIR puts into that list box for the BM files of directory (a path
// with its separator).
std::vector<std::string> ListThroughDialogListBox(const std::string& directory) {
    const DialogListBox dialog;
    const HWND box = dialog.listBox->Get();
    EXPECT_NE(box, nullptr) << "no list box: error " << ::GetLastError();
    std::vector<std::string> names;
    if (box == nullptr) return names;
    EXPECT_FALSE(::IsWindowVisible(box));
    ::SendMessageA(box, LB_RESETCONTENT, 0, 0);
    std::string pattern = directory + "*.bm";
    ::SendMessageA(box, LB_DIR, DDL_EXCLUSIVE | DDL_ARCHIVE, reinterpret_cast<LPARAM>(&pattern[0]));
    const LRESULT count = ::SendMessageA(box, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = ::SendMessageA(box, LB_GETTEXTLEN, i, 0);
        std::string name(static_cast<std::size_t>(length) + 1, '\0');
        ::SendMessageA(box, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&name[0]));
        name.resize(static_cast<std::size_t>(length));
        names.push_back(name);
    }
    return names;
}

class ListingTest : public ::testing::Test {
protected:
    // Both listings of the fixture directory.
    void ListBoth(std::vector<std::string>& engine, std::vector<std::string>& system) {
        engine = ListBmFiles(directory.Path());
        system = ListThroughDialogListBox(directory.Path());
    }

    void AddFile(const std::string& name) { WriteFileBytes(directory / name, {0x42, 0x4D}); }

    // Gives the file attributes and returns what the file system then reports.
    DWORD FileWithAttributes(const std::string& name, DWORD attributes) {
        AddFile(name);
        EXPECT_TRUE(::SetFileAttributesA((directory / name).c_str(), attributes)) << name;
        return ::GetFileAttributesA((directory / name).c_str());
    }

    TempDirectory directory;
};

TEST_F(ListingTest, AgreesWithTheListBoxOnCaseAttributesAndDirectories) {
    for (const char* name : {"b.bm", "A.BM", "c.Bm", "Zeta.bm", "alpha.bM"}) AddFile(name);
    MakeDirectory(directory / "x.bm");
    // Names that "*.bm" must not match.
    for (const char* name : {"d.bmp", "e.bm.txt", "fbm", "g.b", "h.mat", "I.BMX", "bm"}) AddFile(name);

    // A file whose archive attribute is cleared is left out, where the file
    // system lets it be cleared; Wine keeps it on every regular file.
    const DWORD naked = FileWithAttributes("naked.bm", FILE_ATTRIBUTE_NORMAL);
    const bool nakedArchived = (naked & FILE_ATTRIBUTE_ARCHIVE) != 0;
    if (nakedArchived)
        Note("the archive attribute stayed set after clearing (as Wine keeps it), so naked.bm counts as archived");
    // Read-only, hidden and system files carry a further attribute, which
    // the exclusive archive listing refuses.
    ASSERT_EQ(FileWithAttributes("ro.bm", FILE_ATTRIBUTE_READONLY) & listedAttributes,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    const DWORD hidden = FileWithAttributes("hidden.bm", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    const DWORD system = FileWithAttributes("sys.bm", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);

    std::vector<std::string> engine;
    std::vector<std::string> listBox;
    ListBoth(engine, listBox);
    EXPECT_EQ(engine, listBox);

    // Sorted without regard to case; every name here sorts the same in byte
    // order once folded to lower case.
    std::vector<std::string> expected = {"A.BM", "alpha.bM", "b.bm", "c.Bm"};
    if ((hidden & listedAttributes) == FILE_ATTRIBUTE_ARCHIVE) {
        Note("the hidden attribute did not stick; hidden.bm is an ordinary file here");
        expected.push_back("hidden.bm");
    }
    if (nakedArchived) expected.push_back("naked.bm");
    if ((system & listedAttributes) == FILE_ATTRIBUTE_ARCHIVE) {
        Note("the system attribute did not stick; sys.bm is an ordinary file here");
        expected.push_back("sys.bm");
    }
    expected.push_back("Zeta.bm");
    EXPECT_EQ(engine, expected);
}

// Names whose order depends on the collation, not on bytes: '_' and '-'
// sort differently in byte order and in the user's locale, and so do digits
// against letters. The engine must follow the list box, whatever it does.
TEST_F(ListingTest, FollowsTheListBoxCollation) {
    for (const char* name : {"wall_2.bm", "WALL-1.bm", "wall10.bm", "Wall2.bm", "wallb.bm",
                             "_first.bm", "~tilde.bm", "a b.bm", "ab.bm", "A'B.bm", "1.bm", "Z9.BM",
                             "z10.bm"})
        AddFile(name);

    std::vector<std::string> engine;
    std::vector<std::string> listBox;
    ListBoth(engine, listBox);
    EXPECT_EQ(engine.size(), 13u);
    EXPECT_EQ(engine, listBox);
}

TEST_F(ListingTest, DirectoryWithoutBmFilesGivesAnEmptyListLikeTheListBox) {
    AddFile("readme.txt");
    MakeDirectory(directory / "only.bm");

    std::vector<std::string> engine;
    std::vector<std::string> listBox;
    ListBoth(engine, listBox);
    EXPECT_EQ(engine, std::vector<std::string>());
    EXPECT_EQ(listBox, std::vector<std::string>());
}

// The list is read afresh each time: a file added or removed between two
// listings shows in the second.
TEST_F(ListingTest, EachListingSeesTheDirectoryAsItIsNow) {
    AddFile("one.bm");
    EXPECT_EQ(ListBmFiles(directory.Path()), std::vector<std::string>({"one.bm"}));
    AddFile("Two.BM");
    ASSERT_TRUE(::DeleteFileA((directory / "one.bm").c_str()));
    EXPECT_EQ(ListBmFiles(directory.Path()), std::vector<std::string>({"Two.BM"}));
    EXPECT_EQ(ListThroughDialogListBox(directory.Path()), std::vector<std::string>({"Two.BM"}));
}

// The run lists the directory it has entered as the current one, and any
// directory can be named with or without its separator.
TEST_F(ListingTest, TheCurrentDirectoryAndAPathWithoutSeparatorListTheSame) {
    AddFile("one.bm");
    AddFile("Two.BM");
    const std::vector<std::string> expected = {"one.bm", "Two.BM"};
    const std::string withoutSeparator = directory.Path().substr(0, directory.Path().size() - 1);
    EXPECT_EQ(ListBmFiles(withoutSeparator), expected);
    const CurrentDirectoryGuard guard;
    ASSERT_TRUE(::SetCurrentDirectoryA(directory.Path().c_str()));
    EXPECT_EQ(ListBmFiles(currentDirectory), expected);
    EXPECT_EQ(ListBmFiles(""), expected);
}

}  // namespace
