#include "view/view_error.h"

#include <algorithm>
#include <cstring>

bool ViewError::GetErrorMessage(char* buffer, std::size_t size) const {
    if (size == 0) return false;
    const std::size_t length = std::min(m_text.size(), size - 1);
    std::memcpy(buffer, m_text.data(), length);
    buffer[length] = '\0';
    return true;
}
