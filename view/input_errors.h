// The one place where a viewing command catches: each file it works on is
// one step, and a step's error is reported, naming its file, before the
// command goes on with the next file.
#pragma once

#include <functional>
#include <string>

// Runs step, the work on the file at path; reports its error and returns
// false when it fails. The message names the file the error arose in: its
// file in hand (CException::fileInHand, a palette the step read, say), else
// path. A file error that names no file gets that file as its name; another
// error that names none (running out of memory, a picture too large to draw)
// gets it in front of its text.
bool ForFile(const std::string& path, const std::function<void()>& step);

// The words ForFile reports for the CException being handled (call it only
// from a handler of one), about the file at path.
std::string MessageOfCaughtError(const std::string& path);
