// The options that several commands take, and those that set a field of
// ConversionSettings: each defined once, with its name, its letter, its value
// and how that value is read and checked, so that an option reads the same
// and a mistake is worded the same in every command. The help text of each is
// the converter's; a command where the option means something else gives its
// own on its table's line (OptionLine).
#pragma once

#include "cmdline/option_reader.h"
#include "core/conversion_settings.h"

extern const OptionDefinition paletteOption;          // -p, --palette=FILE
extern const OptionDefinition colormapOption;         // -c, --colormap=FILE
extern const OptionDefinition mipmapsOption;          // -m, --mipmaps=N|auto
extern const OptionDefinition weightOption;           // -w, --weight=W
extern const OptionDefinition noConvertOption;        // --no-convert
extern const OptionDefinition matchOption;            // --match=weighted|oklab
extern const OptionDefinition avoidFullbrightOption;  // --avoid-fullbright
extern const OptionDefinition mipFilterOption;        // --mip-filter=point|box
extern const OptionDefinition solidColourOption;      // --solid-colour
extern const OptionDefinition transparencyOption;     // --transparency
extern const OptionDefinition strictOption;           // --strict
extern const OptionDefinition lowerCaseOption;        // --lower-case
extern const OptionDefinition keepColoursOption;      // --keep-colours
extern const OptionDefinition lightsOption;           // --lights=FILE (or auto, none)
extern const OptionDefinition quietOption;            // -q, --quiet
extern const OptionDefinition helpOption;             // -h, --help

// Reads option into its field of settings when it is one of the
// conversion's (all of the above but --lights, whose "auto" the front end
// looks for, --quiet and --help); returns whether it
// was. Raises UsageError for a value the option does not take: "empty file
// name for --palette", "invalid number for --mipmaps: 'x'" (a number or auto), "invalid
// argument 'cielab' for --match", and for a weight beyond 1e150 in magnitude,
// whose squared distances would overflow: "weight too large for --weight:
// '1e153' (the largest accepted magnitude is 1e150)". The names of --match and --mip-filter are
// taken exactly as written, in lower case.
bool ApplyConversionOption(const ReadOption& option, ConversionSettings& settings);
