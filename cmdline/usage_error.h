// UsageError: a command line that cannot be obeyed. Raised where the fault is
// found, reported by the command's one catch as GNU tools report theirs:
//
//   vorlix-cli: invalid number for --mipmaps: 'abc'
//   Try 'vorlix-cli --help' for more information.
//
// and the program then exits with exitUsage.
#pragma once

#include <stdexcept>
#include <string>

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prints error as above, with command ("vorlix-cli", "vorlix-cli png") in
// the pointer to its help; returns exitUsage.
int ReportUsageError(const std::string& command, const UsageError& error);

// Text quoted as GNU tools quote a name or value in a message: 'abc'.
std::string Quoted(const std::string& text);
