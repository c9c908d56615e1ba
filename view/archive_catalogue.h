// What a GOB archive holds, as list and info show it: a line for each entry,
// like tar -tv, with the offset of its bytes, its size, its name (folders
// separated by '/', as paths into archives are typed) and its kind, told
// as every command tells a file's kind (formats/file_kind.h).
#pragma once

#include <cstdio>
#include <string>

class CGobArchive;

// "      1234        512  mat/WALL.mat  MAT", the names padded to the
// longest; kinds that cannot be told are "unknown". Raises FileError when
// an entry cannot be read.
void PrintCatalogue(const CGobArchive& archive, std::FILE* out);

// info of an archive: its file, size and header fields ("game", "version",
// "catalogue offset", "entry count"), then "entries:" and its catalogue.
// Raises the errors of CGobArchive.
void PrintArchiveInfo(const std::string& path, std::FILE* out);
