/*
 * Starts a program as a separate process, drives its dialog from the test through window messages
 * and copies screen pixels into images that can be saved as BMP files. The DialogSession
 * constructor launches the process and waits for the dialog and its focus; the later methods rely
 * on the process and window handles it stores. Because the program runs on its own schedule,
 * effects are polled for through AwaitCondition, which records a test failure when time runs out.
 * Captures and icon drawings both pass through a DibCanvas, whose Image method turns bitmap memory
 * into a ScreenImage.
 */
#include "tests/e2e/dialog_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace {

// How often a condition is looked at again while it is awaited.
constexpr DWORD pollIntervalMs = 20;

std::string WindowsErrorText(const std::string& what) {
    return what + " (Windows error " + std::to_string(::GetLastError()) + ")";
}

// A screen device context, released on every path.
class ScreenDc {
public:
    ScreenDc() : m_dc(::GetDC(nullptr)) {}
    ~ScreenDc() { ::ReleaseDC(nullptr, m_dc); }
    // A copy would release the same device context twice.
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

// A memory device context with a top-down 32-bit DIB selected into it.
class DibCanvas {
public:
    DibCanvas(int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // negative: the first row is the top one
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = ::CreateCompatibleDC(nullptr);
        // m_bits points into memory that belongs to the bitmap, so it is valid only until the
        // bitmap is deleted.
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
        if (m_dc == nullptr || m_bitmap == nullptr) throw std::runtime_error("no DIB for a capture");
        // The previous bitmap is kept because the destructor must select it back first: a bitmap
        // cannot be deleted while it is selected into a device context.
        m_old = ::SelectObject(m_dc, m_bitmap);
        m_width = width;
        m_height = height;
    }
    ~DibCanvas() {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC Dc() const { return m_dc; }

    // DIB pixels are 0x00RRGGBB; COLORREF puts red in the low byte.
    ScreenImage Image() const {
        ::GdiFlush();
        // GDI may batch drawing calls, so the flush has to come before the pixels are read
        // straight from memory.
        ScreenImage image;
        image.width = m_width;
        image.height = m_height;
        // Rows of 32-bit pixels need no padding, so the bitmap can be read as one run of width
        // times height values.
        image.pixels.resize(static_cast<std::size_t>(m_width) * m_height);
        const auto* bits = static_cast<const std::uint32_t*>(m_bits);
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            const std::uint32_t p = bits[i];
            // Swaps red and blue, keeps green and drops the top byte: 0x00112233 becomes
            // 0x00332211.
            image.pixels[i] = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
        }
        return image;
    }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

// Carries the criteria into MatchWindow and the result back. The callback writes found only on a
// match, so it must be null before each enumeration.
struct WindowSearch {
    DWORD processId;
    HWND exclude;
    std::string caption;
    HWND found;
};

// Returning TRUE continues the enumeration and FALSE ends it, so the first matching top-level
// window wins.
BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != search.processId || window == search.exclude || !::IsWindowVisible(window))
        return TRUE;
    if (CaptionOf(window) != search.caption) return TRUE;
    search.found = window;
    return FALSE;
}

}  // namespace

// The condition is tested before the clock, so it runs at least once even with a deadline of zero.
// A timeout records a non-fatal failure, and the test carries on with the false result.
bool AwaitCondition(const std::string& what, const std::function<bool()>& condition, DWORD deadlineMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (condition()) return true;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to
        // 0x00000010 gives 32 ms.
        if (::GetTickCount() - start >= deadlineMs) {
            ADD_FAILURE() << "gave up after " << deadlineMs / 1000 << " s waiting for " << what;
            return false;
        }
        ::Sleep(pollIntervalMs);
    }
}

