// CDialog: a modal dialog built from a template in the program's resources,
// with one dispatch for its messages. Derived dialogs override the handlers
// they need; everything else gets the dialog manager's default processing.
#pragma once

#include <windows.h>

class CDialog {
public:
    // parent may be null: the application's main dialog, if any, then owns it.
    CDialog(UINT templateId, HWND parent);
    virtual ~CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Shows the dialog and runs its modal loop; returns what EndDialog got.
    INT_PTR DoModal();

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

    HWND m_hWnd = nullptr;

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    UINT m_templateId;
    HWND m_hParent;
    const Message* m_pCurrent = nullptr;    // the message being dispatched
    const Message* m_pDefaulted = nullptr;  // the one handed to the dialog manager
};
