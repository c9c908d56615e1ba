// The common base of every error the engine raises. Front ends catch this
// type in exactly one place and ask it for the text to show.
#pragma once

#include <cstddef>
#include <new>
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

    // The file the code that passed the error on was reading or writing (an
    // input, the palette, a MAT being written); "" when none held one. Apart
    // from the text: a front end decides whether its message names it.
    std::string fileInHand;
};

// Copies text into buffer, cut to size - 1 and to messageCapacity - 1
// characters, and NUL-terminates it. Returns false, copying nothing, when
// size is 0.
bool CopyMessageText(std::string_view text, char* buffer, std::size_t size);

// Raises OutOfMemory with fileInHand set to path.
[[noreturn]] void ThrowOutOfMemoryInFile(const std::string& path);

// Runs step, the work on the file at path, and returns what it returns. An
// error passing out of it that has no file in hand yet gets path and goes on
// (running out of memory as OutOfMemory), so the innermost holder of a file
// names it. Nothing is handled here: the front end's one catch words it.
template <typename Step>
decltype(auto) WithFileInHand(const std::string& path, Step&& step) {
    try {
        return step();
    } catch (CException& error) {
        if (error.fileInHand.empty()) error.fileInHand = path;
        throw;
    } catch (const std::bad_alloc&) {
        ThrowOutOfMemoryInFile(path);
    }
}
