// The common base of every error the engine raises. Front ends catch this
// type in exactly one place and ask it for the text to show.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The room of every message buffer: the longest message is 511 characters,
// and its terminating NUL makes 512.
constexpr std::size_t messageCapacity = 512;

class CException {
public:
    virtual ~CException() = default;

    // Copies the message, cut to fit and NUL-terminated, into buffer. Returns
    // false when the error has no text (the buffer then holds ""). The one
    // accessor every error gives; it needs no memory of its own, so an
    // OutOfMemory can be shown with none left.
    virtual bool GetErrorMessage(char* buffer, std::size_t size) const = 0;

    // The same text as a string, of at most messageCapacity - 1 characters;
    // "" when the error has none.
    std::string MessageText() const;
};

// Copies text into buffer, cut to size - 1 and to messageCapacity - 1
// characters, and NUL-terminates it. Returns false, copying nothing, when
// size is 0.
bool CopyMessageText(std::string_view text, char* buffer, std::size_t size);
