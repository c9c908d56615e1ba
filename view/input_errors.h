// How the view commands word an error: every message names the input it is
// about, and a file's error is reported before the command goes on with the
// next file.
#pragma once

#include "io/exception.h"

#include <functional>
#include <string>

// The text of an error about the input at path: an error that names no file
// (the reader's end of file, running out of memory, a picture too large to
// draw) gets path put in or before it, so that every message says which
// input it is about.
std::string MessageOf(CException& error, const std::string& path);

// Runs action, which reads the input at path, and lets its error go on
// carrying that path (as MessageOf would word it), so that a caller catching
// it for another file still blames the right one.
void NamingErrors(const std::string& path, const std::function<void()>& action);

// Runs action for one file; reports its error and returns false when it fails.
bool ForFile(const std::string& path, const std::function<void()>& action);
