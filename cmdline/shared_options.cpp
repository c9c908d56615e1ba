/*
 * Holds the option definitions that command tables point to, and turns one read option into a
 * change of ConversionSettings. An option is matched by the address of its definition, so a copy
 * with the same name would not be recognised. Options with a value pass through a helper that
 * raises UsageError for a bad one; the others store a fixed value. Options take effect in the
 * order of the calls, so the last value given for a repeated option stands.
 */
#include "cmdline/shared_options.h"

#include "cmdline/decimal_number.h"
#include "cmdline/option_values.h"
#include "cmdline/usage_error.h"

#include <cmath>
#include <optional>
#include <string>

// The header's extern declarations give these const objects external linkage; without that include
// each would be local to this file. Their initializers are all constants, so they are filled in
// before any dynamic initialization, and an OptionLine table built in another file can read a
// description whatever the order.
const OptionDefinition paletteOption = {
    'p', "palette", "FILE", "Dark Forces palette (PAL); default: Standard.pal in DIRECTORY (beside an ARCHIVE), else beside this "
    "program or in its share/vorlix/"};
const OptionDefinition colormapOption = {
    'c', "colormap", "FILE",
    "Jedi Knight colormap (CMP) whose palette the colours are matched to; default: Uicolorm.cmp in DIRECTORY (beside "
    "an ARCHIVE), else beside this program or in its share/vorlix/"};
const OptionDefinition mipmapsOption = {
    'm', "mipmaps", "N|auto",
    "mipmap levels written per texture, a decimal integer, or auto: for each picture the most levels the engine "
    "reads right, at most 4 (default: 1)"};
const OptionDefinition weightOption = {
    'w', "weight", "W",
    "how much red counts in the colour distance, a decimal number such as 2.5 or 1e-3; green counts (W + 1) / 2, "
    "blue 1 (default: 2.5)"};
const OptionDefinition noConvertOption = {'\0', "no-convert", nullptr,
                                          "keep the Dark Forces palette indices instead of matching colours"};
const OptionDefinition matchOption = {
    '\0', "match", "METHOD",
    "how the nearest colour is judged: weighted (the distance of --weight) or oklab (the distance in the "
    "perceptual OKLab space) (default: weighted)"};
const OptionDefinition avoidFullbrightOption = {
    '\0', "avoid-fullbright", nullptr,
    "never choose a colour that all of the colormap's light levels leave as it is, so that no ordinary texture "
    "glows in the dark"};
const OptionDefinition mipFilterOption = {
    '\0', "mip-filter", "FILTER",
    "how the reduced mipmap levels are made: point (one pixel of each box) or box (the box's mean colour in linear "
    "light, matched again) (default: point)"};
const OptionDefinition solidColourOption = {
    '\0', "solid-colour", nullptr,
    "write each texture's mean colour as the colour the game draws it with untextured (default: 0)"};
const OptionDefinition transparencyOption = {
    '\0', "transparency", nullptr,
    "give pictures flagged see-through the colour key 0: their colour 0 stays 0, and no other colour becomes 0"};
const OptionDefinition strictOption = {
    '\0', "strict", nullptr,
    "refuse a file whose material the engine would misread or crash on (check --help lists which): nothing is "
    "written for it, the run goes on, and the exit status is 1"};
const OptionDefinition lowerCaseOption = {
    '\0', "lower-case", nullptr,
    "give the MAT files beside the BMs or in DIR lower-case names too, for the engine's builds on file systems "
    "that tell letter case apart"};
const OptionDefinition keepColoursOption = {
    '\0', "keep-colours", nullptr,
    "keep the Dark Forces indices and write the palette's colormap beside the MAT files (NAME.cmp; "
    "misc\\cmp\\NAME.cmp in a GOB)"};
const OptionDefinition lightsOption = {
    '\0', "lights", "FILE",
    "that colormap's light tables: from the Dark Forces CMP FILE, auto (the palette's, beside it) or none "
    "(computed) (default: auto)"};
const OptionDefinition quietOption = {
    'q', "quiet", nullptr, "print no status and no warning about Jedi Knight's limits, only other warnings and errors"};
const OptionDefinition helpOption = {'h', "help", nullptr, "display this help and exit"};

namespace {

// The largest weight magnitude taken: beyond about 1e152 the squared
// distances of 8-bit colours overflow to infinity, every colour then being as
// near as any other, and every pixel would become index 0.
constexpr double maxColourWeight = 1e150;

double ColourWeightOption(const ReadOption& option) {
    const double weight = DecimalNumberOption(option.Name(), option.value);
    // The limit holds on both sides of zero and is itself accepted: 1e150 passes, while 1e151 and
    // -1e151 are refused.
    if (std::fabs(weight) > maxColourWeight)
        throw UsageError("weight too large for " + option.Name() + ": " + Quoted(option.value) +
                         " (the largest accepted magnitude is 1e150)");
    return weight;
}

// NamedOptionValue calls this through a pointer and turns nullopt into the UsageError, so a new
// method can be chosen only once its word has a line here.
std::optional<MatchMethod> MatchMethodNamed(const std::string& name) {
    if (name == "weighted") return MatchMethod::weighted;
    if (name == "oklab") return MatchMethod::oklab;
    return std::nullopt;
}

// NamedOptionValue deduces its Value from this return type, so the signature has to keep the form
// std::optional of the field's type.
std::optional<MipFilter> MipFilterNamed(const std::string& name) {
    if (name == "point") return MipFilter::point;
    if (name == "box") return MipFilter::box;
    return std::nullopt;
}

// A count, or auto: each picture the most levels the engine reads right.
void ApplyMipmaps(const ReadOption& option, ConversionSettings& settings) {
    // The flag is written for both kinds of value, so a later count undoes an earlier auto: "auto"
    // then "3" ends with the flag false and a count of 3. The other way round, "3" then "auto",
    // the count stays 3 beside a true flag. The flag is already cleared when a bad number raises
    // UsageError.
    settings.automaticMipmaps = option.value == "auto";
    if (!settings.automaticMipmaps) settings.mipmapCount = DecimalIntegerOption(option.Name(), option.value);
}

}  // namespace

bool ApplyConversionOption(const ReadOption& option, ConversionSettings& settings) {
    // At most one branch runs, and its value is read before the field is assigned, so a refused
    // file name, weight or word leaves that field as it was. Flags have no opposite here, and
    // repeating one changes nothing. Combinations, such as noConvertOption with keepColoursOption,
    // are not judged here: each sets its own field.
    if (option.Is(paletteOption)) settings.palettePath = FileOptionValue(option);
    else if (option.Is(colormapOption)) settings.colormapPath = FileOptionValue(option);
    else if (option.Is(mipmapsOption)) ApplyMipmaps(option, settings);
    else if (option.Is(weightOption)) settings.colourWeight = ColourWeightOption(option);
    else if (option.Is(noConvertOption)) settings.convertColours = false;
    else if (option.Is(matchOption)) settings.matchMethod = NamedOptionValue(option, MatchMethodNamed);
    else if (option.Is(avoidFullbrightOption)) settings.avoidFullbright = true;
    else if (option.Is(mipFilterOption)) settings.mipFilter = NamedOptionValue(option, MipFilterNamed);
    else if (option.Is(solidColourOption)) settings.solidColour = true;
    else if (option.Is(transparencyOption)) settings.transparency = true;
    else if (option.Is(strictOption)) settings.strict = true;
    else if (option.Is(lowerCaseOption)) settings.lowerCaseNames = true;
    else if (option.Is(keepColoursOption)) settings.keepColours = true;
    else return false;
    return true;
}
