// vorlix-cli png: a PNG picture of each picture of BM files and of each
// texture of MAT files.
#pragma once

// argv[1] is "png"; the command's arguments follow it. Returns the exit status.
int RunPng(int argc, char** argv);
