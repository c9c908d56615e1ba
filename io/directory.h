// What a run asks of the platform's directories.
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

// Whether a comes before b in the order of ListBmFiles, so that names found
// elsewhere (in an archive) are converted in the order a listing of them
// would give: lstrcmpi's on Windows, the folded byte order on POSIX.
bool ListingLess(const std::string& a, const std::string& b);

// Makes directory and every missing folder above it. Raises FileError with
// the path of the folder that cannot be made, or that exists as a file.
void CreateDirectories(const std::string& directory);
