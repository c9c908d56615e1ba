// Standard output and error as GNU tools treat them: a write that fails is an
// error of the program, reported, never passed over in silence.
#pragma once

#include <string>

// Raised by a writer that finds a standard stream refusing its bytes;
// error is the system's errno of the failure (0 when unknown).
class OutputError {
public:
    explicit OutputError(int errorNumber) : error(errorNumber) {}
    int error;
};

// "write error: No space left on device", or "write error" when the reason
// is unknown.
std::string WriteErrorText(int error);

// Says on standard error that a standard stream failed ("vorlix-cli: write
// error: ..."), once: FinishStandardStreams then adds no second message.
void ReportOutputError(const OutputError& error);

// Writes text to standard output; a failure, when the text is longer than
// the stream's buffer and so written at once, is reported here with its
// reason (ReportOutputError), which is gone by FinishStandardStreams.
void PutStandardOutput(const std::string& text);

// Writes out what standard output and error still hold. Returns status when
// both took everything; otherwise says so on standard error (when that
// still works) and returns exitFailed. The last call of every command.
int FinishStandardStreams(int status);
