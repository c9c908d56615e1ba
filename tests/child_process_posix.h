// A program started for a test and watched while it runs: its standard
// output and error read as they come, on pipes, on a pseudo-terminal of a
// chosen width, or sent to a file; signals sent to it; and how it ended.
#pragma once

#include <chrono>
#include <string>
#include <vector>
#include <sys/types.h>

class ChildProcess {
public:
    enum class Target { pipe, terminal, file };
    struct Setup {
        Target output = Target::pipe;
        Target error = Target::pipe;
        std::string outputFile;        // for Target::file: opened for writing ("/dev/full")
        int columns = 80;              // the terminal's width, for Target::terminal
        std::string workingDirectory;  // the test's own when empty
    };
    struct End {
        bool exited = false;
        int exitCode = -1;  // when exited
        int signal = 0;     // the signal that ended it, when it did not exit
    };

    // Starts program with arguments and an empty standard input.
    // Throws std::runtime_error when it cannot.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, Setup setup);
    ~ChildProcess();  // a program still running is killed
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads until what came on standard output holds text; false when it
    // does not within the deadline, or the program closed it first.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds deadline = std::chrono::seconds(20));

    // Waits until the program's handler for signal has run: the program then
    // no longer catches it (Linux shows the caught signals in /proc).
    bool WaitUntilNotCaught(int signal, std::chrono::milliseconds deadline = std::chrono::seconds(20));

    void Signal(int signal);

    // Reads everything left and waits for the program's end (killing it
    // after the deadline).
    End Wait(std::chrono::milliseconds deadline = std::chrono::seconds(60));

    pid_t Id() const { return m_child; }
    const std::string& Output() const { return m_output; }      // a pipe's
    const std::string& ErrorOutput() const { return m_error; }  // a pipe's
    const std::string& Terminal() const { return m_terminal; }  // all the terminal showed

private:
    // Reads what is there, waiting at most timeout; false once nothing is left open.
    bool Pump(std::chrono::milliseconds timeout);

    pid_t m_child = -1;
    bool m_reaped = false;
    int m_outputPipe = -1;
    int m_errorPipe = -1;
    int m_terminalMaster = -1;
    std::string m_output;
    std::string m_error;
    std::string m_terminal;
};
