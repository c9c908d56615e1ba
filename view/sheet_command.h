// vorlix-cli sheet: the contact sheet of a converted directory, written as
// one PNG file, and each picture's colour error printed.
#pragma once

// argv[1] is "sheet"; the command's arguments follow it. Returns the exit status.
int RunSheet(int argc, char** argv);
