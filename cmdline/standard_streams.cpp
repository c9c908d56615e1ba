/*
 * Turns a refused write to standard output into an error message and a failing exit status. A flag
 * shared by the functions keeps the final flush from reporting a failure twice.
 */
#include "cmdline/standard_streams.h"

#include "cmdline/program_basics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool outputErrorReported = false;

}  // namespace

std::string WriteErrorText(int error) {
    return error != 0 ? std::string("write error: ") + std::strerror(error) : "write error";
}

void ReportOutputError(const OutputError& error) {
    ReportError(WriteErrorText(error.error));
    outputErrorReported = true;
}

void PutStandardOutput(const std::string& text) {
    errno = 0;
    if (std::fputs(text.c_str(), stdout) == EOF) ReportOutputError(OutputError(errno));
}

int FinishStandardStreams(int status) {
    errno = 0;
    // The stream's error flag also reveals an earlier failed write when this flush itself
    // succeeds.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        if (!outputErrorReported) ReportError(WriteErrorText(errno));
        status = exitFailed;
    }
    if (std::fflush(stderr) != 0 || std::ferror(stderr)) status = exitFailed;
    return status;
}
