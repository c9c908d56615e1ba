// Drives a running Vorlix.exe from another process the way a user works it:
// the dialog is found by its title, controls by their ids, text is typed with
// WM_SETTEXT, buttons are pressed with BM_CLICK and keys arrive as the key
// messages a keyboard would post to the control that has the focus. What the
// dialog shows on screen is read back from the screen itself.
//
// Every wait is on a condition with a generous deadline, never a fixed pause:
// a run holds the dialog's thread, and under Wine on a slow machine the first
// window can take many seconds to appear.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How long any one awaited condition may take before the test fails.
constexpr DWORD awaitDeadlineMs = 60000;

// Polls condition until it holds. On a timeout, records a test failure that
// names what was awaited and returns false.
bool AwaitCondition(const std::string& what, const std::function<bool()>& condition,
                    DWORD deadlineMs = awaitDeadlineMs);

// Screen pixels as COLORREF values (0x00BBGGRR), row by row from the top.
struct ScreenImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const ScreenImage& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

// Copies a rectangle of the screen (screen coordinates).
ScreenImage CaptureScreen(const RECT& area);
// A window's client area as it stands on the screen.
ScreenImage CaptureClientArea(HWND window);
// One of the system's standard icons (IDI_HAND and the like) drawn at its
// default size on a width x height canvas filled with background.
ScreenImage DrawSystemIcon(LPCSTR icon, int width, int height, std::uint32_t background);
// The image as a 24-bit BMP file.
void SaveBmp(const ScreenImage& image, const std::string& path);

// The window's class name and text without sending it a message (the text a
// window keeps for itself: captions, static texts, not an edit's contents).
std::string ClassOf(HWND window);
std::string CaptionOf(HWND window);

class DialogSession {
public:
    // Starts program and waits until its main dialog, a visible top-level window
    // titled title, belongs to it.
    DialogSession(const std::string& program, const std::string& title);
    ~DialogSession();  // ends the program if it still runs
    DialogSession(const DialogSession&) = delete;
    DialogSession& operator=(const DialogSession&) = delete;

    bool Started() const { return m_dialog != nullptr; }
    HWND Dialog() const { return m_dialog; }
    HWND Item(int id) const { return ::GetDlgItem(m_dialog, id); }

    // Messages sent to a control; they wait while a run holds the dialog's thread.
    LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendToItem(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return Send(Item(id), message, wParam, lParam);
    }
    std::string Text(HWND window) const;
    std::string ItemText(int id) const { return Text(Item(id)); }
    // Replaces an edit's text, which raises EN_CHANGE in the dialog.
    void Type(int id, const std::string& text) const;
    // Presses a button without waiting for what it starts.
    void Click(int id) const;
    // Posts a key press and release to the window that has the keyboard focus.
    void PressKey(UINT virtualKey) const;

    // The window with the keyboard focus in the dialog's thread.
    HWND Focus() const;
    // A visible top-level window of the program, other than the main dialog,
    // captioned caption; null when there is none.
    HWND FindOwnedWindow(const std::string& caption) const;
    // Waits until such a window is shown and has the keyboard focus.
    HWND AwaitOwnedWindow(const std::string& caption) const;
    // Waits until the window is gone.
    bool AwaitClosed(HWND window, const std::string& what) const;
    // Waits until the status line shows text. Reads the status line without a
    // message, so it sees each text while a run is still going.
    bool AwaitStatus(const std::string& text) const;

    bool Running() const;
    bool AwaitExit();

private:
    PROCESS_INFORMATION m_process{};
    HWND m_dialog = nullptr;
};
