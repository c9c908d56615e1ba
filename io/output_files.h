// Where a command writes many files. Every output is named before anything
// is put in place and checked against the others, the inputs and the
// directories there; each is written as a TemporaryFile beside its place
// and renamed into it when whole, so that an interrupted command
// leaves no half-written file and a refused one replaces nothing.
#pragma once

#include "io/file.h"
#include "io/file_error.h"
#include "io/output_guard.h"
#include "io/temporary_file.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A written output that the system would not rename into place: FileError
// of the rename's kind, naming the output, "could not rename <temporary> to
// <path>: <the system's reason>".
class RenameRefused : public FileError {
public:
    RenameRefused(const FileError& cause, const std::string& temporary);
    bool GetErrorMessage(char* buffer, std::size_t size) const override;

private:
    std::string m_text;
};

class OutputFiles {
public:
    // Every temporary file not renamed into place is removed with it.
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // The files of the command that no output may replace.
    OutputGuard& Inputs() { return m_inputs; }

    // Names an output; source says what it shows, for the messages. Returns
    // its number for Write and PutInPlace. An output that would replace an
    // input is noted here and never written.
    std::size_t Plan(const std::string& path, const std::string& source);

    const std::string& PathOf(std::size_t output) const { return m_outputs[output].path; }

    // One message for each output that shares its name with an earlier one,
    // is one of the inputs, or is an existing directory. Empty when there is none.
    std::vector<std::string> Conflicts() const;
    // Whether an output would replace an input: a usage error of the command.
    bool ReplacesInput() const;

    // Writes the output under a temporary name through write, then closes
    // it. Raises FileError, and whatever write raises.
    void Write(std::size_t output, const std::function<void(File&)>& write);

    // Renames a written output into place, replacing a file of that name.
    // Raises RenameRefused when the system refuses.
    void PutInPlace(std::size_t output);

private:
    struct Output {
        std::string path;
        std::string absolute;
        std::string source;
        std::string overInput;  // what it would replace, "" for none
        std::unique_ptr<TemporaryFile> temporary;  // from Write until put in place
    };
    OutputGuard m_inputs;
    std::vector<Output> m_outputs;
};
