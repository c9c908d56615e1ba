// The common base of every error the engine raises. Front ends catch this
// type in exactly one place and ask it for the text to show.
#pragma once

#include <cstddef>

class CException {
public:
    virtual ~CException() = default;

    // Copies the message, cut to fit and NUL-terminated, into buffer. Returns
    // false when the error has no text (the buffer then holds "").
    virtual bool GetErrorMessage(char* buffer, std::size_t size) const = 0;
};
