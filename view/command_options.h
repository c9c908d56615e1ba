// What the viewing commands do alike on their command lines: the palette
// options, numbers within bounds, and the one place where a command's usage
// error is reported or its help printed.
#pragma once

#include "cmdline/option_reader.h"
#include "view/palettes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The lines of --palette and --colormap (cmdline/shared_options.h) in a
// viewing command's option table, with the help they have there.
extern const OptionLine paletteOptionLine;
extern const OptionLine colormapOptionLine;

// Applies --palette or --colormap to options; returns whether option was
// one of them. An empty file name raises UsageError.
bool ApplyPaletteOption(const ReadOption& option, PaletteOptions& options);

// A whole number, read as strictly as the converter's numbers ("010" is ten;
// no blanks, "0x" or exponent), within [minimum, maximum]. Raises UsageError
// "invalid number for --columns: 'abc'" or "--columns must be from 1 to
// 1000, not '0'".
std::int32_t DecimalIntegerWithin(const ReadOption& option, std::int32_t minimum, std::int32_t maximum);

// Reads the arguments after the command's name ("png") with read, which
// raises UsageError for a mistake and returns false when --help asks for
// the help. Returns the exit status when the command ends here: exitUsage
// after reporting a mistake, exitDone after printing help() on standard
// output; nothing when the command is to run.
std::optional<int> ReadCommandLine(const char* command, int argc, char** argv,
                                   const std::function<bool(const std::vector<std::string>&)>& read,
                                   std::string (*help)());
