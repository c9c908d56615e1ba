/*
 * Bounds message text to fixed buffers.
 */
#include "io/exception.h"

#include <algorithm>
#include <cstring>

std::string CException::MessageText() const {
    char buffer[messageCapacity];
    if (!GetErrorMessage(buffer, sizeof buffer)) return std::string();
    return buffer;
}

bool CopyMessageText(std::string_view text, char* buffer, std::size_t size) {
    if (size == 0) return false;
    // Each limit leaves room for the NUL: 600 characters become 511 in a 512-byte buffer and 9 in
    // a 10-byte one.
    const std::size_t length = std::min({text.size(), size - 1, messageCapacity - 1});
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return true;
}
