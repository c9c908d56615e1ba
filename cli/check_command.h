// vorlix-cli check: what Jedi Knight will draw wrongly or refuse, found
// without writing anything.
//
//   vorlix-cli check [OPTION]... SOURCE...     (--mipmaps N, --colormap FILE, --quiet)
//
// A SOURCE is a directory (its BM files, as a conversion lists them), a GOB
// archive (its BM entries), a BM file or a CMP file; a file may lie inside an
// archive ("DARK.GOB/SECBASE.PAL"). --colormap checks that colormap as well.
// Each finding is one line "vorlix-cli: warning: NAME: TEXT" on standard
// error, as during a conversion; --quiet prints none. A file that cannot be
// read is reported and the others are still checked.
//
// Exit status: 0 when nothing was found, 1 when something was (or a file
// could not be read), 2 for a usage error.
#pragma once

// Runs "vorlix-cli check ..." (argv[1] is "check"); returns the exit status.
int RunCheckCommand(int argc, char** argv);
