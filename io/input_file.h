// The one way an input is read: once, by its path, front to back as a stream.
// Regular files, pipes and FIFOs (/dev/stdin, process substitution) work
// alike; a device is refused at the open, and a stream that goes on past
// maxBytes is refused when it gets there, so no reader reads for ever.
#pragma once

#include "io/exception.h"
#include "io/file.h"
#include "io/file_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// An input the bounds refuse: a FileError of the given kind with the path,
// whose message says which bound it met.
class InputRefused : public FileError {
public:
    bool GetErrorMessage(char* buffer, std::size_t size) const override;

    // invalidFile: "<path> is a device, not a file: ..."
    static InputRefused Device(std::string path);
    // hardIO: "<path> sent nothing for <n> seconds; ..."
    static InputRefused Idle(std::string path);
    // invalidFile: "<path> goes on past <n> bytes, ..."
    static InputRefused TooLong(std::string path);

private:
    InputRefused(Kind refusal, std::string path, std::string what);

    std::string m_what;
};

// A wait for input that a stop request ended (Ctrl-C, SIGTERM): no error
// of the input, but the program's signal, for the front end to stop on.
class InputStopped : public CException {
public:
    InputStopped(int stopSignal, std::string path) : signal(stopSignal), m_path(std::move(path)) {}
    bool GetErrorMessage(char* buffer, std::size_t size) const override;

    int signal;

private:
    std::string m_path;
};

// Tells every InputFile what to ask while it waits for a stream: the number
// of the signal that asked the program to stop, 0 while none has. A front
// end that catches its stop signals sets it, so that a wait for a silent
// pipe ends at once with InputStopped; without it a wait runs its time.
void SetInputStopRequest(int (*stopRequest)());

class InputFile final : public File {
public:
    // The largest single BM (32768 x 32768 pixels, 1 GiB) and its MAT with
    // every level come well below this; nothing read from one input needs
    // more bytes.
    static constexpr std::uint64_t maxBytes = std::uint64_t{1} << 31;
    static constexpr std::size_t signatureLength = 4;
    // A pipe or FIFO that sends nothing for this long (no writer, or one that
    // has stopped) is given up on, so that no reader waits for ever.
    static constexpr int idleSeconds = 20;

    // Reads file, opened from path (a plain file, or an entry of an archive
    // that path names). Raises InputRefused when file is a device.
    InputFile(std::unique_ptr<File> file, std::string path);

    // Opens the plain file at path, with the errors of OpenForReading.
    explicit InputFile(const std::string& path);

    const std::string& Path() const { return m_path; }

    // The first bytes (at most signatureLength; fewer when the input is
    // shorter), read ahead and handed out again by Read.
    const std::uint8_t* Signature(std::size_t& length);

    // Raises InputRefused once more than maxBytes have come, or when a
    // stream has sent nothing for idleSeconds.
    std::size_t Read(std::uint8_t* buffer, std::size_t size) override;
    // An input is never written: raises FileError accessDenied.
    std::size_t Write(const std::uint8_t* data, std::size_t size) override;
    void Close() override;
    const std::string& AbsolutePath() const override { return m_file->AbsolutePath(); }
    std::uint64_t RemainingBytes() const override;

    // How many bytes Read has handed out.
    std::uint64_t BytesRead() const { return m_handedOut; }

    // Reads whatever is left to the end and returns how many bytes that was.
    std::uint64_t ReadToEnd();

private:
    std::size_t ReadFromFile(std::uint8_t* buffer, std::size_t size);
    // Whether the file has something for the next read within idleSeconds.
    // Raises InputStopped when a stop is asked for meanwhile.
    bool WaitWithinIdleTime();

    std::string m_path;
    std::unique_ptr<File> m_file;
    std::uint8_t m_signature[signatureLength] = {};
    std::size_t m_signatureLength = 0;
    std::size_t m_signatureServed = 0;
    bool m_signatureRead = false;
    std::uint64_t m_fromFile = 0;
    std::uint64_t m_handedOut = 0;
};
