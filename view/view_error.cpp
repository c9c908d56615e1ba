/*
 * Hands out the stored text through CopyMessageText and returns its result.
 */
#include "view/view_error.h"

bool ViewError::GetErrorMessage(char* buffer, std::size_t size) const {
    return CopyMessageText(m_text, buffer, size);
}
