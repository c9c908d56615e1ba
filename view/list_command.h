// vorlix-cli list: the entries of GOB archives, a line each (offset, size,
// name, kind), as view/archive_catalogue.h prints them.
#pragma once

// argv[1] is "list"; the command's arguments follow it. Returns the exit status.
int RunList(int argc, char** argv);
