// The user-visible message texts and their string-table numbers, kept in one
// place so that the engine and the Windows resource script cannot drift apart.
// Plain preprocessor definitions, so the resource compiler can read them too.
#pragma once

// FileError templates, in kind order (kind k uses VORLIX_IDS_FILE_ERROR_BASE + k).
// %1 stands for the file name.
#define VORLIX_IDS_FILE_ERROR_BASE 61856
#define VORLIX_TEXT_FILE_NONE "No error occurred."
#define VORLIX_TEXT_FILE_GENERIC "An unknown error occurred while accessing %1."
#define VORLIX_TEXT_FILE_NOT_FOUND "%1 was not found."
#define VORLIX_TEXT_FILE_BAD_PATH "%1 contains an invalid path."
#define VORLIX_TEXT_FILE_TOO_MANY_OPEN "%1 could not be opened because there are too many open files."
#define VORLIX_TEXT_FILE_ACCESS_DENIED "Access to %1 was denied."
#define VORLIX_TEXT_FILE_INVALID_FILE "An invalid file handle was associated with %1."
#define VORLIX_TEXT_FILE_REMOVE_CURRENT_DIR "%1 could not be removed because it is the current directory."
#define VORLIX_TEXT_FILE_DIRECTORY_FULL "%1 could not be created because the directory is full."
#define VORLIX_TEXT_FILE_BAD_SEEK "Seek failed on %1"
#define VORLIX_TEXT_FILE_HARD_IO "A hardware I/O error was reported while accessing %1."
#define VORLIX_TEXT_FILE_SHARING_VIOLATION "A sharing violation occurred while accessing %1."
#define VORLIX_TEXT_FILE_LOCK_VIOLATION "A locking violation occurred while accessing %1."
#define VORLIX_TEXT_FILE_DISK_FULL "Disk full while accessing %1."
#define VORLIX_TEXT_FILE_END_OF_FILE "An attempt was made to access %1 past its end."

// The end-of-data error of the buffered reader has its own number, same text.
#define VORLIX_IDS_ARCHIVE_END_OF_FILE 61875

#define VORLIX_IDS_UNNAMED_FILE 61446
#define VORLIX_TEXT_UNNAMED_FILE "an unnamed file"

#define VORLIX_IDS_OUT_OF_MEMORY 61475
#define VORLIX_TEXT_OUT_OF_MEMORY "Out of memory."

#define VORLIX_IDS_INTERNAL_ERROR 61704
#define VORLIX_TEXT_INTERNAL_ERROR "Internal application error."

#define VORLIX_IDS_COMMAND_FAILED 61705
#define VORLIX_TEXT_COMMAND_FAILED "Command failed."

// Shown when F1 asks for help: no help file comes with the program.
#define VORLIX_IDS_FAILED_TO_LAUNCH_HELP 61703
#define VORLIX_TEXT_FAILED_TO_LAUNCH_HELP "Failed to launch help."
