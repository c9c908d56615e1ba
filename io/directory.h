// The two things a run asks of the platform's directories.
#pragma once

#include <string>
#include <vector>

// Makes directory the process's current directory. A directory that cannot
// be made current leaves the current one as it was; that is not an error.
void ChangeCurrentDirectory(const std::string& directory);

// The current directory, as a directory to list.
constexpr char currentDirectory[] = ".";

// The names of the BM files in directory (with or without a trailing
// separator; "" is the current directory): files (not directories) matching
// "*.bm" in any letter case that carry the archive attribute, without any
// directory part, sorted without regard to case. A listing that fails, of a
// directory that is missing too, yields an empty list.
//  - Windows: exactly what LB_DIR with DDL_EXCLUSIVE | DDL_ARCHIVE puts into
//    a sorted list box (so read-only, hidden and system files are left out).
//  - POSIX: regular files and links to them (every regular file counts as
//    archived), ordered by bytes with ASCII letters folded to lower case,
//    equal folded names by their raw bytes.
std::vector<std::string> ListBmFiles(const std::string& directory);
