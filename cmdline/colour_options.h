// The command-line options of colour quality, shared by the conversion and
// the sheet (which shows what a conversion with them would write).
//
//   --match weighted|oklab   how the nearest colour is judged
//   --avoid-fullbright       leave the colormap's full-bright colours out
//   --mip-filter point|box   how the reduced mipmap levels are made
//   --solid-colour           each texture's solid colour is its mean colour
#pragma once

#include "core/conversion_settings.h"

#include <CLI/CLI.hpp>

// --match and --avoid-fullbright, into settings.
void AddMatchOptions(CLI::App& app, ConversionSettings& settings);

// --mip-filter and --solid-colour, into settings.
void AddTextureOptions(CLI::App& app, ConversionSettings& settings);
