#include "ui/win_app.h"

#include "io/message_table.h"
#include "ui/dialog.h"
#include "ui/dialog_values.h"
#include "ui/resource.h"

#include <vector>

CWinApp* CWinApp::s_pCurrent = nullptr;

namespace {

// Filled by the application object's constructor and kept for the process.
std::string& AppNameStorage() {
    static std::string name;
    return name;
}

}  // namespace

CWinApp::CWinApp() {
    s_pCurrent = this;
    AppNameStorage() = AppNameFromExePath(ModulePath());
}

CWinApp::~CWinApp() {
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

bool CWinApp::OnCmdMsg(WORD id) {
    if (id == ID_HELP) {
        OnHelp();
        return true;
    }
    return false;
}

void CWinApp::OnHelp() {
    // The program ships no help file, so there is no help to launch.
    const std::string text = LoadResourceString(VORLIX_IDS_FAILED_TO_LAUNCH_HELP);
    const HWND main = MainWindow();
    const HWND owner = main != nullptr ? ::GetLastActivePopup(main) : nullptr;
    ::MessageBoxA(owner, text.empty() ? VORLIX_TEXT_FAILED_TO_LAUNCH_HELP : text.c_str(),
                  ApplicationNameText(), MB_OK | MB_ICONEXCLAMATION);
}

const char* ApplicationNameText() {
    if (AppNameStorage().empty()) AppNameStorage() = AppNameFromExePath(ModulePath());
    return AppNameStorage().c_str();
}

std::string ModulePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::string();
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

HINSTANCE ResourceInstance() {
    const CWinApp* app = CWinApp::Current();
    return app != nullptr && app->m_hInstance != nullptr ? app->m_hInstance
                                                         : ::GetModuleHandleA(nullptr);
}

std::string LoadResourceString(UINT id) {
    // A string-table entry holds at most 4097 characters.
    char text[4100];
    const int length = ::LoadStringA(ResourceInstance(), id, text, sizeof text);
    return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

HWND MainWindow() {
    const CWinApp* app = CWinApp::Current();
    return app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
}
