// CAboutDlg: the About box (template 100), opened from the system menu.
#pragma once

#include "ui/dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
