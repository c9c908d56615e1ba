// Thin objects for the dialog's controls: each holds the window handle that
// data exchange binds to it and nothing else, so the control stays the one
// place where its value lives.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

class CControl {
public:
    HWND m_hWnd = nullptr;

    void Attach(HWND window) { m_hWnd = window; }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    // The whole text, however long.
    std::string GetWindowText() const;
    void SetWindowText(const std::string& text) const { ::SetWindowTextA(m_hWnd, text.c_str()); }
};

class CEdit : public CControl {};
class CStatic : public CControl {};

class CButton : public CControl {
public:
    int GetCheck() const { return static_cast<int>(Send(BM_GETCHECK)); }
    void SetCheck(int state) const { Send(BM_SETCHECK, static_cast<WPARAM>(state)); }
};

class CSpinButtonCtrl : public CControl {
public:
    // UDM_SETRANGE wants the upper limit in the low word, the lower in the high.
    void SetRange(short lower, short upper) const {
        Send(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
    }
};

class CProgressCtrl : public CControl {
public:
    void SetPos(int position) const { Send(PBM_SETPOS, static_cast<WPARAM>(position)); }
    void SetStep(int step) const { Send(PBM_SETSTEP, static_cast<WPARAM>(step)); }
    void SetRange(std::uint16_t low, std::uint16_t high) const {
        Send(PBM_SETRANGE, 0, MAKELPARAM(low, high));
    }
    void StepIt() const { Send(PBM_STEPIT); }
};

// Binds control to the dialog's child window id.
inline void DDX_Control(HWND dialog, int id, CControl& control) {
    control.Attach(::GetDlgItem(dialog, id));
}
