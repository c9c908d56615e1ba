/*
 * Gathers bytes in m_buffer and passes them to the file when room runs out, or on Flush or Close.
 * Destroying the writer flushes nothing, so its user must end with one of those two.
 */
#include "io/buffered_writer.h"

#include "io/file_error.h"

#include <cstring>

BufferedWriter::BufferedWriter(File& file) : m_file(file) {}

void BufferedWriter::WriteUInt32(std::uint32_t value) {
    // The four bytes stay together: with 4094 used, the buffer is flushed first.
    if (bufferSize - m_used < 4) Flush();
    m_buffer[m_used++] = static_cast<std::uint8_t>(value);
    m_buffer[m_used++] = static_cast<std::uint8_t>(value >> 8);
    m_buffer[m_used++] = static_cast<std::uint8_t>(value >> 16);
    m_buffer[m_used++] = static_cast<std::uint8_t>(value >> 24);
}

void BufferedWriter::WriteBytes(const std::uint8_t* data, std::size_t count) {
    if (count == 0) return;
    if (m_used == bufferSize) Flush();
    const std::size_t room = bufferSize - m_used;
    // With 4000 used, 5000 bytes split into 96 that fill the buffer and 4904 written directly.
    const std::size_t part = count < room ? count : room;
    std::memcpy(m_buffer + m_used, data, part);
    m_used += part;
    data += part;
    count -= part;
    if (count == 0) return;

    Flush();
    if (count >= bufferSize) {
        WriteToFile(data, count);
        return;
    }
    std::memcpy(m_buffer, data, count);
    m_used = count;
}

void BufferedWriter::Flush() {
    if (m_used == 0) return;
    // Forget the bytes before writing: whatever the write does, they are not
    // written a second time.
    const std::size_t pending = m_used;
    m_used = 0;
    WriteToFile(m_buffer, pending);
}

void BufferedWriter::WriteToFile(const std::uint8_t* data, std::size_t count) {
    // Counted before the write, since Flush has already zeroed m_used; BytesWritten thus keeps its
    // total even if the write throws.
    m_flushed += count;
    if (m_file.Write(data, count) < count) throw FileError(FileError::diskFull, -1, m_file.AbsolutePath());
}

void BufferedWriter::Close() {
    Flush();
    m_file.Close();
}
