#include "ui/win_app.h"

#include "io/message_table.h"
#include "ui/program_module.h"
#include "ui/resource.h"

#include <string>

CWinApp* CWinApp::s_pCurrent = nullptr;

CWinApp::CWinApp() {
    s_pCurrent = this;
    // Worked out now, so that an error box shown later, perhaps with no
    // memory left, needs none for its caption.
    ApplicationNameText();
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
    const HWND owner = m_hMainWnd != nullptr ? ::GetLastActivePopup(m_hMainWnd) : nullptr;
    ::MessageBoxA(owner, text.empty() ? VORLIX_TEXT_FAILED_TO_LAUNCH_HELP : text.c_str(),
                  ApplicationNameText(), MB_OK | MB_ICONEXCLAMATION);
}

HWND MainWindow() {
    const CWinApp* app = CWinApp::Current();
    return app != nullptr ? app->m_hMainWnd : nullptr;
}
