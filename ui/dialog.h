// CDialog: a modal dialog built from a template in the program's resources,
// with one dispatch for its messages. Derived dialogs override the handlers
// they need; everything else gets the dialog manager's default processing.
#pragma once

#include "ui/command_handler.h"

#include <windows.h>

class CDialog {
public:
    // The dialog is owned by owner's most recently active pop-up, and so is
    // the message box of an error in one of its commands; a dialog without an
    // owner stands alone and owns its own error boxes. fallback, if not null,
    // gets the commands that the dialog leaves unhandled.
    CDialog(UINT templateId, HWND owner, CommandHandler* fallback);
    virtual ~CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Shows the dialog and runs its modal loop; returns what EndDialog got.
    // window, if not null, holds the dialog's window from its creation until
    // DoModal returns, and null afterwards.
    INT_PTR DoModal(HWND* window = nullptr);

    HWND GetSafeHwnd() const { return m_hWnd; }

protected:
    // Binds the control objects to their windows.
    virtual void DoDataExchange() {}
    // WM_INITDIALOG: binds the controls; TRUE lets the dialog manager set the focus.
    virtual BOOL OnInitDialog();
    // IDOK and IDCANCEL: both end the dialog.
    virtual void OnOK();
    virtual void OnCancel();

    // Handles a message other than WM_INITDIALOG and WM_COMMAND. Returns true
    // when handled, with result the dialog procedure's answer.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result);
    // Handles WM_COMMAND; returns true when handled.
    virtual bool OnCommand(WORD id, WORD code, HWND control);

    // The dialog manager's default processing of the message in hand.
    LRESULT Default();

    void EndDialog(INT_PTR result) const { ::EndDialog(m_hWnd, result); }

    CommandHandler* Fallback() const { return m_pFallback; }

    HWND m_hWnd = nullptr;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    // The window whose last active pop-up owns an error's message box.
    HWND ErrorOwner() const { return m_hOwner != nullptr ? m_hOwner : m_hWnd; }

    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    UINT m_templateId;
    HWND m_hOwner;
    CommandHandler* m_pFallback;
    HWND* m_pShownWindow = nullptr;         // DoModal's window, while it runs
    const Message* m_pCurrent = nullptr;    // the message being dispatched
    const Message* m_pDefaulted = nullptr;  // the one handed to the dialog manager
};
