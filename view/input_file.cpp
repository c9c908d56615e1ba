/*
 * Serves an input as one forward stream whose first four bytes can be looked at before reading
 * begins. Signature fills a small buffer, Read hands that buffer out first and then turns to the
 * file, and ReadToEnd goes through Read. Both ways to the file pass ReadFromFile, which keeps the
 * idle and size limits. m_fromFile counts bytes taken from the file and m_handedOut those given
 * out by Read; they differ by the signature bytes still held.
 */
#include "view/input_file.h"

#include "view/view_error.h"
#include "formats/input_source.h"
#include "io/buffered_reader.h"
#include "io/file_error.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The path may run into a GOB archive (DARK.GOB/SECBASE.PAL); the entry is
// then read as a file of its own.
InputFile::InputFile(const std::string& path) : m_path(path), m_file(OpenInput(path)) {
    if (m_file->IsDevice())
        throw ViewError(path + " is a device, not a file: the viewing commands read files, pipes and FIFOs.");
}

const std::uint8_t* InputFile::Signature(std::size_t& length) {
    if (!m_signatureRead) {
        // Set before the reads, so that a later call returns the same bytes even when the input
        // held fewer than four.
        m_signatureRead = true;
        // A pipe may deliver fewer bytes than asked for, say 1 and then 3, so only four bytes or a
        // read of 0 ends the loop.
        while (m_signatureLength < signatureLength) {
            const std::size_t got = ReadFromFile(m_signature + m_signatureLength, signatureLength - m_signatureLength);
            if (got == 0) break;
            m_signatureLength += got;
        }
    }
    length = m_signatureLength;
    return m_signature;
}

std::size_t InputFile::Read(std::uint8_t* buffer, std::size_t size) {
    std::size_t got = 0;
    if (m_signatureServed < m_signatureLength) {
        // Only held bytes are served in this call: with 4 held, a request for 100 returns 4. A
        // short count is therefore not the end of the input.
        got = std::min(size, m_signatureLength - m_signatureServed);
        std::memcpy(buffer, m_signature + m_signatureServed, got);
        m_signatureServed += got;
    } else {
        m_signatureRead = true;  // nothing may be read ahead once reading has begun
        got = ReadFromFile(buffer, size);
    }
    m_handedOut += got;
    return got;
}

std::size_t InputFile::ReadFromFile(std::uint8_t* buffer, std::size_t size) {
    if (!m_file->WaitForBytes(idleSeconds * 1000))
        throw ViewError(m_path + " sent nothing for " + std::to_string(idleSeconds) +
                        " seconds; is anything writing to it?");
    const std::size_t got = m_file->Read(buffer, size);
    m_fromFile += got;
    // Checked after counting, so exactly 2147483648 bytes are accepted and one more is refused.
    if (m_fromFile > maxBytes)
        throw ViewError(m_path + " goes on past " + std::to_string(maxBytes) +
                        " bytes, more than any file the viewing commands read.");
    return got;
}

std::size_t InputFile::Write(const std::uint8_t*, std::size_t) {
    throw FileError(FileError::accessDenied, -1, m_path);
}

void InputFile::Close() { m_file->Close(); }

std::uint64_t InputFile::RemainingBytes() const {
    const std::uint64_t inFile = m_file->RemainingBytes();
    if (inFile == unknownSize) return unknownSize;
    // Held signature bytes have left the file but not this object: after the look-ahead a
    // 1000-byte file has 996 bytes left plus 4 held, still 1000.
    return inFile + (m_signatureLength - m_signatureServed);
}

std::uint64_t InputFile::ReadToEnd() {
    std::vector<std::uint8_t> piece(64 * 1024);
    std::uint64_t count = 0;
    for (;;) {
        const std::size_t got = Read(piece.data(), piece.size());
        if (got == 0) return count;
        count += got;
    }
}

void SkipBytes(BufferedReader& reader, std::uint64_t count) {
    reader.RequireBytes(count);
    std::uint8_t piece[4096];
    while (count > 0) {
        // The minimum is taken in 64 bits and is at most 4096, so the cast loses nothing even
        // where size_t has 32 bits.
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof piece));
        reader.ReadBytes(piece, size);
        count -= size;
    }
}
