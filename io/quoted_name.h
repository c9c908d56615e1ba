// A file name as it is printed: unchanged when it holds no control character,
// so plain names print as they always have; else quoted as the shell would
// read it back, the way GNU tools quote such names ("ls
// --quoting-style=shell-escape"): 'a'$'\n''b'. A name can then neither forge
// a line of output nor send escape sequences to a terminal.
#pragma once

#include <string>

std::string QuotedName(const std::string& name);