// The area is in screen coordinates with right and bottom exclusive. The pixels are those on
// display, so a window lying over the area is captured too.
ScreenImage CaptureScreen(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return {};
    DibCanvas canvas(width, height);
    const ScreenDc screen;
    ::BitBlt(canvas.Dc(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY);
    return canvas.Image();
}

ScreenImage CaptureClientArea(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    POINT topLeft{0, 0};
    ::ClientToScreen(window, &topLeft);
    // A client rectangle starts at 0,0, so its right and bottom are its size: 300 by 200 at screen
    // position 100,50 gives {100, 50, 400, 250}.
    return CaptureScreen({topLeft.x, topLeft.y, topLeft.x + client.right, topLeft.y + client.bottom});
}

// The background is a COLORREF, the same layout Image returns, so pixels the icon leaves uncovered
// compare equal to it. The icon is drawn at the system's default size, not stretched to the
// canvas.
ScreenImage DrawSystemIcon(LPCSTR icon, int width, int height, std::uint32_t background) {
    if (width <= 0 || height <= 0) return {};
    DibCanvas canvas(width, height);
    const RECT all{0, 0, width, height};
    const HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(canvas.Dc(), &all, brush);
    ::DeleteObject(brush);
    ::DrawIconEx(canvas.Dc(), 0, 0, ::LoadIconA(nullptr, icon), 0, 0, 0, nullptr,
                 DI_NORMAL | DI_DEFAULTSIZE);
    return canvas.Image();
}

void SaveBmp(const ScreenImage& image, const std::string& path) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) &
    // ~3 gives 16.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
    const std::uint32_t dataBytes = rowBytes * static_cast<std::uint32_t>(image.height);
    std::vector<std::uint8_t> file;
    // Appends the low bytes of the value, lowest first, as BMP headers require whatever the layout
    // of structs in memory.
    const auto put = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // BITMAPFILEHEADER, then BITMAPINFOHEADER; rows bottom-up, pixels blue, green, red.
    put('B' | ('M' << 8), 2);
    put(14 + 40 + dataBytes, 4);
    put(0, 4);
    // Pixel data begins right after the two headers, at byte 54.
    put(14 + 40, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(image.width), 4);
    put(static_cast<std::uint32_t>(image.height), 4);
    put(1, 2);
    put(24, 2);
    put(BI_RGB, 4);
    put(dataBytes, 4);
    put(2835, 4);  // 72 dots per inch
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // The positive height written in the header declares bottom-up rows, so this order must match
    // it.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t colour = image.At(x, y);
            file.push_back(static_cast<std::uint8_t>(colour >> 16));
            file.push_back(static_cast<std::uint8_t>(colour >> 8));
            file.push_back(static_cast<std::uint8_t>(colour));
        }
        file.resize(file.size() + (rowBytes - static_cast<std::uint32_t>(image.width) * 3), 0);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // A failed open shows up here as well, since it leaves the stream in a failed state.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    ::GetClassNameA(window, name, sizeof name);
    return name;
}

std::string CaptionOf(HWND window) {
    char text[1024] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// Failures are recorded, not thrown, so a session can exist without a process or without a dialog.
DialogSession::DialogSession(const std::string& program, const std::string& title) {
    // The quotes keep a path with spaces together as one argument.
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!::CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &m_process)) {
        ADD_FAILURE() << WindowsErrorText("cannot start " + program);
        return;
    }
    WindowSearch search{m_process.dwProcessId, nullptr, title, nullptr};
    AwaitCondition("a visible window titled \"" + title + "\" of " + program, [&] {
        search.found = nullptr;
        ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        // An early exit also ends the wait, which saves the full deadline. The wait then succeeds
        // without a window, so the handle is checked below instead of the result.
        return search.found != nullptr || !Running();
    });
    m_dialog = search.found;
    if (m_dialog == nullptr) return;
    // The dialog manager sets the first focus when the dialog is shown; the
    // dialog is ready for input once a control of it holds the focus.
    AwaitCondition("the keyboard focus inside the main dialog", [&] {
        const HWND focus = Focus();
        return focus != nullptr && (focus == m_dialog || ::IsChild(m_dialog, focus));
    });
}

// Termination is asynchronous, so a program still running is given a bounded time to end before
// its handles are closed.
DialogSession::~DialogSession() {
    if (m_process.hProcess == nullptr) return;
    if (Running()) {
        ::TerminateProcess(m_process.hProcess, 1);
        ::WaitForSingleObject(m_process.hProcess, awaitDeadlineMs);
    }
    ::CloseHandle(m_process.hThread);
    ::CloseHandle(m_process.hProcess);
}

