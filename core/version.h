// The program's version, shared by the command line and the resource script.
#pragma once

#define VORLIX_VERSION_MAJOR 1
#define VORLIX_VERSION_MINOR 3
#define VORLIX_VERSION_PATCH 5
#define VORLIX_VERSION_BUILD 1
#define VORLIX_VERSION_TEXT "1.3.5.1"
// The same numbers as the version resource writes them.
#define VORLIX_VERSION_RESOURCE_TEXT "1, 3, 5, 1"
