// The name of a MAT file, made from the name of its BM file.
#pragma once

#include "io/exception.h"

#include <string>

// inputPath with its last oldExtension.size() characters blanked, trailing
// white space removed and newExtension appended: "WALL.BM" -> "WALL.mat".
std::string MakeOutputName(const std::string& inputPath, const std::string& oldExtension,
                           const std::string& newExtension);

// The colormap written for a palette: the palette's file name (after the last
// '/' or '\\') without its extension, in lower case, and ".cmp":
// "DARK.GOB/SECBASE.PAL" -> "secbase.cmp".
std::string ColormapName(const std::string& palettePath);

// The MAT file of a BM file: MakeOutputName(bmPath, "bm", "mat"). Of a bare
// name, a bare name.
std::string MatName(const std::string& bmPath);

// An input whose output would need a name that no file can have here
// (UnusableFileNameReason): "TEX.GOB/CON.BM cannot be written as CON.mat:
// Windows takes CON for a device." Raised before anything is written for it.
class OutputNameError : public CException {
public:
    OutputNameError(const std::string& input, const std::string& outputName, const std::string& reason);
    bool GetErrorMessage(char* buffer, std::size_t size) const override;

private:
    std::string m_text;
};

// Raises OutputNameError when outputName cannot be a file's name here.
void RequireUsableOutputName(const std::string& input, const std::string& outputName);

// name with its letters A to Z in lower case, the way Jedi Knight looks up
// materials: "WALL.mat" -> "wall.mat".
std::string LowerCaseName(std::string name);
