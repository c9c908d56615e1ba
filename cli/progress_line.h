// The one line a terminal shows of a run, laid out for the terminal's width:
//
//   [##########..............] 5/12 Loading /data/text...es/WALL.BM...
//
// A status text too long for the line loses its middle, not its end, so the
// file name stays in sight. Widths count the terminal's columns: a UTF-8
// sequence is one character, never cut apart, and takes one column, or two
// for the wide characters of East Asian scripts and emoji, which terminals
// draw two columns wide; a byte that begins no valid sequence is one
// character of one column (texts in a Windows code page stay readable).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct FileCount {
    std::size_t done;
    std::size_t total;
};

// The line for a terminal of columns columns (0: unknown, taken as 80). It
// takes at most columns - 1 columns, so the cursor never wraps onto the
// next line. files is empty before the run has listed its files. Control
// characters of status show as '?'.
std::string ProgressLine(const std::string& status, std::optional<FileCount> files, int columns);

// The last line of a completed run, whose summary ends in its own count of
// files: laid out as ProgressLine lays it when it fits whole; else the
// summary alone, so that no count is cut; cut in its middle only when not
// even that fits.
std::string SummaryLine(const std::string& summary, FileCount files, int columns);

// text cut to at most width columns by putting "..." in place of its
// middle; unchanged when it fits.
std::string ShortenedInTheMiddle(const std::string& text, std::size_t width);

// How many columns text takes, by the rule above.
std::size_t ColumnCount(const std::string& text);
