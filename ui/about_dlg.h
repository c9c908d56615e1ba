// CAboutDlg: the About box (template 100), opened from the system menu.
#pragma once

#include "ui/command_handler.h"
#include "ui/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg(HWND owner, CommandHandler* fallback);
};
