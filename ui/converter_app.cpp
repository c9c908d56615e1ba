#include "ui/converter_app.h"

#include "ui/converter_dlg.h"

#include <commctrl.h>

CConverterApp theApp;

BOOL CConverterApp::InitInstance() {
    // The templates name the up-down and progress classes; register them.
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&classes);

    CConverterDlg dialog(nullptr);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // No message loop of the application's own: the program ends here.
    return FALSE;
}
