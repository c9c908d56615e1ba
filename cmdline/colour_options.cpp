#include "cmdline/colour_options.h"

#include <string>

void AddMatchOptions(CLI::App& app, ConversionSettings& settings) {
    app.add_option_function<std::string>(
           "--match",
           [&settings](const std::string& name) {
               settings.matchMethod = name == "oklab" ? MatchMethod::oklab : MatchMethod::weighted;
           },
           "how the nearest Jedi Knight colour is judged: weighted (the weighted RGB distance of --weight) "
           "or oklab (the distance in the perceptual OKLab space)")
        ->check(CLI::IsMember({"weighted", "oklab"}))
        ->type_name("METHOD")
        ->default_str("weighted");
    app.add_flag("--avoid-fullbright", settings.avoidFullbright,
                 "never choose a colour that all of the colormap's light levels leave unchanged, so that no "
                 "ordinary texture glows in the dark");
}

void AddTextureOptions(CLI::App& app, ConversionSettings& settings) {
    app.add_option_function<std::string>(
           "--mip-filter",
           [&settings](const std::string& name) {
               settings.mipFilter = name == "box" ? MipFilter::box : MipFilter::point;
           },
           "how the reduced mipmap levels are made: point (one pixel of each box) or box (the box's mean "
           "colour in linear light, matched again)")
        ->check(CLI::IsMember({"point", "box"}))
        ->type_name("FILTER")
        ->default_str("point");
    app.add_flag("--solid-colour", settings.solidColour,
                 "give each texture the colour nearest to its mean as the colour the game draws it with "
                 "untextured (0 otherwise)");
}
