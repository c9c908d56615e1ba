// ReportCommandError: how an error that ends a command of the main dialog is
// shown. The dialog's command dispatch is the one place that catches; it
// hands the error here.
#pragma once

#include "io/exception.h"

#include <windows.h>

#include <cstddef>

// Where the failed command came from; it decides the text shown for an error
// that has none of its own.
enum class CommandOrigin { control, menuOrAccelerator };

// The message box style for an error: OutOfMemory gets OK, the exclamation
// icon and system-modality (0x1030); anything else, a FileError above all,
// OK and the stop icon, modal to its owner (0x10).
UINT MessageBoxStyleFor(const CException& error);

// Copies into text the error's own message, or, when it has none, "Internal
// application error." for a command from a control and "Command failed." for
// one from a menu or an accelerator. Needs no memory of its own, so an
// OutOfMemory can be shown with none left.
void CommandErrorText(const CException& error, CommandOrigin origin,
                      char (&text)[messageCapacity]);

// Shows the error in a message box owned by mainWindow's most recently active
// pop-up, captioned with the application's name; returns when it is closed.
void ReportCommandError(const CException& error, CommandOrigin origin, HWND mainWindow);
