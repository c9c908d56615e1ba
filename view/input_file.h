// The one way a viewing command opens an input: once, by its path, and read
// front to back as a stream. Regular files, pipes and FIFOs (/dev/stdin,
// process substitution) work alike; a device is refused at the open, and a
// stream that goes on past maxBytes is refused when it gets there, so no
// command reads for ever.
#pragma once

#include "io/file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class InputFile final : public File {
public:
    // The largest single BM (32768 x 32768 pixels, 1 GiB) and its MAT with
    // every level come well below this; nothing a viewing command shows
    // needs more bytes of one input.
    static constexpr std::uint64_t maxBytes = std::uint64_t{1} << 31;
    static constexpr std::size_t signatureLength = 4;
    // A pipe or FIFO that sends nothing for this long (no writer, or one that
    // has stopped) is given up on, so that no command waits for ever.
    static constexpr int idleSeconds = 20;

    // Opens path for reading, a plain file or an entry of a GOB archive
    // (OpenInput). Raises the FileError of the open, GobFormatError for a
    // damaged archive, and ViewError when path is a device.
    explicit InputFile(const std::string& path);

    const std::string& Path() const { return m_path; }

    // The first bytes (at most signatureLength; fewer when the input is
    // shorter), read ahead and handed out again by Read.
    const std::uint8_t* Signature(std::size_t& length);

    // Raises ViewError once more than maxBytes have come, or when a stream
    // has sent nothing for idleSeconds.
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

    std::string m_path;
    std::unique_ptr<File> m_file;
    std::uint8_t m_signature[signatureLength] = {};
    std::size_t m_signatureLength = 0;
    std::size_t m_signatureServed = 0;
    bool m_signatureRead = false;
    std::uint64_t m_fromFile = 0;
    std::uint64_t m_handedOut = 0;
};

class BufferedReader;

// Reads count bytes and drops them, a piece at a time, so that data a command
// does not use costs no memory. Raises the reader's endOfFile error, at once
// when the input is known to be shorter.
void SkipBytes(BufferedReader& reader, std::uint64_t count);
