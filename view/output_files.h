// Where a viewing command writes. Every output is named before anything is
// put in place and checked against the others, the inputs and the
// directories there; each picture is written under a temporary name beside
// its place and renamed into it when whole, so that an interrupted command
// leaves no half-written picture and a refused one replaces nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class RgbPicture;

class OutputFiles {
public:
    OutputFiles() = default;
    // Removes every temporary file not renamed into place.
    ~OutputFiles();
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // A file of the command that no output may replace.
    void AddInput(const std::string& path);

    // Names an output; source says what it shows, for the messages. Returns
    // its number for Write and PutInPlace.
    std::size_t Plan(const std::string& path, const std::string& source);

    const std::string& PathOf(std::size_t output) const { return m_outputs[output].path; }

    // One message for each output that shares its name with an earlier one,
    // is one of the inputs, or is an existing directory. Empty when there is none.
    std::vector<std::string> Conflicts() const;

    // Writes picture as a PNG under the output's temporary name. Raises
    // FileError, OutOfMemory.
    void Write(std::size_t output, const RgbPicture& picture);

    // Renames a written output into place, replacing a file of that name.
    // Raises ViewError when the system refuses.
    void PutInPlace(std::size_t output);

private:
    struct Output {
        std::string path;
        std::string absolute;
        std::string source;
        std::string temporary;  // empty until written
    };
    std::vector<std::string> m_inputs;  // absolute
    std::vector<Output> m_outputs;
};
