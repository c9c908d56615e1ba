#include "core/conversion_run.h"

#include "core/colour_matching.h"
#include "core/material_limits.h"
#include "core/preview.h"
#include "core/run_inputs.h"
#include "core/run_observer.h"
#include "core/run_outputs.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "io/directory.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What every file of a run shares, made once at its start.
struct RunTables {
    ViewPalette viewPalette{};
    ConversionTable table{};
    ConversionTable keyedTable{};  // for see-through pictures, with --transparency
};

void ConvertFile(const ConversionSettings& settings, const RunInputs& inputs, RunOutputs& outputs,
                 std::size_t index, const RunTables& tables, RunObserver& observer) {
    auto image = std::make_unique<CBmImage>();
    const std::string inputPath = inputs.PathOf(index);
    observer.ShowStatus("Loading " + inputPath + "...");
    inputs.Load(index, *image);
    const std::string outputPath = outputs.PathFor(index);
    for (const std::string& warning : MaterialLimitWarnings(*image, settings.mipmapCount))
        observer.ShowWarning(inputPath, warning);
    if (observer.ShowsPreview()) DrawPreview(*image, tables.viewPalette, observer);
    if (settings.convertColours) {
        observer.ShowStatus("Converting Color Information...");
        if (settings.transparency)
            RemapColours(*image, tables.table, tables.keyedTable);
        else
            RemapColours(*image, tables.table);
    }
    observer.ShowStatus("Writing " + outputPath + "...");
    outputs.Write(index, *image);
    image.reset();
    observer.StepProgress();
}

RgbPalette LoadJediKnightPalette(const std::string& colormapPath, RunObserver& observer) {
    // About 81 KB: kept off the stack, and gone once its palette is copied.
    const auto colormap = std::make_unique<CColormap>();
    LoadColormap(colormapPath, *colormap);
    for (const std::string& warning : ColormapLimitWarnings(*colormap)) observer.ShowWarning(colormapPath, warning);
    return PaletteFromBytes(colormap->m_palette);
}

std::unique_ptr<RunInputs> ListInputs(const ConversionSettings& settings) {
    if (!settings.archivePath.empty()) return ListArchiveInputs(settings.archivePath);
    // The run enters the directory and leaves the process there: a later run's
    // relative palette and colormap paths are read from it. A directory that
    // cannot be entered leaves the current one, which is then listed instead.
    ChangeCurrentDirectory(settings.directory);
    return ListDirectoryInputs(settings.directory, currentDirectory);
}

}  // namespace

void RunConversion(const ConversionSettings& settings, RunObserver& observer) {
    RunTables tables;
    observer.ShowStatus("Creating view palette...");
    tables.viewPalette = CreateViewPalette(settings.palettePath);

    observer.ShowStatus("Loading Colormap " + settings.colormapPath + "...");
    const RgbPalette jediKnight = LoadJediKnightPalette(settings.colormapPath, observer);

    observer.ShowStatus("Loading Dark Forces Palette " + settings.palettePath + "...");
    RgbPalette darkForces{};
    LoadDarkForcesPalette(settings.palettePath, darkForces);

    observer.ShowStatus("Creating Conversion Table (may take a minute)...");
    tables.table = BuildConversionTable(darkForces, jediKnight, settings.colourWeight);
    if (settings.transparency && settings.convertColours)
        tables.keyedTable = BuildKeyedConversionTable(darkForces, jediKnight, settings.colourWeight);

    const std::unique_ptr<RunInputs> inputs = ListInputs(settings);
    const std::unique_ptr<RunOutputs> outputs = MakeRunOutputs(settings, *inputs);

    observer.SetProgressPosition(0);
    observer.SetProgressStep(1);
    // The indicator's bound is 16 bits wide: n modulo 65536.
    observer.SetProgressRange(0, static_cast<std::uint16_t>(inputs->Count()));

    for (std::size_t i = 0; i < inputs->Count(); ++i) ConvertFile(settings, *inputs, *outputs, i, tables, observer);
    // A GOB takes its place only now, with every MAT in it.
    outputs->Finish();

    observer.SetProgressPosition(0);
    observer.ShowStatus("Done.");
}
