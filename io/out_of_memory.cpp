#include "io/out_of_memory.h"

#include "io/message_table.h"

#include <algorithm>
#include <cstring>

namespace {

struct OutOfMemoryText {
    char text[OutOfMemory::textCapacity] = {};
    bool loaded = false;
};

OutOfMemoryText& SharedText() {
    static OutOfMemoryText shared;
    if (!shared.loaded) {
        std::strncpy(shared.text, VORLIX_TEXT_OUT_OF_MEMORY, sizeof shared.text - 1);
        shared.loaded = true;
    }
    return shared;
}

// Made at start-up, so the first report does not have to build it.
const OutOfMemoryText& startupText = SharedText();

}  // namespace

bool OutOfMemory::GetErrorMessage(char* buffer, std::size_t size) const {
    if (size == 0) return false;
    const char* text = SharedText().text;
    const std::size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return length > 0;
}

void ThrowOutOfMemory() { throw OutOfMemory(); }
