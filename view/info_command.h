// vorlix-cli info: the header fields of BM, MAT, PAL and CMP files.
#pragma once

// argv[1] is "info"; the command's arguments follow it. Returns the exit status.
int RunInfo(int argc, char** argv);
