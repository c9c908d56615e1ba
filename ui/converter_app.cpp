#include "ui/converter_app.h"

#include "ui/converter_dlg.h"

#include <commctrl.h>

CConverterApp theApp;

BOOL CConverterApp::InitInstance() {
    // The templates name the up-down and progress classes; register them.
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&classes);

    // The main window: the application keeps its handle while it is shown.
    CConverterDlg dialog(nullptr, this);
    dialog.DoModal(&m_hMainWnd);
    // No message loop of the application's own: the program ends here.
    return FALSE;
}
