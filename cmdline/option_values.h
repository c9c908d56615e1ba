// The values of options that several commands read alike: file names and
// words from a fixed set. Each raises UsageError in the same words for
// every command, so that a mistake reads the same wherever it is made.
#pragma once

#include "cmdline/option_reader.h"
#include "cmdline/usage_error.h"

#include <optional>
#include <string>

// The value of an option that names a file; "" raises UsageError
// "empty file name for --palette".
std::string FileOptionValue(const ReadOption& option);

// The value that named gives for the option's word; a word it does not know
// raises UsageError "invalid argument 'cielab' for --match".
template <typename Value>
Value NamedOptionValue(const ReadOption& option, std::optional<Value> (*named)(const std::string&)) {
    const std::optional<Value> value = named(option.value);
    if (!value) throw UsageError("invalid argument " + Quoted(option.value) + " for " + option.Name());
    return *value;
}
