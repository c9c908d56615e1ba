// The conversion options of the sheet: with any of --match, --weight and
// --avoid-fullbright the sheet shows, beside each BM picture, what a
// conversion with those options would write, instead of the MAT file that
// lies beside it.
#pragma once

#include "core/conversion_settings.h"
#include "core/palette_types.h"
#include "formats/mat_reader.h"

#include "cmdline/option_reader.h"

#include <vector>

class CImageCell;

// Their lines of the sheet's option table (cmdline/shared_options.h), with
// the help they have there.
const std::vector<OptionLine>& SheetConversionLines();

// The tables of such a conversion: with --transparency, pictures flagged
// see-through go through the keyed one, as in a run.
struct SheetConversion {
    ConversionTable table{};
    bool keyTransparent = false;
    ConversionTable keyedTable{};  // when keyTransparent
};

// The tables from the settings' palette and colormap. Raises FileError.
SheetConversion SheetConversionTables(const ConversionSettings& settings);

// Level 0 of the texture that conversion writes for a drawable cell: its
// pixels through its table, in rows from the top.
MatLevel ConvertedLevel(const CImageCell& cell, const SheetConversion& conversion);
