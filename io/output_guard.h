// The one check that a command writes over none of its inputs. Every input
// is noted with the file that holds it (itself, or the archive its path runs
// into), by its absolute path and by its identity (device and inode; on
// Windows volume serial and file index), so that a hard link, a symbolic
// link or another spelling of an input's path is known as that input. An
// output is compared with all of them before anything is written for it.
#pragma once

#include "io/exception.h"
#include "io/file.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// An output that would replace an input: a usage error of the command,
// "<output> would replace the input <input>; nothing was written".
class OutputOverInput : public CException {
public:
    explicit OutputOverInput(std::string text) : m_text(std::move(text)) {}
    bool GetErrorMessage(char* buffer, std::size_t size) const override;

private:
    std::string m_text;
};

class OutputGuard {
public:
    // Notes that the command reads input from holder: input itself, or the
    // archive input lies in (formats/' GuardInput notes both). Looked at now,
    // so a relative path is taken from the current directory of this call.
    void AddInput(const std::string& input, const std::string& holder);
    void AddInput(const std::string& input) { AddInput(input, input); }

    // What output would replace, "the input 'WALL.BM'" or "'DARK.GOB', the
    // archive of the input 'DARK.GOB/SECBASE.PAL'"; "" when it is none of
    // the inputs' files.
    std::string Replaced(const std::string& output) const;

    // Raises OutputOverInput when output would replace an input.
    void Refuse(const std::string& output) const;

private:
    struct Input {
        std::string path;
        std::string holder;
    };
    const Input* Find(const std::string& output) const;

    std::vector<Input> m_inputs;
    std::map<std::string, std::size_t> m_byPath;  // absolute holder paths
    std::map<FileIdentity, std::size_t> m_byIdentity;
};
