// CWinApp: the application object. One instance exists; WinMain asks it to
// InitInstance and ends the program when that returns FALSE.
#pragma once

#include "ui/command_handler.h"

#include <windows.h>

class CWinApp : public CommandHandler {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up; FALSE ends the program without a message loop.
    virtual BOOL InitInstance() = 0;

    // The application's commands (those its dialogs leave unhandled).
    // Returns true when handled.
    bool OnCmdMsg(WORD id) override;

    // F1: no help file comes with the program, so this tells the user so.
    void OnHelp();

    // The main dialog's window while it is shown, or null.
    HWND m_hMainWnd = nullptr;

    // The one application object, or null before it is constructed.
    static CWinApp* Current() { return s_pCurrent; }

private:
    static CWinApp* s_pCurrent;
};

// The main dialog's window, or null.
HWND MainWindow();
