/*
 * Starts a program by fork and exec with its streams redirected, then collects what it writes
 * while the test runs. The constructor makes the pipes or the pseudo-terminal before the fork, and
 * the parent keeps just the reading ends. Pump alone reads the child's streams: WaitForOutput,
 * WaitUntilNotCaught and Wait call it in a loop, so text gathered by one is there for the next. A
 * descriptor of -1 means unused or ended, which is how Pump tells that nothing is left. Wait reads
 * to the end before it reaps the child; the destructor kills a child not yet reaped.
 */
#include "tests/child_process_posix.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Takes the reason from errno, so it must be called before another call can change it.
std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// Sets the caller's variable to -1, so a second call does nothing and Pump skips the descriptor
// from then on.
void CloseIfOpen(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           Setup streams) {
    int terminal = -1;
    // One terminal serves both streams when both ask for it; their text then arrives mixed in
    // m_terminal.
    if (streams.output == Target::terminal || streams.error == Target::terminal) {
        struct winsize size {};
        size.ws_col = static_cast<unsigned short>(streams.columns);
        size.ws_row = 24;
        if (::openpty(&m_terminalMaster, &terminal, nullptr, nullptr, &size) != 0) throw SystemError("openpty");
    }
    // Standard input is a pipe that is closed at once: the child reads its
    // end at the first read, as from /dev/null, which needs no device that
    // an unprivileged user may be kept from.
    int inputEnds[2] = {-1, -1};
    if (::pipe(inputEnds) != 0) throw SystemError("pipe");
    int outputEnds[2] = {-1, -1};
    int errorEnds[2] = {-1, -1};
    if (streams.output == Target::pipe && ::pipe(outputEnds) != 0) throw SystemError("pipe");
    if (streams.error == Target::pipe && ::pipe(errorEnds) != 0) throw SystemError("pipe");
    // Without O_CREAT the file must already exist, as a device does.
    const int file = streams.output == Target::file ? ::open(streams.outputFile.c_str(), O_WRONLY) : -1;
    if (streams.output == Target::file && file < 0) throw SystemError("open " + streams.outputFile);

    // Built before the fork because filling a vector allocates memory, which is not
    // async-signal-safe in the child.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    m_child = ::fork();
    if (m_child < 0) throw SystemError("fork");
    if (m_child == 0) {
        // Only async-signal-safe calls from here to exec.
        const int input = inputEnds[0];
        const int output = streams.output == Target::pipe ? outputEnds[1]
                           : streams.output == Target::file ? file
                                                            : terminal;
        const int error = streams.error == Target::pipe ? errorEnds[1] : terminal;
        // The child cannot throw to the test, so a failed setup or exec shows up there as exit
        // code 127.
        if (input < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(error, 2) < 0) ::_exit(127);
        // Comes before the exec, so a relative program path is looked up from the new directory.
        if (!streams.workingDirectory.empty() && ::chdir(streams.workingDirectory.c_str()) != 0) ::_exit(127);
        // Default signal handling whatever the test runner set up.
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGPIPE, SIG_DFL);
        const int keep = 3;
        // The child's own copy of the input pipe's writing end must go too, or its standard input
        // would never end.
        for (int descriptor = keep; descriptor < 256; ++descriptor) ::close(descriptor);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(inputEnds[0]);
    ::close(inputEnds[1]);
    // While the parent held a writing end or the terminal's child side, Pump would never see that
    // stream end and Wait would not return.
    if (terminal >= 0) ::close(terminal);
    if (file >= 0) ::close(file);
    CloseIfOpen(outputEnds[1]);
    CloseIfOpen(errorEnds[1]);
    m_outputPipe = outputEnds[0];
    m_errorPipe = errorEnds[0];
}

ChildProcess::~ChildProcess() {
    // Once reaped, the process id may belong to another process and must not be signalled.
    if (!m_reaped && m_child > 0) {
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
    }
    CloseIfOpen(m_outputPipe);
    CloseIfOpen(m_errorPipe);
    CloseIfOpen(m_terminalMaster);
}

bool ChildProcess::Pump(std::chrono::milliseconds timeout) {
    struct Source {
        // Points at the member itself, so that closing it here also marks it as ended for later
        // calls.
        int* descriptor;
        std::string* text;
    };
    const Source sources[] = {{&m_outputPipe, &m_output}, {&m_errorPipe, &m_error}, {&m_terminalMaster, &m_terminal}};
    std::vector<pollfd> polled;
    std::vector<const Source*> polledSources;
    for (const Source& source : sources) {
        if (*source.descriptor < 0) continue;
        polled.push_back({*source.descriptor, POLLIN, 0});
        polledSources.push_back(&source);
    }
    if (polled.empty()) return false;
    // After EINTR every revents is still 0, so the loop below reads nothing and the caller simply
    // tries again.
    if (::poll(polled.data(), polled.size(), static_cast<int>(timeout.count())) < 0 && errno != EINTR)
        throw SystemError("poll");
    for (std::size_t i = 0; i < polled.size(); ++i) {
        // Tests for any event, not just POLLIN: a hang-up without data must reach the read that
        // closes the descriptor.
        if (polled[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(polled[i].fd, buffer, sizeof buffer);
        if (got > 0) {
            polledSources[i]->text->append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            // The end of a pipe, or EIO from a terminal nobody holds open any more.
            CloseIfOpen(*polledSources[i]->descriptor);
        }
    }
    return true;
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (m_output.find(text) == std::string::npos) {
        // Checked after the search, so text in the last bytes before the close still counts.
        // Without an output pipe this returns false at once.
        if (std::chrono::steady_clock::now() >= end || m_outputPipe < 0) return false;
        Pump(std::chrono::milliseconds(50));
    }
    return true;
}

bool ChildProcess::WaitUntilNotCaught(int signal, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream status("/proc/" + std::to_string(m_child) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            // Signal n is bit n - 1 of the hexadecimal mask: SIGINT (2) is 0x2, SIGTERM (15) is
            // 0x4000.
            if ((caught & (1ULL << (signal - 1))) == 0) return true;
        }
        // Serves as the pause between two looks at /proc and keeps the child from blocking on a
        // full pipe.
        Pump(std::chrono::milliseconds(10));
    }
    return false;
}

void ChildProcess::Signal(int signal) {
    if (::kill(m_child, signal) != 0) throw SystemError("kill");
}

ChildProcess::End ChildProcess::Wait(std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // Reading comes before waitpid: a child blocked on a full pipe would never end. After the
    // deadline the kill closes the child's ends, and the loop still collects what was written
    // before.
    while (Pump(std::chrono::milliseconds(100))) {
        if (std::chrono::steady_clock::now() >= end) ::kill(m_child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(m_child, &status, 0) < 0) {
        if (errno != EINTR) throw SystemError("waitpid");
    }
    m_reaped = true;
    End result;
    // An exit with 2 gives exited true, exitCode 2, signal 0; a SIGKILL gives false, -1, 9.
    result.exited = WIFEXITED(status);
    if (result.exited) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}
