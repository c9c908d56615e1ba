/*
 * Makes a run's colormap from the palette and the matching settings, reporting each stage to the
 * observer. Light tables from a named file go into the recipe before MakeColormap receives it.
 */
#include "core/run_colormap.h"

#include "core/colormap_tables.h"
#include "core/conversion_settings.h"
#include "core/run_observer.h"
#include "formats/colormap.h"
#include "formats/dark_forces_colormap.h"
#include "io/exception.h"
#include "io/quoted_name.h"

std::unique_ptr<CColormap> MakeRunColormap(const ConversionSettings& settings, const RgbPalette& darkForces,
                                           RunObserver& observer) {
    ColormapRecipe recipe;
    recipe.rule = {settings.matchMethod, settings.colourWeight};
    // About 8 KB: kept off the stack.
    std::unique_ptr<CDarkForcesColormap> lights;
    if (!settings.lightsPath.empty()) {
        observer.ShowStatus("Loading Dark Forces Colormap " + QuotedName(settings.lightsPath) + "...");
        lights = std::make_unique<CDarkForcesColormap>();
        WithFileInHand(settings.lightsPath, [&] { LoadDarkForcesColormap(settings.lightsPath, *lights); });
        if (!lights->m_bWholeLength)
            observer.ShowWarning(settings.lightsPath, notWholeLengthWarning);
        // The recipe only borrows the tables, so lights is declared outside this block and still
        // owns them when MakeColormap runs.
        recipe.lights = lights.get();
    }
    observer.ShowStatus("Creating Colormap...");
    return MakeColormap(darkForces, recipe);
}
