// The BM files a run converts: those of a directory, or the BM entries of a
// GOB archive, listed once at the start of the run.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class CBmImage;
class File;
struct ConversionSettings;

class RunInputs {
public:
    virtual ~RunInputs() = default;

    virtual std::size_t Count() const = 0;
    // The path of input index as the Loading status shows it: the directory
    // and the name, or "ARCHIVE/ENTRY".
    virtual std::string PathOf(std::size_t index) const = 0;
    // The input's own name without any folder, which its MAT's name is made from.
    virtual std::string NameOf(std::size_t index) const = 0;
    // Input index, open for reading. Raises the FileError of the open.
    virtual std::unique_ptr<File> Open(std::size_t index) const = 0;
    // Loads input index into a fresh image (CBmImage::Load); raises as it does.
    void Load(std::size_t index, CBmImage& image) const;
};

// The BM files of listedDirectory (ListBmFiles, whose rules and order they
// keep), each at the path prefix + name, the prefix taken as typed.
std::unique_ptr<RunInputs> ListDirectoryInputs(const std::string& prefix, const std::string& listedDirectory);

// The entries of the GOB archive at archivePath whose names end in ".bm" in
// any letter case, in the order a listing of those names would give. Raises
// the FileError of an archive that cannot be opened, GobFormatError of a
// damaged one.
std::unique_ptr<RunInputs> ListArchiveInputs(const std::string& archivePath);

// The inputs of the run settings ask for, listed now, before it: the BM
// entries of settings.archivePath, or the BM files of settings.directory,
// listed where it is (the run enters it only later). Raises as the two above.
std::unique_ptr<RunInputs> ListRunInputs(const ConversionSettings& settings);
