// A reader over a File with a 4096-byte buffer. Values are little-endian.
#pragma once

#include "io/file.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class BufferedReader {
public:
    static constexpr std::size_t bufferSize = 4096;

    explicit BufferedReader(File& file);

    BufferedReader(const BufferedReader&) = delete;
    BufferedReader& operator=(const BufferedReader&) = delete;

    // Each read raises FileError endOfFile (no file name, osError -1, the
    // length at which the file ended) when fewer bytes remain in the file
    // than the value needs.
    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUInt16()); }
    std::uint32_t ReadUInt32();
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    void ReadBytes(std::uint8_t* destination, std::size_t count);
    // As ReadBytes, but the end of the file ends it quietly: returns how
    // many bytes were read, fewer than count only at the end.
    std::size_t ReadUpTo(std::uint8_t* destination, std::size_t count);

    // The bytes still to be read: those buffered plus those left in the file;
    // File::unknownSize when the file cannot tell.
    std::uint64_t RemainingBytes() const;

    // The bytes handed out so far: where the next read starts.
    std::uint64_t Position() const { return m_fromFile - Available(); }

    // The bytes read from the file but not yet handed out.
    std::size_t Buffered() const { return Available(); }

    // Raises the endOfFile error of a read now when fewer than count bytes
    // remain, so that a buffer for them need not be allocated first.
    void RequireBytes(std::uint64_t count) const;

    // Closes the file underneath; nothing may be read afterwards.
    void Close();

private:
    // Makes at least count (at most bufferSize) bytes available in the buffer.
    void Fill(std::size_t count);
    std::size_t Available() const { return m_end - m_position; }

    File& m_file;
    [[noreturn]] void ThrowEnded() const;

    std::uint8_t m_buffer[bufferSize];
    std::uint64_t m_fromFile = 0;  // bytes the file has given so far
    std::size_t m_position = 0;
    std::size_t m_end = 0;
};

// The error a read raises when the file ends before the value does, with
// the length at which it ended when known.
[[noreturn]] void ThrowEndOfFile(std::optional<std::uint64_t> endedAt = std::nullopt);

// Reads count bytes and drops them, a piece at a time, so that data a reader
// does not use costs no memory. Raises the reader's endOfFile error, at once
// when the input is known to be shorter.
void SkipBytes(BufferedReader& reader, std::uint64_t count);
