// What the command lines share: options read by GNU's rules, numbers read
// strictly, and the option list of a --help text.
#include "cmdline/decimal_number.h"
#include "cmdline/option_help.h"
#include "cmdline/option_reader.h"
#include "cmdline/usage_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the option reader, the strict number parsers and the help formatter on fixed inputs and
// compares their results with literal expectations. The reader tests share one option table:
// ReadAll flattens a whole command line into strings, and UsageErrorOf runs the same path but
// keeps only the message of the fault that stopped it. The number tests call the parsers directly,
// where a bad text gives an empty optional, and then through the option wrappers, where it throws
// UsageError. The last two tests build tables of their own, since they depend on which definition
// object is used and on exact column widths.
const std::vector<OptionDefinition> definitions = {
    {'p', "palette", "FILE", "the palette"},
    {'m', "mipmaps", "N", "mipmap levels"},
    {'q', "quiet", nullptr, "say nothing"},
    {'\0', "no-convert", nullptr, "keep the indices"},
    {'\0', "no-colour", nullptr, "an option that shares a beginning with --no-convert"},
};
// Must stay below definitions: globals in one source file are initialised in the order they are
// declared, so the other way round this would copy from a vector not yet constructed.
const std::vector<OptionLine> table(definitions.begin(), definitions.end());

// Every option read, as "name=value" ("name" alone for a switch), then the
// operands as "operand:text".
std::vector<std::string> ReadAll(const std::vector<std::string>& arguments) {
    OptionReader reader(arguments, table);
    std::vector<std::string> read;
    // Next gives an empty optional once no option is left. Operands are asked for only after that,
    // because options may still follow an operand, as in "dir -m 4".
    while (const std::optional<ReadOption> option = reader.Next()) {
        // The long name is printed whichever spelling was typed, so -p, --pal and --palette
        // compare alike. A null valueName marks a switch; an option given an empty value still
        // shows its "=", as in "palette=".
        read.push_back(std::string(option->definition->longName) +
                       (option->definition->valueName != nullptr ? "=" + option->value : std::string()));
    }
    for (const std::string& operand : reader.Operands()) read.push_back("operand:" + operand);
    return read;
}

// What was read before the fault is dropped. Only UsageError is caught, so any other exception
// fails the calling test.
std::string UsageErrorOf(const std::vector<std::string>& arguments) {
    try {
        ReadAll(arguments);
    } catch (const UsageError& error) {
        return error.what();
    }
    // Equals no expected message, so a command line wrongly accepted shows up as a mismatch.
    return "(no error)";
}

TEST(OptionReader, ReadsEverySpellingOfGnuTools) {
    // In "-qm4" q takes no value, so reading goes on to m, which takes the remaining "4"; in
    // "-pa.pal" p takes everything after it. "--no-conv" is enough because --no-colour parts from
    // it after "no-co".
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"--palette=a.pal", "dir"}, {"palette=a.pal", "operand:dir"}},
        {{"--palette", "a.pal", "dir"}, {"palette=a.pal", "operand:dir"}},
        {{"-p", "a.pal", "dir"}, {"palette=a.pal", "operand:dir"}},
        {{"-pa.pal", "dir"}, {"palette=a.pal", "operand:dir"}},
        {{"-qm4", "dir"}, {"quiet", "mipmaps=4", "operand:dir"}},  // a cluster ending in a value
        {{"-qq"}, {"quiet", "quiet"}},
        {{"dir", "-m", "4"}, {"mipmaps=4", "operand:dir"}},  // options after an operand
        {{"-m", "-1", "dir"}, {"mipmaps=-1", "operand:dir"}},  // a value that looks like an option
        {{"--mipmaps", "--quiet"}, {"mipmaps=--quiet"}},
        {{"--palette=", "dir"}, {"palette=", "operand:dir"}},
        {{"--pal=x", "--mip", "2"}, {"palette=x", "mipmaps=2"}},  // beginnings that fit one option
        {{"--no-conv"}, {"no-convert"}},
        {{"--", "-q", "--palette"}, {"operand:-q", "operand:--palette"}},
        {{"a", "-", "b"}, {"operand:a", "operand:-", "operand:b"}},
        {{}, {}},
    };
    for (const auto& [arguments, expected] : cases) {
        std::string shown;
        // Brackets keep the borders between arguments visible in a failure: [-m][4] is not [-m4].
        for (const std::string& argument : arguments) shown += "[" + argument + "]";
        SCOPED_TRACE(shown);
        EXPECT_EQ(ReadAll(arguments), expected);
    }
}

TEST(OptionReader, WordsEveryFaultAsGetoptLongDoes) {
    // A shortened name that fits one option is reported in full ("--pal" as '--palette'), while an
    // unknown or ambiguous one is quoted as typed. The possibilities are listed in table order.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unrecognized option '--bogus'"},
        {{"--bogus=1"}, "unrecognized option '--bogus=1'"},
        {{"-x"}, "invalid option -- 'x'"},
        {{"-qx"}, "invalid option -- 'x'"},
        {{"--palette"}, "option '--palette' requires an argument"},
        {{"--pal"}, "option '--palette' requires an argument"},
        {{"-p"}, "option requires an argument -- 'p'"},
        {{"-qp"}, "option requires an argument -- 'p'"},
        {{"--quiet=1"}, "option '--quiet' doesn't allow an argument"},
        {{"--no"}, "option '--no' is ambiguous; possibilities: '--no-convert' '--no-colour'"},
        {{"--bogus", "--palette"}, "unrecognized option '--bogus'"},  // the first fault in order
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(UsageErrorOf(arguments), message);
    }
}

