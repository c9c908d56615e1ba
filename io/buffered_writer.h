// A writer over a File with a 4096-byte buffer. Values are little-endian.
#pragma once

#include "io/file.h"

#include <cstddef>
#include <cstdint>

class BufferedWriter {
public:
    static constexpr std::size_t bufferSize = 4096;

    explicit BufferedWriter(File& file);

    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;

    // Values collect in the buffer, which goes to the file whenever the next
    // value would not fit. A failed write raises FileError and drops the
    // bytes still buffered; a short write raises diskFull with the file's
    // absolute path.
    void WriteByte(std::uint8_t value) {
        if (m_used == bufferSize) Flush();
        m_buffer[m_used++] = value;
    }
    void WriteUInt32(std::uint32_t value);
    void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }
    // The bytes in order, as WriteByte would put them: the buffer is filled
    // to the brim and goes to the file when a further byte is due. What is
    // left then, if it is at least a buffer's worth, goes straight to the
    // file in one write, as the reader's long runs come straight from it.
    void WriteBytes(const std::uint8_t* data, std::size_t count);

    // Writes what is buffered, then closes the file.
    void Close();

    // Writes what is buffered, leaving the file open.
    void Flush();

    // How many bytes have been put into the writer, buffered ones included.
    std::uint64_t BytesWritten() const { return m_flushed + m_used; }

private:
    void WriteToFile(const std::uint8_t* data, std::size_t count);

    File& m_file;
    std::uint8_t m_buffer[bufferSize];
    std::size_t m_used = 0;
    std::uint64_t m_flushed = 0;
};
