/*
 * Notes each input under two keys, the absolute path and the file identity of its holder, and
 * looks an output up by path first and identity second. Replaced puts the entry found into words,
 * and Refuse throws when those words are not empty, so both answers rest on Find.
 */
#include "io/output_guard.h"

#include "io/quoted_name.h"

bool OutputOverInput::GetErrorMessage(char* buffer, std::size_t size) const {
    return CopyMessageText(m_text, buffer, size);
}

void OutputGuard::AddInput(const std::string& input, const std::string& holder) {
    const std::size_t index = m_inputs.size();
    m_inputs.push_back(Input{input, holder});
    m_byPath.emplace(MakeAbsolutePath(holder), index);
    FileIdentity identity;
    // A holder without an identity is still known by its path. emplace keeps the first entry, so
    // of two inputs in one archive the first noted is named.
    if (IdentityOf(holder, identity)) m_byIdentity.emplace(identity, index);
}

const OutputGuard::Input* OutputGuard::Find(const std::string& output) const {
    const auto byPath = m_byPath.find(MakeAbsolutePath(output));
    if (byPath != m_byPath.end()) return &m_inputs[byPath->second];
    FileIdentity identity;
    if (!IdentityOf(output, identity)) return nullptr;
    const auto byIdentity = m_byIdentity.find(identity);
    return byIdentity == m_byIdentity.end() ? nullptr : &m_inputs[byIdentity->second];
}

std::string OutputGuard::Replaced(const std::string& output) const {
    const Input* input = Find(output);
    if (input == nullptr) return std::string();
    if (input->holder == input->path) return "the input " + QuotedName(input->path);
    return QuotedName(input->holder) + ", the archive of the input " + QuotedName(input->path);
}

void OutputGuard::Refuse(const std::string& output) const {
    const std::string replaced = Replaced(output);
    if (!replaced.empty())
        throw OutputOverInput(QuotedName(output) + " would replace " + replaced + "; nothing was written");
}
