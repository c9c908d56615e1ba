/*
 * Checks only that a file option's value is non-empty, not that the file exists.
 */
#include "cmdline/option_values.h"

std::string FileOptionValue(const ReadOption& option) {
    if (option.value.empty()) throw UsageError("empty file name for " + option.Name());
    return option.value;
}
