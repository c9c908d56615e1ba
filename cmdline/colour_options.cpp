/*
 * Maps option words to enum values by exact comparison; an unknown word gives nullopt, and the
 * caller decides how to report it.
 */
#include "cmdline/colour_options.h"

std::optional<MatchMethod> MatchMethodNamed(const std::string& name) {
    if (name == "weighted") return MatchMethod::weighted;
    if (name == "oklab") return MatchMethod::oklab;
    return std::nullopt;
}

std::optional<MipFilter> MipFilterNamed(const std::string& name) {
    if (name == "point") return MipFilter::point;
    if (name == "box") return MipFilter::box;
    return std::nullopt;
}
