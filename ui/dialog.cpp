#include "ui/dialog.h"

#include "io/out_of_memory.h"
#include "ui/command_error.h"
#include "ui/program_module.h"

#include <new>

namespace {

// The dialog whose window is being created: the dialog manager hands the
// object over only with WM_INITDIALOG, and some messages come before it.
thread_local CDialog* dialogInCreation = nullptr;

}  // namespace

CDialog::CDialog(UINT templateId, HWND owner, CommandHandler* fallback)
    : m_templateId(templateId), m_hOwner(owner), m_pFallback(fallback) {}

INT_PTR CDialog::DoModal(HWND* window) {
    // Owned by the owner's pop-up that was active last, so that it comes up
    // over whatever the owner has open.
    const HWND owner = m_hOwner != nullptr && ::IsWindow(m_hOwner) ? ::GetLastActivePopup(m_hOwner)
                                                                   : nullptr;
    m_pShownWindow = window;
    CDialog* const outer = dialogInCreation;
    dialogInCreation = this;
    const INT_PTR result = ::DialogBoxParamA(ResourceInstance(), MAKEINTRESOURCEA(m_templateId),
                                             owner, DialogProc, reinterpret_cast<LPARAM>(this));
    dialogInCreation = outer;
    m_hWnd = nullptr;
    if (m_pShownWindow != nullptr) *m_pShownWindow = nullptr;
    m_pShownWindow = nullptr;
    return result;
}

BOOL CDialog::OnInitDialog() {
    DoDataExchange();
    return TRUE;
}

void CDialog::OnOK() {
    DoDataExchange();
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

bool CDialog::OnMessage(UINT, WPARAM, LPARAM, INT_PTR&) { return false; }

bool CDialog::OnCommand(WORD id, WORD, HWND) {
    switch (id) {
    case IDOK: OnOK(); return true;
    case IDCANCEL: OnCancel(); return true;
    default: return false;
    }
}

LRESULT CDialog::Default() {
    if (m_pCurrent == nullptr) return 0;
    // DefDlgProc calls this dialog's procedure first; it declines this one
    // message, so that the dialog manager's own processing runs.
    const Message* const outer = m_pDefaulted;
    m_pDefaulted = m_pCurrent;
    const LRESULT result =
        ::DefDlgProcA(m_hWnd, m_pCurrent->message, m_pCurrent->wParam, m_pCurrent->lParam);
    m_pDefaulted = outer;
    return result;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(window, DWLP_USER));
    if (dialog == nullptr) {
        dialog = message == WM_INITDIALOG ? reinterpret_cast<CDialog*>(lParam) : dialogInCreation;
        if (dialog == nullptr) return FALSE;
        dialog->m_hWnd = window;
        if (dialog->m_pShownWindow != nullptr) *dialog->m_pShownWindow = window;
        ::SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(window, DWLP_USER, 0);
        return FALSE;
    }
    const Message* const defaulted = dialog->m_pDefaulted;
    if (defaulted != nullptr && defaulted->message == message && defaulted->wParam == wParam &&
        defaulted->lParam == lParam) {
        dialog->m_pDefaulted = nullptr;
        return FALSE;
    }
    return dialog->Dispatch(message, wParam, lParam);
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    const Message current{message, wParam, lParam};
    const Message* const outer = m_pCurrent;
    m_pCurrent = &current;
    INT_PTR result = FALSE;
    // A command without a control window, and a system command, came from a
    // menu or an accelerator; everything else counts as from a control.
    const bool fromMenu = (message == WM_COMMAND && lParam == 0) || message == WM_SYSCOMMAND;
    const CommandOrigin origin = fromMenu ? CommandOrigin::menuOrAccelerator : CommandOrigin::control;
    // The one place where errors are caught: a failed command has already been
    // abandoned, its error is shown and the dialog goes on.
    try {
        if (message == WM_INITDIALOG) {
            result = OnInitDialog();
        } else if (message == WM_COMMAND) {
            const WORD id = LOWORD(wParam);
            bool handled = OnCommand(id, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            if (!handled && m_pFallback != nullptr) handled = m_pFallback->OnCmdMsg(id);
            result = handled ? TRUE : FALSE;
        } else {
            INT_PTR answer = 0;
            if (OnMessage(message, wParam, lParam, answer)) result = answer;
        }
    } catch (const CException& error) {
        ReportCommandError(error, origin, ErrorOwner());
        result = TRUE;
    } catch (const std::bad_alloc&) {
        ReportCommandError(OutOfMemory(), origin, ErrorOwner());
        result = TRUE;
    }
    m_pCurrent = outer;
    return result;
}