TEST(DecimalNumbers, IntegersAreDecimalDigitsWithinThirtyTwoBits) {
    // An empty pair of braces means no number. "010" is ten, not octal eight, and the limits are
    // tried on both sides: 2147483647 is taken, 2147483648 refused. The last text is a full-width
    // 4, which is not an ASCII digit.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"4", 4},           {"-1", -1},          {"+2", 2},          {"010", 10},
        {"0", 0},           {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"2147483648", {}}, {"99999999999", {}}, {"0x10", {}},       {" 4", {}},
        {"4 ", {}},         {"1.0", {}},         {"1e3", {}},        {"", {}},
        {"-", {}},          {"+-1", {}},         {"４", {}},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseDecimalInteger(text), value);
    }
}

TEST(DecimalNumbers, NumbersAreDecimalFractionsWithAnExponent) {
    // Values are compared exactly, so "0.1" must give the very double the literal 0.1 has. "1e999"
    // and "1e-999" lie outside the range of a double and are refused instead of becoming infinity
    // or zero.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"2.5", 2.5},   {"2", 2.0},      {"2.", 2.0},       {".5", 0.5},      {"-0.25", -0.25},
        {"+1", 1.0},    {"1e-3", 1e-3},  {"2.5E2", 250.0},  {"1e+2", 100.0},  {"0.1", 0.1},
        {"inf", {}},    {"nan", {}},     {"infinity", {}},  {"0x10", {}},     {"1,5", {}},
        {" 2.5", {}},   {"2.5 ", {}},    {"1e", {}},        {"e5", {}},       {".", {}},
        {"", {}},       {"1e999", {}},   {"1e-999", {}},    {"1.5.2", {}},    {"--1", {}},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseDecimalNumber(text), value);
    }
}

TEST(DecimalNumbers, OptionsGiveOneWordingForEveryBadNumber) {
    for (const char* text : {"abc", "0x10", "99999999999", ""}) {
        try {
            DecimalIntegerOption("--mipmaps", text);
            // Reached only when nothing was thrown; the failure is recorded and the loop goes on
            // to the next text.
            ADD_FAILURE() << text << " was taken";
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), "invalid number for --mipmaps: '" + std::string(text) + "'");
        }
    }
    try {
        DecimalNumberOption("--weight", "nan");
        ADD_FAILURE() << "nan was taken";
    } catch (const UsageError& error) {
        // Both sides are C strings, so EXPECT_EQ would compare their addresses rather than their
        // text.
        EXPECT_STREQ(error.what(), "invalid number for --weight: 'nan'");
    }
}

TEST(OptionReader, TellsOptionsApartByTheirDefinitionNotTheirName) {
    const OptionDefinition quiet = {'q', "quiet", nullptr, "say nothing"};
    const OptionDefinition copy = quiet;  // the same name, another option
    const std::vector<OptionLine> commandTable = {{quiet, "print no warnings"}};
    OptionReader reader({"--quiet"}, commandTable);
    const std::optional<ReadOption> option = reader.Next();
    // Stops the test here if nothing was read, since the lines below dereference the optional.
    ASSERT_TRUE(option.has_value());
    EXPECT_TRUE(option->Is(quiet));
    // Every field of the copy is equal, so Is must go by the object itself. Code that asks about
    // an option has to use the same definition object its table was made from.
    EXPECT_FALSE(option->Is(copy));
    // The line's own help stands in the help, the definition's nowhere.
    EXPECT_EQ(OptionHelp(commandTable), "  -q, --quiet  print no warnings\n");
}

TEST(OptionHelp, LinesUpTheDescriptionsAndWrapsThemWithinSeventyNineColumns) {
    // The last option takes 37 characters, too wide for the 30-column limit, so its description
    // moves to the next line. Wrapped lines are indented by 32, two more than the first; the
    // second one ends at column 75, and adding " program" would reach 83.
    const std::vector<OptionDefinition> helpDefinitions = {
        {'p', "palette", "FILE",
         "Dark Forces palette (PAL); default: Standard.pal in DIRECTORY, else beside this program"},
        {'\0', "no-convert", nullptr, "keep the indices"},
        {'\0', "a-very-long-option-name", "VALUE", "stands on a line of its own"},
    };
    // The option column is as wide as the widest option that fits in 30
    // columns; a wider one stands above its description.
    EXPECT_EQ(OptionHelp(std::vector<OptionLine>(helpDefinitions.begin(), helpDefinitions.end())),
              "  -p, --palette=FILE          Dark Forces palette (PAL); default:\n"
              "                                Standard.pal in DIRECTORY, else beside this\n"
              "                                program\n"
              "      --no-convert            keep the indices\n"
              "      --a-very-long-option-name=VALUE\n"
              "                              stands on a line of its own\n");
}

}  // namespace
