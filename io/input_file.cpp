#include "io/input_file.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

int (*inputStopRequest)() = nullptr;

// A wait for a stream is cut into slices this long, between which a stop
// request is looked for: short enough to be at once for a person.
constexpr int waitSliceMilliseconds = 50;

}  // namespace

void SetInputStopRequest(int (*stopRequest)()) { inputStopRequest = stopRequest; }

bool InputStopped::GetErrorMessage(char* buffer, std::size_t size) const {
    return CopyMessageText("stopped while waiting for " + m_path, buffer, size);
}

InputRefused::InputRefused(Kind refusal, std::string path, std::string what)
    : FileError(refusal, -1, std::move(path)), m_what(std::move(what)) {}

bool InputRefused::GetErrorMessage(char* buffer, std::size_t size) const {
    return CopyMessageText(fileName + m_what, buffer, size);
}

InputRefused InputRefused::Device(std::string path) {
    return InputRefused(invalidFile, std::move(path),
                        " is a device, not a file: the viewing commands read files, pipes and FIFOs.");
}

InputRefused InputRefused::Idle(std::string path) {
    return InputRefused(hardIO, std::move(path),
                        " sent nothing for " + std::to_string(InputFile::idleSeconds) +
                            " seconds; is anything writing to it?");
}

InputRefused InputRefused::TooLong(std::string path) {
    return InputRefused(invalidFile, std::move(path),
                        " goes on past " + std::to_string(InputFile::maxBytes) +
                            " bytes, more than any file the viewing commands read.");
}

InputFile::InputFile(std::unique_ptr<File> file, std::string path) : m_path(std::move(path)), m_file(std::move(file)) {
    if (m_file->IsDevice()) throw InputRefused::Device(m_path);
}

InputFile::InputFile(const std::string& path) : InputFile(OpenForReading(path), path) {}

const std::uint8_t* InputFile::Signature(std::size_t& length) {
    if (!m_signatureRead) {
        m_signatureRead = true;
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
    if (!WaitWithinIdleTime()) throw InputRefused::Idle(m_path);
    const std::size_t got = m_file->Read(buffer, size);
    m_fromFile += got;
    if (m_fromFile > maxBytes) throw InputRefused::TooLong(m_path);
    return got;
}

bool InputFile::WaitWithinIdleTime() {
    if (inputStopRequest == nullptr) return m_file->WaitForBytes(idleSeconds * 1000);
    for (int waited = 0; waited < idleSeconds * 1000; waited += waitSliceMilliseconds) {
        // Only a wait gives way: bytes that are there are read, as a file's are.
        if (m_file->WaitForBytes(waitSliceMilliseconds)) return true;
        if (const int signal = inputStopRequest()) throw InputStopped(signal, m_path);
    }
    return false;
}

std::size_t InputFile::Write(const std::uint8_t*, std::size_t) {
    throw FileError(FileError::accessDenied, -1, m_path);
}

void InputFile::Close() { m_file->Close(); }

std::uint64_t InputFile::RemainingBytes() const {
    const std::uint64_t inFile = m_file->RemainingBytes();
    if (inFile == unknownSize) return unknownSize;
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
