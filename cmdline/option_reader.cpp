/*
 * Hands out one option per call of Next, in the manner of GNU getopt_long, and sets operands aside
 * in m_operands, even those between options. m_index is the argument in hand; m_cluster is the
 * position inside a group of short options, 0 when none is open, which lets Next resume the group.
 * The operands are complete only once Next has returned nothing. Input that doesn't fit the table
 * raises UsageError.
 */
#include "cmdline/option_reader.h"

#include "cmdline/usage_error.h"

#include <utility>

std::string ReadOption::Name() const { return std::string("--") + definition->longName; }

OptionReader::OptionReader(std::vector<std::string> arguments, const std::vector<OptionLine>& table)
    : m_arguments(std::move(arguments)), m_table(table) {}

std::optional<ReadOption> OptionReader::Next() {
    while (m_cluster == 0) {
        if (m_index >= m_arguments.size()) return std::nullopt;
        const std::string& argument = m_arguments[m_index];
        // A lone "-" is an operand, and so is whatever follows "--", which is itself dropped.
        if (m_optionsEnded || argument.size() < 2 || argument[0] != '-') {
            m_operands.push_back(argument);
            ++m_index;
        } else if (argument == "--") {
            m_optionsEnded = true;
            ++m_index;
        } else if (argument[1] == '-') {
            return Long(argument);
        } else {
            m_cluster = 1;
        }
    }
    return NextShort();
}

std::optional<ReadOption> OptionReader::NextShort() {
    const std::string& argument = m_arguments[m_index];
    const char letter = argument[m_cluster++];
    const OptionDefinition* definition = nullptr;
    for (const OptionLine& line : m_table) {
        if (line.definition->shortName == letter) definition = line.definition;
    }
    if (definition == nullptr) throw UsageError("invalid option -- " + Quoted(std::string(1, letter)));

    ReadOption option{definition, std::string()};
    const bool clusterEnds = m_cluster == argument.size();
    if (definition->valueName != nullptr) {
        // The rest of the cluster is the value ("-m4"), or else the next argument.
        if (!clusterEnds) {
            // In "-vm4", where only m takes a value, the first call returns v and leaves m_cluster
            // at 2; the second reads m, and the rest from 3 is "4".
            option.value = argument.substr(m_cluster);
        } else if (m_index + 1 < m_arguments.size()) {
            // The next argument is taken whatever it looks like, even with a leading dash; the
            // increment below then passes over it.
            option.value = m_arguments[++m_index];
        } else {
            throw UsageError("option requires an argument -- " + Quoted(std::string(1, letter)));
        }
        m_cluster = 0;
        ++m_index;
    } else if (clusterEnds) {
        m_cluster = 0;
        ++m_index;
    }
    return option;
}

ReadOption OptionReader::Long(const std::string& argument) {
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionDefinition* definition = FindLong(name, argument);
    // Moves on before the value is read, so m_index already stands at a value given as an argument
    // of its own.
    ++m_index;

    ReadOption option{definition, std::string()};
    if (definition->valueName != nullptr) {
        if (equals != std::string::npos) {
            // "--name=" gives an empty value and leaves the next argument alone.
            option.value = argument.substr(equals + 1);
        } else if (m_index < m_arguments.size()) {
            option.value = m_arguments[m_index++];
        } else {
            throw UsageError("option " + Quoted(option.Name()) + " requires an argument");
        }
    } else if (equals != std::string::npos) {
        throw UsageError("option " + Quoted(option.Name()) + " doesn't allow an argument");
    }
    return option;
}

const OptionDefinition* OptionReader::FindLong(const std::string& name, const std::string& argument) const {
    std::vector<const OptionDefinition*> beginning;
    for (const OptionLine& line : m_table) {
        const std::string longName = line.definition->longName;
        // An exact name wins at once, even when longer names begin with it.
        if (longName == name) return line.definition;
        // With mipmaps and mip-filter in the table, "--mipm" finds the first and "--mip" is
        // ambiguous. An empty name, as in "--=x", would begin them all, so it is kept out and ends
        // as unrecognized.
        if (!name.empty() && longName.compare(0, name.size(), name) == 0) beginning.push_back(line.definition);
    }
    if (beginning.size() == 1) return beginning.front();
    if (beginning.empty()) throw UsageError("unrecognized option " + Quoted(argument));
    std::string possibilities;
    for (const OptionDefinition* definition : beginning) possibilities += " " + Quoted(std::string("--") + definition->longName);
    throw UsageError("option " + Quoted("--" + name) + " is ambiguous; possibilities:" + possibilities);
}
