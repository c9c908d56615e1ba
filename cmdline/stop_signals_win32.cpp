#include "cmdline/stop_signals.h"

#include "io/input_file.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace {

// The console calls its handlers on a thread of its own.
std::atomic<int> stopSignal{0};

BOOL WINAPI NoteStopSignal(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    int expected = 0;
    // The first press is noted and handled here; a second goes on to the
    // default handler, which ends the process.
    return stopSignal.compare_exchange_strong(expected, SIGINT) ? TRUE : FALSE;
}

}  // namespace

void CatchStopSignals() {
    ::SetConsoleCtrlHandler(NoteStopSignal, TRUE);
    // A wait for a silent pipe gives way to a stop at once.
    SetInputStopRequest(StopSignal);
}

int StopSignal() { return stopSignal.load(); }

int ExitStatusAfterSignal(int signal) { return 128 + signal; }

const char* SignalName(int signal) { return signal == SIGTERM ? "SIGTERM" : "Ctrl-C"; }
