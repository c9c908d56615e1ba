#include "io/out_of_memory.h"

#include "io/message_table.h"

namespace {

struct OutOfMemoryText {
    char text[OutOfMemory::textCapacity] = {};
    bool loaded = false;
};

OutOfMemoryText& SharedText() {
    static OutOfMemoryText shared;
    if (!shared.loaded) {
        CopyMessageText(VORLIX_TEXT_OUT_OF_MEMORY, shared.text, sizeof shared.text);
        shared.loaded = true;
    }
    return shared;
}

// Made at start-up, so the first report does not have to build it.
const OutOfMemoryText& startupText = SharedText();

}  // namespace

bool OutOfMemory::GetErrorMessage(char* buffer, std::size_t size) const {
    const char* text = SharedText().text;
    return CopyMessageText(text, buffer, size) && buffer[0] != '\0';
}

void ThrowOutOfMemory() { throw OutOfMemory(); }

void ThrowOutOfMemoryInFile(const std::string& path) {
    OutOfMemory error;
    error.fileInHand = path;
    throw error;
}
