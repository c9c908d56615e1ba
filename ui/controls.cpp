/*
 * Reads a control's text by asking for its length first.
 */
#include "ui/controls.h"

#include <vector>

std::string CControl::GetWindowText() const {
    const int length = ::GetWindowTextLengthA(m_hWnd);
    if (length <= 0) return std::string();
    // The extra char holds the terminating null, which length leaves out.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    const int copied = ::GetWindowTextA(m_hWnd, text.data(), length + 1);
    return std::string(text.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}
