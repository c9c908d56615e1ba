// The program's entry point: the application object's start-up, and the
// filter that turns F1 into a help command.
#include "ui/resource.h"
#include "ui/win_app.h"

#include <windows.h>

namespace {

// F1 in a dialog's modal loop (no Shift, Ctrl or Alt) becomes the command
// ID_HELP for the main dialog, which passes it on to the application.
HHOOK helpHook = nullptr;

bool KeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

LRESULT CALLBACK HelpKeyFilter(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message != nullptr && message->message == WM_KEYDOWN &&
        message->wParam == VK_F1 && !KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL) &&
        !KeyDown(VK_MENU)) {
        if (const HWND main = MainWindow()) {
            ::SendMessageA(main, WM_COMMAND, ID_HELP, 0);
            return TRUE;
        }
    }
    return ::CallNextHookEx(helpHook, code, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CWinApp* app = CWinApp::Current();
    if (app == nullptr) return 1;
    helpHook = ::SetWindowsHookExA(WH_MSGFILTER, HelpKeyFilter, nullptr, ::GetCurrentThreadId());
    // Every dialog runs its own modal loop, so a FALSE from InitInstance, once
    // the main dialog has ended, ends the program.
    if (app->InitInstance()) {
        MSG message;
        while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
    if (helpHook != nullptr) ::UnhookWindowsHookEx(helpHook);
    return 0;
}
