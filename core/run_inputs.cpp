/*
 * Lists a run's BM inputs, from a directory or a GOB archive, behind one interface addressed by
 * index. The list is filled and ordered at construction and not changed afterwards, so an index
 * means the same input in each method. Load goes through the virtual Open, which lets both sources
 * share it.
 */
#include "core/run_inputs.h"

#include "core/conversion_settings.h"
#include "formats/bm_image.h"
#include "formats/gob_archive.h"
#include "formats/input_source.h"
#include "io/directory.h"
#include "io/file.h"

#include <algorithm>
#include <vector>

namespace {

class DirectoryInputs final : public RunInputs {
public:
    DirectoryInputs(std::string directory, std::vector<std::string> names)
        : m_directory(std::move(directory)), m_names(std::move(names)) {}

    std::size_t Count() const override { return m_names.size(); }
    // The directory text and the name with nothing between them, as typed.
    std::string PathOf(std::size_t index) const override { return m_directory + m_names[index]; }
    std::string NameOf(std::size_t index) const override { return m_names[index]; }
    std::unique_ptr<File> Open(std::size_t index) const override { return OpenInput(PathOf(index)); }

private:
    std::string m_directory;
    std::vector<std::string> m_names;
};

// The part of an entry name after its last folder separator.
std::string BaseName(const std::string& name) {
    // Both separators count on every platform: "a\b/WALL.BM" gives "WALL.BM". A name ending in a
    // separator gives an empty string.
    const std::size_t separator = name.find_last_of("\\/");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

class ArchiveInputs final : public RunInputs {
public:
    explicit ArchiveInputs(const std::string& archivePath) : m_archive(archivePath) {
        // Keeps the addresses of entries in m_archive, not copies, so the list depends on that
        // member staying as it is.
        for (const GobEntry& entry : m_archive.Entries())
            if (HasExtension(entry.name, bmExtension)) m_entries.push_back(&entry);
        // A stable sort keeps entries that compare equal in their archive order.
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const GobEntry* a, const GobEntry* b) { return ListingLess(a->name, b->name); });
    }

    std::size_t Count() const override { return m_entries.size(); }
    std::string PathOf(std::size_t index) const override {
        return ArchiveEntryPath(m_archive.Path(), m_entries[index]->name);
    }
    std::string NameOf(std::size_t index) const override { return BaseName(m_entries[index]->name); }
    std::unique_ptr<File> Open(std::size_t index) const override {
        return std::make_unique<InputFile>(m_archive.OpenEntry(*m_entries[index]), PathOf(index));
    }

private:
    CGobArchive m_archive;
    std::vector<const GobEntry*> m_entries;
};

}  // namespace

// The opened file is a temporary that lives until the end of this statement, so it outlasts the
// whole load and is released straight after it.
void RunInputs::Load(std::size_t index, CBmImage& image) const { image.Load(*Open(index)); }

std::unique_ptr<RunInputs> ListDirectoryInputs(const std::string& prefix, const std::string& listedDirectory) {
    return std::make_unique<DirectoryInputs>(prefix, ListBmFiles(listedDirectory));
}

std::unique_ptr<RunInputs> ListArchiveInputs(const std::string& archivePath) {
    return std::make_unique<ArchiveInputs>(archivePath);
}

std::unique_ptr<RunInputs> ListRunInputs(const ConversionSettings& settings) {
    // The archive wins when both an archive path and a directory are set.
    if (!settings.archivePath.empty()) return ListArchiveInputs(settings.archivePath);
    return ListDirectoryInputs(settings.directory, settings.directory);
}
