// Where a run's MAT files go: beside their BM files, into a directory, or
// into one Jedi Knight GOB that is put in place when the whole run succeeds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBmImage;
class OutputGuard;
class CColormap;
struct MatTextureExtras;
class RunInputs;
struct ConversionSettings;

class RunOutputs {
public:
    virtual ~RunOutputs() = default;

    // The path of input index's MAT as the Writing status shows it.
    virtual std::string PathFor(std::size_t index) const = 0;
    // Writes image, input index's MAT, with extras[k] for its texture k
    // (CBmImage::WriteMat). Inputs are written in their order, each once.
    // Raises FileError.
    virtual void Write(std::size_t index, const CBmImage& image, const std::vector<MatTextureExtras>& extras) = 0;
    // Input index, in its turn, gets no MAT.
    virtual void Skip(std::size_t /*index*/) {}
    // With keepColours, after the last input: writes the run's colormap to
    // ColormapOutputPath. Raises FileError.
    virtual void WriteColormap(const CColormap& colormap) = 0;
    // After the last input: a GOB is put in place here. Raises FileError.
    virtual void Finish() {}
};

// The outputs that settings.outputPath asks for, for inputs (whose names
// stay within a directory or GOB: only an input's own name is used). Makes a
// missing output directory, or starts the GOB's temporary file. Raises
// FileError when that fails, GobFormatError for a name the GOB cannot hold
// and for two inputs whose entries, in lower case, would be the same.
std::unique_ptr<RunOutputs> MakeRunOutputs(const ConversionSettings& settings, const RunInputs& inputs);

// Raises OutputOverInput when one of the outputs that settings.outputPath
// asks for (a MAT of an input, the colormap of keepColours beside them, or
// the GOB) would replace a file that guard holds. Looks at the outputs only; nothing is made.
void RefuseOutputsOverInputs(const ConversionSettings& settings, const RunInputs& inputs, const OutputGuard& guard);

// Where a run with keepColours writes its colormap (ColormapName of the
// palette): into the output directory, beside the BM files of the directory,
// or into the GOB as the entry misc\\cmp\\NAME.cmp, the folder the game
// reads a level's colormaps from.
std::string ColormapOutputPath(const ConversionSettings& settings);

// Whether an output path names a GOB file: it ends in ".gob", any letter case.
bool IsGobOutput(const std::string& outputPath);
