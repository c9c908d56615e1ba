/*
 * Asks Windows for the executable's path, module handle and strings, and derives the application's
 * name from that path.
 */
#include "ui/program_module.h"

#include "ui/dialog_values.h"

#include <vector>

std::string ModulePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::string();
        // A path that does not fit is cut off and reported with the buffer's full size, so only a
        // smaller length proves the path complete; otherwise the buffer doubles and the call is
        // repeated.
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

HINSTANCE ResourceInstance() { return ::GetModuleHandleA(nullptr); }

std::string LoadResourceString(UINT id) {
    // A string-table entry holds at most 4097 characters.
    char text[4100];
    const int length = ::LoadStringA(ResourceInstance(), id, text, sizeof text);
    return length > 0 ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

const char* ApplicationNameText() {
    static std::string name;
    // The string is static, so the returned pointer outlives the call.
    if (name.empty()) name = AppNameFromExePath(ModulePath());
    return name.c_str();
}
