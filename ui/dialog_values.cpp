/*
 * Plain functions of their arguments that keep no state, so they can be called in any order. An
 * executable's path is cut into a folder and a name, the folder is put before the default file
 * names by simple joining, and a typed text goes into the ConversionSettings field its control id
 * selects. Defaults that are not paths come from a freshly constructed ConversionSettings, so they
 * are changed there and not here.
 */
#include "ui/dialog_values.h"

#include "ui/resource.h"

#include <cstdio>
#include <cstdlib>

std::string DefaultDirectoryFromExePath(const std::string& exePath) {
    // Only a backslash ends the folder here, while AppNameFromExePath accepts a forward slash too:
    // "C:/T/A.EXE" gives "" here and "A" there.
    const std::size_t slash = exePath.find_last_of('\\');
    return slash == std::string::npos ? std::string() : exePath.substr(0, slash + 1);
}

std::string AppNameFromExePath(const std::string& exePath) {
    const std::size_t slash = exePath.find_last_of("\\/");
    std::string name = slash == std::string::npos ? exePath : exePath.substr(slash + 1);
    // Searched after the folder is cut off, so a dot in a folder's name does not count:
    // "C:\V1.2\TOOL" gives "TOOL". Only the last extension goes: "A.B.EXE" gives "A.B".
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

ConversionSettings DefaultSettings(const std::string& defaultDirectory) {
    ConversionSettings settings;
    settings.directory = defaultDirectory;
    // No separator is added, so defaultDirectory must end with its backslash, or be empty, which
    // leaves the bare file name.
    settings.palettePath = defaultDirectory + defaultPaletteName;
    settings.colormapPath = defaultDirectory + defaultColormapName;
    return settings;
}

std::string StartingMipmapText() { return std::to_string(ConversionSettings().mipmapCount); }

std::string FileFilter(const std::string& description, const std::string& pattern) {
    std::string filter = description;
    filter += '\0';
    filter += pattern;
    filter += '\0';
    filter += '\0';
    return filter;
}

bool ApplyEditText(ConversionSettings& settings, int controlId, const std::string& text) {
    switch (controlId) {
    case IDC_DIRECTORY: settings.directory = text; return true;
    case IDC_PALETTE: settings.palettePath = text; return true;
    case IDC_COLORMAP: settings.colormapPath = text; return true;
    // Text that does not start with a number, an emptied edit included, stores 0.
    case IDC_MIPMAPS: settings.mipmapCount = std::atoi(text.c_str()); return true;
    case IDC_COLOUR_WEIGHT: settings.colourWeight = std::atof(text.c_str()); return true;
    default: return false;
    }
}

std::string FormatColourWeight(double weight) {
    // A double printed with three decimals needs at most 309 digits before the point.
    char text[400];
    std::snprintf(text, sizeof text, "%.3f", weight);
    return text;
}

int CentredIconOffset(int clientExtent, int iconExtent) {
    return (clientExtent - iconExtent + 1) / 2;
}
