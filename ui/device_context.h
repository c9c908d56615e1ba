// The two device contexts the dialog draws with, each owned by one object so
// that no early return or exception keeps one from going back.
#pragma once

#include <windows.h>

// A WM_PAINT handler's device context: BeginPaint and EndPaint.
class PaintDc {
public:
    explicit PaintDc(HWND window) : m_hWnd(window), m_hDc(::BeginPaint(window, &m_paint)) {}
    ~PaintDc() { ::EndPaint(m_hWnd, &m_paint); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;

    HDC Get() const { return m_hDc; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_paint{};
    HDC m_hDc;
};

// A window's client-area device context, held between Acquire and Release
// (or the end of the object): GetDC and ReleaseDC.
class ClientDc {
public:
    ClientDc() = default;
    ~ClientDc() { Release(); }
    ClientDc(const ClientDc&) = delete;
    ClientDc& operator=(const ClientDc&) = delete;

    // Gives back the one held, if any, then gets window's. Returns false when
    // GDI has none to give; nothing is held then.
    bool Acquire(HWND window) {
        Release();
        m_hDc = ::GetDC(window);
        m_hWnd = m_hDc != nullptr ? window : nullptr;
        return m_hDc != nullptr;
    }
    void Release() {
        if (m_hDc == nullptr) return;
        ::ReleaseDC(m_hWnd, m_hDc);
        m_hDc = nullptr;
        m_hWnd = nullptr;
    }
    HDC Get() const { return m_hDc; }

private:
    HWND m_hWnd = nullptr;
    HDC m_hDc = nullptr;
};
