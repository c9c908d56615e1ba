// The name of a MAT file, made from the name of its BM file.
#pragma once

#include <string>

// inputPath with its last oldExtension.size() characters blanked, trailing
// white space removed and newExtension appended: "WALL.BM" -> "WALL.mat".
std::string MakeOutputName(const std::string& inputPath, const std::string& oldExtension,
                           const std::string& newExtension);

// The MAT file of a BM file: MakeOutputName(bmPath, "bm", "mat"). Of a bare
// name, a bare name.
std::string MatName(const std::string& bmPath);
