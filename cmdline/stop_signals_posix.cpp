#include "cmdline/stop_signals.h"

#include "io/input_file.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t stopSignal = 0;

// Notes the signal and gives both signals back their default action, so the
// next one ends the program. Only async-signal-safe calls here.
extern "C" void NoteStopSignal(int signal) {
    stopSignal = signal;
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGINT, &fallback, nullptr);
    ::sigaction(SIGTERM, &fallback, nullptr);
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A wait for a silent pipe gives way to a stop at once.
    SetInputStopRequest(StopSignal);
}

int StopSignal() { return stopSignal; }

int ExitStatusAfterSignal(int signal) { return 128 + signal; }

const char* SignalName(int signal) { return signal == SIGTERM ? "SIGTERM" : "SIGINT"; }
