// A command line read by the rules of GNU tools (those of getopt_long), the
// same on every platform:
//
//   --name=VALUE  --name VALUE    a long option and its value
//   -n VALUE  -nVALUE             a short option and its value
//   -abc                          several short options that take no value
//   --na                          any beginning of a long name that fits one option only
//   --                            the end of the options: all that follows is operands
//   -                             an operand
//
// Options and operands may come in any order; the operands keep theirs. An
// option's value is the next argument whatever it looks like, so
// "--mipmaps -1" gives -1.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One option, defined once for every command that takes it. An option is
// told apart by its definition's address, never by its name.
struct OptionDefinition {
    char shortName;           // '\0' when the option has no short form
    const char* longName;     // without the leading "--"
    const char* valueName;    // how the help names the value ("FILE"); nullptr when it takes none
    const char* description;  // for the help; "\n" nowhere, the help wraps it
};

// A line of one command's option table: a definition, and the help text this
// command gives it where the option means something else there.
struct OptionLine {
    constexpr OptionLine(const OptionDefinition& option, const char* ownDescription = nullptr)
        : definition(&option), description(ownDescription != nullptr ? ownDescription : option.description) {}
    OptionLine(const OptionDefinition&&, const char* = nullptr) = delete;  // a definition outlives the table

    const OptionDefinition* definition;
    const char* description;
};

struct ReadOption {
    const OptionDefinition* definition;
    std::string value;  // empty for an option that takes none

    // "--mipmaps", however the option was written.
    std::string Name() const;

    // Whether this is the option of that definition.
    bool Is(const OptionDefinition& option) const { return definition == &option; }
};

class OptionReader {
public:
    // table must outlive the reader.
    OptionReader(std::vector<std::string> arguments, const std::vector<OptionLine>& table);

    // The next option in command-line order, or nothing once all are read.
    // Raises UsageError, worded as getopt_long words it, for an option that
    // is unknown or ambiguous, lacks its value, or has one it does not take.
    std::optional<ReadOption> Next();

    // The operands passed so far: all of them once Next has returned nothing.
    const std::vector<std::string>& Operands() const { return m_operands; }

private:
    std::optional<ReadOption> NextShort();
    ReadOption Long(const std::string& argument);
    const OptionDefinition* FindLong(const std::string& name, const std::string& argument) const;

    std::vector<std::string> m_arguments;
    const std::vector<OptionLine>& m_table;
    std::size_t m_index = 0;    // the argument being read
    std::size_t m_cluster = 0;  // inside "-abc", the position of the next letter; 0 outside
    bool m_optionsEnded = false;
    std::vector<std::string> m_operands;
};
