// The pieces of a conversion, timed one at a time with Google Benchmark:
// building the conversion table, and loading, re-mapping and writing one
// square picture of each size. The per-picture figures are per byte of
// pixels (bytes_per_second), so sizes compare directly.
//
//   engine-bench [--benchmark_filter=REGEX] [--benchmark_min_time=SECONDS]
#include "tools/sample_files.h"
#include "tools/sample_palettes.h"
#include "tools/sample_textures.h"
#include "core/box_filter.h"
#include "core/colormap_tables.h"
#include "core/colour_matcher.h"
#include "core/colour_matching.h"
#include "core/conversion_table.h"
#include "formats/colormap.h"
#include "formats/bm_image.h"
#include "io/buffered_writer.h"
#include "formats/dark_forces_palette.h"
#include "io/file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The sample set's palettes, as a run would have them after loading.
struct Palettes {
    RgbPalette darkForces{};
    RgbPalette jediKnight{};
    Palettes() {
        const Palette df = MakeDarkForcesPalette();
        const Palette jk = MakeJediKnightPalette();
        for (int i = 0; i < 256; ++i) {
            darkForces[i] = {ExpandSixBit(df[i].r), ExpandSixBit(df[i].g), ExpandSixBit(df[i].b)};
            jediKnight[i] = {jk[i].r, jk[i].g, jk[i].b};
        }
    }
};

fs::path ScratchPath(const std::string& name) {
    return fs::temp_directory_path() / ("vorlix-bench-" + std::to_string(::getpid()) + "-" + name);
}

// A single BM file of side x side pixels, every byte a different-looking index.
fs::path WriteSquareBm(int side) {
    SampleTexture texture;
    Picture picture(side, side, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) picture.Set(x, y, static_cast<std::uint8_t>((x * 7 + y * 13) ^ (x >> 3)));
    texture.frames.push_back(picture);
    const std::vector<std::uint8_t> bytes = EncodeBm(texture);
    const fs::path path = ScratchPath("square" + std::to_string(side) + ".bm");
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);
    return path;
}

// The picture WriteSquareBm writes, loaded, with the file gone again.
void LoadSquareBm(int side, CBmImage& image) {
    const fs::path path = WriteSquareBm(side);
    image.Load(path.string());
    fs::remove(path);
}

// A file that stores nothing: WriteMatContent without the system's share.
class DiscardingFile final : public File {
public:
    std::size_t Read(std::uint8_t*, std::size_t) override { return 0; }
    std::size_t Write(const std::uint8_t* data, std::size_t size) override {
        benchmark::DoNotOptimize(data);
        return size;
    }
    void Close() override {}
    const std::string& AbsolutePath() const override { return m_path; }

private:
    std::string m_path;
};

void SetPixelThroughput(benchmark::State& state, int side) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * side * side);
}