// Waits for the answer, but no longer than the deadline, so a hung program cannot block the test.
// Pointer arguments work across processes only for messages Windows marshals itself, such as
// WM_GETTEXT and WM_SETTEXT.
LRESULT DialogSession::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    if (::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, awaitDeadlineMs,
                              &result) == 0)
        ADD_FAILURE() << "message " << message << " to window " << window
                      << " was not answered within " << awaitDeadlineMs / 1000 << " s";
    return static_cast<LRESULT>(result);
}

std::string DialogSession::Text(HWND window) const {
    const LRESULT length = Send(window, WM_GETTEXTLENGTH);
    // The extra character holds the terminator, which the count from WM_GETTEXT leaves out: "abc"
    // needs a buffer of 4 and is cut back to 3.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<std::size_t>(got));
    return text;
}

// Replaces the whole text in one message; no keystrokes are produced.
void DialogSession::Type(int id, const std::string& text) const {
    Send(Item(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Posted, because a click that opens a modal box may not return until the box closes, and a sent
// message would wait for that. The effect must be awaited separately.
void DialogSession::Click(int id) const { ::PostMessageA(Item(id), BM_CLICK, 0, 0); }

// Posted keys pass through the program's message loop but do not change the key state, so
// modifiers cannot be held this way.
void DialogSession::PressKey(UINT virtualKey) const {
    const HWND target = Focus() != nullptr ? Focus() : m_dialog;
    // The scan code sits in bits 16 to 23 and the repeat count of 1 in the low bits. Key-up adds
    // bits 30 and 31: scan code 0x1C gives 0x001C0001 down and 0xC01C0001 up.
    const LPARAM scanCode = static_cast<LPARAM>(::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    ::PostMessageA(target, WM_KEYDOWN, virtualKey, scanCode | 1);
    ::PostMessageA(target, WM_KEYUP, virtualKey, scanCode | 1 | (1 << 30) | (1u << 31));
}

// Asks about the program's first thread, since GetFocus would see only the caller's own. Null
// means no focus there or a failed query.
HWND DialogSession::Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(m_process.dwThreadId, &info)) return nullptr;
    return info.hwndFocus;
}

// Looks once, without waiting. Windows are matched by process, and the main dialog is excluded so
// that a box with the same caption can be found.
HWND DialogSession::FindOwnedWindow(const std::string& caption) const {
    WindowSearch search{m_process.dwProcessId, m_dialog, caption, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND DialogSession::AwaitOwnedWindow(const std::string& caption) const {
    HWND found = nullptr;
    AwaitCondition("a window captioned \"" + caption + "\" with the keyboard focus", [&] {
        found = FindOwnedWindow(caption);
        if (found == nullptr) return false;
        const HWND focus = Focus();
        return focus != nullptr && (focus == found || ::IsChild(found, focus));
    });
    // After a timeout this is what the last poll saw: null, or a window that did not hold the
    // focus.
    return found;
}

// A hidden window counts as closed, even if it still exists.
bool DialogSession::AwaitClosed(HWND window, const std::string& what) const {
    return AwaitCondition(what + " to close",
                          [&] { return !::IsWindow(window) || !::IsWindowVisible(window); });
}

bool DialogSession::AwaitStatus(const std::string& text) const {
    // Keeps the text of the latest poll, so a timeout can report what was shown instead.
    std::string last;
    const bool shown = AwaitCondition("the status line to show \"" + text + "\"", [&] {
        last = CaptionOf(Item(1003));
        return last == text;
    });
    if (!shown) ADD_FAILURE() << "the status line shows \"" << last << "\"";
    return shown;
}

bool DialogSession::Running() const {
    // A process handle becomes signalled on exit, so a zero wait that times out means it is still
    // running.
    return m_process.hProcess != nullptr && ::WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT;
}

// Only waits; the caller must already have made the program close. A session that started no
// process returns true at once.
bool DialogSession::AwaitExit() {
    return AwaitCondition("the program to exit", [&] { return !Running(); });
}
