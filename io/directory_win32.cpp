// The Windows listing asks a transient, hidden, sorted list box for LB_DIR,
// so that the names, the attribute filter and the order are the system's own.
#include "io/directory.h"

#include "io/file_error.h"

#include <cstdint>

#include <windows.h>

namespace {

class TransientListBox {
public:
    TransientListBox()
        : m_window(::CreateWindowExA(0, "LISTBOX", "", LBS_SORT | LBS_HASSTRINGS, 0, 0, 0, 0,
                                     HWND_MESSAGE, nullptr, ::GetModuleHandleA(nullptr), nullptr)) {}
    ~TransientListBox() {
        if (m_window != nullptr) ::DestroyWindow(m_window);
    }
    TransientListBox(const TransientListBox&) = delete;
    TransientListBox& operator=(const TransientListBox&) = delete;

    HWND Handle() const { return m_window; }

private:
    HWND m_window;
};

// The LB_DIR pattern for the BM files of directory. LB_DIR puts the bare
// names into the list box, whatever directory the pattern names.
std::string BmPattern(const std::string& directory) {
    if (directory == currentDirectory) return "*.bm";
    const bool joined = directory.empty() || directory.back() == '\\' || directory.back() == '/' ||
                        directory.back() == ':';
    return joined ? directory + "*.bm" : directory + "\\*.bm";
}

}  // namespace

void ChangeCurrentDirectory(const std::string& directory) {
    // Failure leaves the current directory as it was, which is what the run wants.
    ::SetCurrentDirectoryA(directory.c_str());
}

std::vector<std::string> ListBmFiles(const std::string& directory) {
    std::vector<std::string> names;
    const TransientListBox listBox;
    if (listBox.Handle() == nullptr) return names;
    std::string pattern = BmPattern(directory);
    const LRESULT last = ::SendMessageA(listBox.Handle(), LB_DIR, DDL_EXCLUSIVE | DDL_ARCHIVE,
                                        reinterpret_cast<LPARAM>(&pattern[0]));
    if (last == LB_ERR || last == LB_ERRSPACE) return names;
    const LRESULT count = ::SendMessageA(listBox.Handle(), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = ::SendMessageA(listBox.Handle(), LB_GETTEXTLEN, i, 0);
        if (length == LB_ERR) continue;
        std::string name(static_cast<std::size_t>(length) + 1, '\0');
        ::SendMessageA(listBox.Handle(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(&name[0]));
        name.resize(static_cast<std::size_t>(length));
        names.push_back(std::move(name));
    }
    return names;
}

bool ListingLess(const std::string& a, const std::string& b) { return ::lstrcmpiA(a.c_str(), b.c_str()) < 0; }

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

void MakeOneDirectory(const std::string& path) {
    if (::CreateDirectoryA(path.c_str(), nullptr)) return;
    const DWORD code = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return;
    const DWORD reported = code == ERROR_ALREADY_EXISTS ? ERROR_PATH_NOT_FOUND : code;
    throw FileError(KindFromOsError(reported), static_cast<std::int32_t>(reported), path);
}

}  // namespace

void CreateDirectories(const std::string& directory) {
    // Each folder from the top down. The folders above may be a drive ("C:")
    // or a share ("\\\\server\\share"), which exist but cannot be made: only
    // the last folder's result counts.
    for (std::size_t end = 1; end + 1 < directory.size(); ++end) {
        if (IsSeparator(directory[end]) && !IsSeparator(directory[end - 1]) && directory[end - 1] != ':')
            ::CreateDirectoryA(directory.substr(0, end).c_str(), nullptr);
    }
    std::string last = directory;
    while (last.size() > 1 && IsSeparator(last.back())) last.pop_back();
    MakeOneDirectory(last);
}
