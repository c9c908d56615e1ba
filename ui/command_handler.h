// CommandHandler: where a dialog sends the commands it leaves unhandled. The
// application is the one for its dialogs, so F1's ID_HELP reaches it.
#pragma once

#include <windows.h>

class CommandHandler {
public:
    // Returns true when the command was handled.
    virtual bool OnCmdMsg(WORD id) = 0;

protected:
    ~CommandHandler() = default;
};
