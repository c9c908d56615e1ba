// The running program's own module: its path, its name and its resources.
#pragma once

#include <windows.h>

#include <string>

// The running executable's full path.
std::string ModulePath();

// The executable's module, which holds every resource of the program.
HINSTANCE ResourceInstance();

// String resource id of the program, or "" when it has none.
std::string LoadResourceString(UINT id);

// The application's name, used as the caption of its message boxes: the
// executable's file name without its extension. Worked out on the first call
// and kept, so the application object calls it once at start-up and showing
// it later needs no memory.
const char* ApplicationNameText();
