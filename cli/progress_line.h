// The one line a terminal shows of a run, laid out for the terminal's width:
//
//   [##########..............] 5/12 Loading /data/text...es/WALL.BM...
//
// A status text too long for the line loses its middle, not its end, so the
// file name stays in sight. Widths count characters: a UTF-8 sequence is
// one, and is never cut apart; a byte that begins no valid sequence is one
// as well (texts in a Windows code page stay readable).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct FileCount {
    std::size_t done;
    std::size_t total;
};

// The line for a terminal of columns columns (0: unknown, taken as 80). It
// is at most columns - 1 characters long, so the cursor never wraps onto the
// next line. files is empty before the run has listed its files. Control
// characters of status show as '?'.
std::string ProgressLine(const std::string& status, std::optional<FileCount> files, int columns);

// text cut to at most width characters by putting "..." in place of its
// middle; unchanged when it fits.
std::string ShortenedInTheMiddle(const std::string& text, std::size_t width);

// How many characters text holds, by the rule above.
std::size_t CharacterCount(const std::string& text);
