// ViewError: an error of the view commands that is not a file error.
#pragma once

#include "io/exception.h"

#include <string>
#include <utility>

// Its text is shown as it is; one raised while drawing a picture
// (namesNoFile) does not know the file, so the command puts the file's path
// before it.
class ViewError : public CException {
public:
    explicit ViewError(std::string text, bool namesNoFile = false)
        : m_text(std::move(text)), m_namesNoFile(namesNoFile) {}
    bool GetErrorMessage(char* buffer, std::size_t size) const override;
    const std::string& Text() const { return m_text; }
    bool NamesNoFile() const { return m_namesNoFile; }

private:
    std::string m_text;
    bool m_namesNoFile;
};
