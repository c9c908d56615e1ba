#include "cmdline/colour_options.h"

#include <map>
#include <string>

void AddMatchOptions(CLI::App& app, ConversionSettings& settings) {
    const std::map<std::string, MatchMethod> methods{{"weighted", MatchMethod::weighted},
                                                     {"oklab", MatchMethod::oklab}};
    app.add_option("--match", settings.matchMethod,
                   "how the nearest Jedi Knight colour is judged: weighted (the weighted RGB distance of "
                   "--weight) or oklab (the distance in the perceptual OKLab space)")
        ->transform(CLI::CheckedTransformer(methods))
        ->default_str("weighted");
    app.add_flag("--avoid-fullbright", settings.avoidFullbright,
                 "never choose a colour that all of the colormap's light levels leave unchanged, "
                 "so that no ordinary texture glows in the dark");
}

void AddTextureOptions(CLI::App& app, ConversionSettings& settings) {
    const std::map<std::string, MipFilter> filters{{"point", MipFilter::point}, {"box", MipFilter::box}};
    app.add_option("--mip-filter", settings.mipFilter,
                   "how the reduced mipmap levels are made: point (one pixel of each box) or box (the "
                   "box's mean colour in linear light, matched again)")
        ->transform(CLI::CheckedTransformer(filters))
        ->default_str("point");
    app.add_flag("--solid-colour", settings.solidColour,
                 "give each texture the colour nearest to its mean as the colour the game draws it "
                 "with untextured (0 otherwise)");
}
