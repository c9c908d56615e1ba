// The conversion options of the sheet: with any of --match, --weight and
// --avoid-fullbright the sheet shows, beside each BM picture, what a
// conversion with those options would write, instead of the MAT file that
// lies beside it.
#pragma once

#include "core/conversion_settings.h"
#include "formats/rgb_palette.h"

#include <CLI/CLI.hpp>

#include <string>

void AddSheetConversionOptions(CLI::App& app, ConversionSettings& settings);

// Whether the parsed command line gave any of them.
bool GivesConversionOptions(const CLI::App& app);

// The colour each Dark Forces index is written in by such a conversion: the
// Jedi Knight colour of its table entry. Raises FileError.
RgbPalette ConvertedColours(const ConversionSettings& settings);
