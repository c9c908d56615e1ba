#include "ui/about_dlg.h"

#include "ui/resource.h"

// Everything it shows is in its template; OK, Enter, Escape and the close box
// end it.
CAboutDlg::CAboutDlg(HWND owner, CommandHandler* fallback)
    : CDialog(IDD_ABOUTBOX, owner, fallback) {}
