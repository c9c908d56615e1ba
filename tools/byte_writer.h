// A growing byte buffer that takes values in little-endian order, one field
// at a time, so that every file of the sample set is laid out exactly as its
// format describes and never depends on how the compiler packs a struct.
#ifndef VORLIX_TOOLS_BYTE_WRITER_H
#define VORLIX_TOOLS_BYTE_WRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteWriter {
public:
    void U8(std::uint8_t value) { m_bytes.push_back(value); }

    void U16(std::uint16_t value) {
        U8(static_cast<std::uint8_t>(value & 0xFFu));
        U8(static_cast<std::uint8_t>(value >> 8));
    }

    // Two's complement, as the formats store signed values.
    void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }

    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value & 0xFFFFu));
        U16(static_cast<std::uint16_t>(value >> 16));
    }

    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }

    // The characters of a text without its terminator, e.g. a signature.
    void Text(const std::string& text) {
        for (char c : text) U8(static_cast<std::uint8_t>(c));
    }

    void Bytes(const std::vector<std::uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }

    void Zeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }

    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& Contents() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

#endif