void BM_BuildConversionTable(benchmark::State& state) {
    const Palettes palettes;
    for (auto _ : state) {
        ConversionTable table = BuildConversionTable(palettes.darkForces, palettes.jediKnight, 2.5);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_BuildConversionTable)->Unit(benchmark::kMicrosecond);

// The table under the other matches, as a run builds it from a colormap
// (the sample set's light levels): 0 weighted with --avoid-fullbright,
// 1 oklab, 2 oklab with --avoid-fullbright.
void BM_BuildRunTable(benchmark::State& state) {
    const Palettes palettes;
    const auto colormap = std::make_unique<CColormap>();
    const Palette jk = MakeJediKnightPalette();
    for (int i = 0; i < 256; ++i) {
        colormap->m_palette[3 * i] = jk[i].r;
        colormap->m_palette[3 * i + 1] = jk[i].g;
        colormap->m_palette[3 * i + 2] = jk[i].b;
    }
    const std::vector<std::uint8_t> levels = MakeLightLevels(jk);
    std::copy(levels.begin(), levels.end(), &colormap->m_lightLevels[0][0]);
    ConversionSettings settings;
    settings.matchMethod = state.range(0) == 0 ? MatchMethod::weighted : MatchMethod::oklab;
    settings.avoidFullbright = state.range(0) != 1;
    for (auto _ : state) {
        ConversionTable table = BuildRunTable(palettes.darkForces, *colormap, settings);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_BuildRunTable)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The colormap command's tables for the sample palette: 63 computed light
// tables and the transparency table, under the match 0 weighted, 1 oklab,
// made by one thread (1), two (the cores CI has) or one per hardware
// thread (0).
void BM_MakeColormap(benchmark::State& state) {
    const Palettes palettes;
    ColormapRecipe recipe;
    recipe.rule.method = state.range(0) == 0 ? MatchMethod::weighted : MatchMethod::oklab;
    recipe.workers = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const std::unique_ptr<CColormap> colormap = MakeColormap(palettes.darkForces, recipe);
        benchmark::DoNotOptimize(colormap->m_transparencyTable[255][0]);
    }
}
BENCHMARK(BM_MakeColormap)->ArgsProduct({{0, 1}, {1, 2, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const fs::path path = WriteSquareBm(side);
    for (auto _ : state) {
        CBmImage image;
        image.Load(path.string());
        benchmark::DoNotOptimize(image.m_cells.front()->m_pPixels.get());
    }
    SetPixelThroughput(state, side);
    fs::remove(path);
}
BENCHMARK(BM_Load)->Arg(64)->Arg(256)->Arg(1024);

void BM_RemapColours(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    CBmImage image;
    LoadSquareBm(side, image);
    const Palettes palettes;
    const ConversionTable table = BuildConversionTable(palettes.darkForces, palettes.jediKnight, 2.5);
    for (auto _ : state) {
        RemapColours(image, table);
        benchmark::ClobberMemory();
    }
    SetPixelThroughput(state, side);
}
BENCHMARK(BM_RemapColours)->Arg(64)->Arg(256)->Arg(1024);

// The MAT bytes alone, into a writer whose file discards them.
void BM_WriteMatContent(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto mipmaps = static_cast<std::int32_t>(state.range(1));
    CBmImage image;
    LoadSquareBm(side, image);
    DiscardingFile file;
    for (auto _ : state) {
        BufferedWriter writer(file);
        image.WriteMatContent(writer, mipmaps);
        writer.Close();
    }
    SetPixelThroughput(state, side);
}
BENCHMARK(BM_WriteMatContent)->ArgsProduct({{64, 256, 1024}, {1, 4}});

// The whole WriteMat, file creation and system writes included.
void BM_WriteMat(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto mipmaps = static_cast<std::int32_t>(state.range(1));
    CBmImage image;
    LoadSquareBm(side, image);
    const fs::path output = ScratchPath("out.mat");
    for (auto _ : state) image.WriteMat(output.string(), mipmaps);
    SetPixelThroughput(state, side);
    fs::remove(output);
}
BENCHMARK(BM_WriteMat)->ArgsProduct({{64, 256, 1024}, {1, 4}});

}  // namespace


// Levels 1 to 3 of a converted square picture: point-sampled (the writer's
// own copying, into a discarding file) against box-filtered (arg 1: weighted,
// 2: oklab), per byte of level-0 pixels.
void BM_ReducedLevels(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    CBmImage image;
    LoadSquareBm(side, image);
    const Palettes palettes;
    RemapColours(image, BuildConversionTable(palettes.darkForces, palettes.jediKnight, 2.5));
    const MatchMethod method = state.range(1) == 2 ? MatchMethod::oklab : MatchMethod::weighted;
    const ColourMatcher matcher(palettes.jediKnight, ColourSet().set(), {method, 2.5});
    const BoxFilter filter(palettes.jediKnight, matcher);
    DiscardingFile file;
    for (auto _ : state) {
        if (state.range(1) == 0) {
            BufferedWriter writer(file);
            image.WriteMatContent(writer, 4);
            writer.Close();
        } else {
            auto levels = filter.ReducedLevels(*image.m_cells.front(), 4);
            benchmark::DoNotOptimize(levels.data());
        }
    }
    SetPixelThroughput(state, side);
}
BENCHMARK(BM_ReducedLevels)->ArgsProduct({{64, 256}, {0, 1, 2}});

BENCHMARK_MAIN();
