// CWinApp: the application object. One instance exists; WinMain asks it to
// InitInstance and ends the program when that returns FALSE.
#pragma once

#include <windows.h>

#include <string>

class CDialog;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up; FALSE ends the program without a message loop.
    virtual BOOL InitInstance() = 0;

    // The application's commands (those its dialogs leave unhandled).
    // Returns true when handled.
    virtual bool OnCmdMsg(WORD id);

    // F1: no help file comes with the program, so this tells the user so.
    void OnHelp();

    HINSTANCE m_hInstance = nullptr;
    CDialog* m_pMainWnd = nullptr;

    // The one application object, or null before it is constructed.
    static CWinApp* Current() { return s_pCurrent; }

private:
    static CWinApp* s_pCurrent;
};

// The application's name, used as the caption of its message boxes: the
// executable's file name without its extension. Worked out once, when the
// application object is made, so showing it later needs no memory.
const char* ApplicationNameText();

// The running executable's full path.
std::string ModulePath();

// The program's own instance handle.
HINSTANCE ResourceInstance();

// String resource id of the program, or "" when it has none.
std::string LoadResourceString(UINT id);

// The main dialog's window, or null.
HWND MainWindow();
