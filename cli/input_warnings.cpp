/*
 * Builds the texts of warnings about a run's inputs and leaves printing them to the caller. One
 * function compares all names of a run with each other; the other looks at the first bytes of a
 * single open file.
 */
#include "cli/input_warnings.h"

#include "core/output_name.h"
#include "formats/bm_image.h"
#include "formats/kind_warnings.h"
#include "io/file.h"
#include "io/quoted_name.h"

#include <cstdint>
#include <map>

std::vector<std::string> SharedOutputWarnings(const std::vector<std::string>& names, bool lowerCase) {
    std::map<std::string, std::vector<std::string>> writers;
    std::vector<std::string> outputs;  // in the order first met
    for (const std::string& name : names) {
        const std::string output = QuotedName(lowerCase ? LowerCaseName(MatName(name)) : MatName(name));
        // The map sorts by name, so outputs keeps the order of first meeting; an empty list marks
        // an output not met before.
        if (writers[output].empty()) outputs.push_back(output);
        writers[output].push_back(QuotedName(name));
    }
    std::vector<std::string> warnings;
    for (const std::string& output : outputs) {
        const std::vector<std::string>& inputs = writers[output];
        if (inputs.size() < 2) continue;
        std::string listed;
        // Three inputs are joined as "A, B and C", two as "A and B".
        for (std::size_t i = 0; i < inputs.size(); ++i)
            listed += (i == 0 ? "" : i + 1 == inputs.size() ? " and " : ", ") + inputs[i];
        warnings.push_back(listed + (inputs.size() == 2 ? " both" : " all") + " write " + output +
                           ", which will hold " + inputs.back() + " (converted last)");
    }
    return warnings;
}

std::optional<std::string> TextureWarning(const std::string& path, File& file) {
    std::uint8_t head[4];
    std::size_t length = 0;
    // A read may give fewer bytes than asked for, so it is repeated until four are there or the
    // file ends.
    while (length < sizeof head) {
        const std::size_t got = file.Read(head + length, sizeof head - length);
        if (got == 0) break;
        length += got;
    }
    if (IsBmSignature(head, length)) return std::nullopt;
    const std::uint64_t rest = file.RemainingBytes();
    // The bytes already read are added back to give the whole size: 4 read and 96 left make 100.
    // The unknown-size marker is passed on untouched, as adding to it would make it look like a
    // real size.
    return KindWarning(path, "no BM signature", head, length, rest == File::unknownSize ? rest : rest + length, "a BM");
}
