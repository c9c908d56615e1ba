#include "core/conversion_run.h"

#include "core/colour_matching.h"
#include "core/preview.h"
#include "core/run_observer.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "io/directory.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool IsTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void ConvertFile(const ConversionSettings& settings, const std::string& name,
                 const ViewPalette& viewPalette, const ConversionTable& table,
                 RunObserver& observer) {
    auto image = std::make_unique<CBmImage>();
    const std::string inputPath = settings.directory + name;
    observer.ShowStatus("Loading " + inputPath + "...");
    image->Load(inputPath);
    const std::string outputPath = MakeOutputName(inputPath, "bm", "mat");
    if (observer.ShowsPreview()) DrawPreview(*image, viewPalette, observer);
    if (settings.convertColours) {
        observer.ShowStatus("Converting Color Information...");
        RemapColours(*image, table);
    }
    observer.ShowStatus("Writing " + outputPath + "...");
    image->WriteMat(outputPath, settings.mipmapCount);
    image.reset();
    observer.StepProgress();
}

}  // namespace

std::string MakeOutputName(const std::string& inputPath, const std::string& oldExtension,
                           const std::string& newExtension) {
    std::string output = inputPath;
    const std::size_t blanked = std::min(oldExtension.size(), output.size());
    output.replace(output.size() - blanked, blanked, blanked, ' ');
    while (!output.empty() && IsTrailingSpace(output.back())) output.pop_back();
    return output + newExtension;
}

void RunConversion(const ConversionSettings& settings, RunObserver& observer) {
    observer.ShowStatus("Creating view palette...");
    const ViewPalette viewPalette = CreateViewPalette(settings.palettePath);

    observer.ShowStatus("Loading Colormap " + settings.colormapPath + "...");
    const RgbPalette jediKnight = LoadColormapPalette(settings.colormapPath);

    observer.ShowStatus("Loading Dark Forces Palette " + settings.palettePath + "...");
    RgbPalette darkForces{};
    LoadDarkForcesPalette(settings.palettePath, darkForces);

    observer.ShowStatus("Creating Conversion Table (may take a minute)...");
    const ConversionTable table = BuildConversionTable(darkForces, jediKnight, settings.colourWeight);

    // The run enters the directory and leaves the process there: a later run's
    // relative palette and colormap paths are read from it. A directory that
    // cannot be entered leaves the current one, which is then listed instead.
    ChangeCurrentDirectory(settings.directory);
    const std::vector<std::string> names = ListBmFiles(currentDirectory);

    observer.SetProgressPosition(0);
    observer.SetProgressStep(1);
    // The indicator's bound is 16 bits wide: n modulo 65536.
    observer.SetProgressRange(0, static_cast<std::uint16_t>(names.size()));

    for (const std::string& name : names) ConvertFile(settings, name, viewPalette, table, observer);

    observer.SetProgressPosition(0);
    observer.ShowStatus("Done.");
}
