// Ctrl-C and SIGTERM as a request to stop. The first one is only noted, so
// that a long job can finish the piece in hand and stop at a safe point
// instead of leaving it cut short; a second one ends the program at once, as
// if nothing caught it.
#pragma once

// Installs the catching, for SIGINT and SIGTERM (on Windows, the console's
// Ctrl-C and Ctrl-Break, which count as SIGINT). An input that is waited for
// then gives way at once (InputStopped).
void CatchStopSignals();

// The signal that asked to stop, or 0 while none has.
int StopSignal();

// What a program stopped by signal exits with, as shells report one that the
// signal ended: 128 plus its number (130 for SIGINT, 143 for SIGTERM).
int ExitStatusAfterSignal(int signal);

// "SIGINT", "SIGTERM".
const char* SignalName(int signal);
