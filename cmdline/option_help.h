// The option list of a --help text in the layout of GNU tools:
//
//   -p, --palette=FILE     Dark Forces palette (PAL); default: Standard.pal in
//                            DIRECTORY, else beside this program
//       --no-convert       keep the Dark Forces palette indices
//
// each option on a line of its own with its value in capitals, the
// descriptions in one column, wrapped to stay within 79 columns.
#pragma once

#include "cmdline/option_reader.h"

#include <string>
#include <vector>

// The lines of table, each with the description the table gives it.
std::string OptionHelp(const std::vector<OptionLine>& table);
