// The values of the colour-quality options, shared by the conversion and the
// sheet (which shows what a conversion with them would write):
//
//   --match weighted|oklab   how the nearest colour is judged
//   --mip-filter point|box   how the reduced mipmap levels are made
//
// Names are taken exactly as written, in lower case.
#pragma once

#include "core/conversion_settings.h"

#include <optional>
#include <string>

std::optional<MatchMethod> MatchMethodNamed(const std::string& name);

std::optional<MipFilter> MipFilterNamed(const std::string& name);
