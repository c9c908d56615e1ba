/*
 * Turns a caught exception into one modal message box: the type picks the style, the origin only a
 * substitute text. The text stays in a fixed stack buffer throughout.
 */
#include "ui/command_error.h"

#include "io/message_table.h"
#include "io/out_of_memory.h"
#include "ui/program_module.h"

UINT MessageBoxStyleFor(const CException& error) {
    // The pointer form of dynamic_cast gives null on a mismatch, where the reference form would
    // throw while an error is being reported.
    if (dynamic_cast<const OutOfMemory*>(&error) != nullptr)
        return MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL;
    return MB_OK | MB_ICONSTOP;
}

void CommandErrorText(const CException& error, CommandOrigin origin,
                      char (&text)[messageCapacity]) {
    if (error.GetErrorMessage(text, sizeof text)) return;
    const char* fallback = origin == CommandOrigin::control ? VORLIX_TEXT_INTERNAL_ERROR
                                                            : VORLIX_TEXT_COMMAND_FAILED;
    CopyMessageText(fallback, text, sizeof text);
}

void ReportCommandError(const CException& error, CommandOrigin origin, HWND mainWindow) {
    char text[messageCapacity];
    CommandErrorText(error, origin, text);
    const HWND owner = mainWindow != nullptr ? ::GetLastActivePopup(mainWindow) : nullptr;
    ::MessageBoxA(owner, text, ApplicationNameText(), MessageBoxStyleFor(error));
}
