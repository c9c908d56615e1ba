// colour-report: the figures of docs/colour.md.
//
//   colour-report gradients DIR COUNT
//       writes a corpus of smooth gradients and saturated hues: DIR/Standard.pal
//       (256 Dark Forces colours: eight hues, each a ramp of 32 shades from
//       black through the pure hue to white), DIR/Uicolorm.cmp (the sample
//       set's Jedi Knight palette and light levels, with the yellow ramp,
//       indices 48 to 63, made full-bright, as the game keeps its lamps and
//       screens) and COUNT textures in DIR/textures.
//   colour-report measure DIR...
//       for the BM files of DIR/textures with DIR's palette and colormap,
//       converts every picture in memory under weighted 2.5, weighted 1,
//       oklab and oklab --avoid-fullbright, and prints per match the mean and
//       95th percentile of the difference between each pixel's Dark Forces
//       colour and its Jedi Knight colour, in OKLab (x 100) and in CIEDE2000
//       (computed by Little CMS, an independent measure), the pixels that land
//       on full-bright colours, and the time the table takes to build.
//   colour-report figure DIR PNG [COUNT]
//       draws the first COUNT (8) textures of DIR/textures a row each: the
//       Dark Forces picture, then what weighted 2.5, oklab and oklab
//       --avoid-fullbright write, each with its mean OKLab difference x 100.
#include "core/colour_matching.h"
#include "core/conversion_table.h"
#include "core/fullbright.h"
#include "core/oklab.h"
#include "formats/bm_image.h"
#include "formats/colormap.h"
#include "formats/dark_forces_palette.h"
#include "io/directory.h"
#include "tools/sample_files.h"
#include "tools/sample_palettes.h"
#include "view/oklab_difference.h"
#include "view/png_file.h"
#include "view/rgb_picture.h"
#include "view/text_drawing.h"
#include "view/texture_pictures.h"

#include <lcms2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A xorshift generator: the shifts 13, 17 and 5 step a 32-bit state, so equal seeds give equal
// pictures on every run. A state of zero would stay zero for ever, which is why the constructor
// swaps a zero seed for a fixed nonzero one.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_state(seed == 0 ? 0x9E3779B9u : seed) {}
    // Steps the state, then reduces it to 0 .. bound - 1 by remainder. The bound must be positive,
    // since zero would divide by zero.
    int Below(int bound) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<int>(m_state % static_cast<std::uint32_t>(bound));
    }

private:
    std::uint32_t m_state;
};

// The product of these two must stay 256: GradientIndex then fills the palette exactly and its
// results fit in one byte.
constexpr int hueCount = 8;
constexpr int shadesPerHue = 32;

// Hue h of the gradient palette, shade s: black at 0, the pure hue at 16,
// white at 31, in six-bit components.
Rgb GradientColour(int hue, int shade) {
    static const int pure[hueCount][3] = {{63, 0, 0}, {63, 32, 0}, {63, 63, 0}, {0, 63, 0},
                                          {0, 63, 63}, {0, 0, 63}, {40, 0, 63}, {63, 0, 48}};
    Rgb colour;
    // Pointers to the three components let one loop apply the same ramp to red, green and blue.
    std::uint8_t* out[3] = {&colour.r, &colour.g, &colour.b};
    for (int c = 0; c < 3; ++c) {
        // Two straight lines that meet at shade 16. The lower spans 16 steps from black, the upper
        // 15 steps (31 - 16) to 63. For the second hue's green of 32, shade 8 gives 16, shade 16
        // gives 32, shade 24 gives 48.53, rounded to 49, and shade 31 gives 63.
        const double v = shade <= 16 ? pure[hue][c] * shade / 16.0
                                     : pure[hue][c] + (63 - pure[hue][c]) * (shade - 16) / 15.0;
        *out[c] = static_cast<std::uint8_t>(std::lround(v));
    }
    return colour;
}

// The clamp keeps a shade from spilling into the next hue's ramp: hue 2, shade 40 gives 64 + 31 =
// 95. The hue is not clamped, so callers must pass 0 to 7.
int GradientIndex(int hue, int shade) { return hue * shadesPerHue + std::clamp(shade, 0, shadesPerHue - 1); }

// Smooth ramps across the picture, the hue changing with the rows, in bands,
// or along the diagonal; some pictures hold only the saturated middle shades.
Picture GradientPicture(Random& random, int width, int height) {
    Picture picture(width, height, 0);
    // Kind 0 has no branch below and keeps one hue with a left-to-right ramp. All three numbers
    // are drawn whatever the kind, so the generator advances by the same number of steps for each
    // picture.
    const int kind = random.Below(4);
    const int firstHue = random.Below(hueCount);
    const int bands = 1 + random.Below(4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer scaling puts x in 0 .. 31: at width 64 a shade is two columns wide and x =
            // 63 gives 31.
            int hue = firstHue, shade = x * shadesPerHue / width;
            // Adds 0 to bands - 1 to the first hue: with 4 bands and height 64 the hue changes at
            // rows 16, 32 and 48. The remainder wraps past the last hue to the first.
            if (kind == 1) hue = (firstHue + y * bands / height) % hueCount;
            // The largest x + y is width + height - 2, so the shade stays below 32 at the far
            // corner.
            if (kind == 2) shade = (x + y) * shadesPerHue / (width + height);
            if (kind == 3) {
                hue = (firstHue + x * hueCount / width) % hueCount;
                // Runs from 10 in the top row to at most 21, around the pure hue at 16.
                shade = 10 + y * 12 / height;  // saturated hues, from dark to pale
            }
            picture.Set(x, y, static_cast<std::uint8_t>(GradientIndex(hue, shade)));
        }
    return picture;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot create " + path.string());
    // The result is kept, not thrown on at once, so that the file is closed even after a short
    // write. fclose is checked as well, because buffered bytes may fail to reach the disk only
    // then.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path.string());
}

int MakeGradients(const fs::path& directory, int count) {
    fs::create_directories(directory / "textures");
    Palette darkForces;
    for (int hue = 0; hue < hueCount; ++hue)
        for (int shade = 0; shade < shadesPerHue; ++shade) darkForces[GradientIndex(hue, shade)] = GradientColour(hue, shade);
    WriteBytes(directory / "Standard.pal", EncodePalette(darkForces));
    const Palette jediKnight = MakeJediKnightPalette();
    std::vector<std::uint8_t> levels = MakeLightLevels(jediKnight);
    // The levels hold 256 entries per table, so entry j of a table is at table * 256 + j. Mapping
    // 48 to 63 to themselves in every table means no light level darkens them. This must happen
    // after MakeLightLevels has filled the tables and before they are encoded.
    for (int table = 0; table < lightLevelCount; ++table)
        for (int j = 48; j < 64; ++j) levels[static_cast<std::size_t>(table * 256 + j)] = static_cast<std::uint8_t>(j);
    WriteBytes(directory / "Uicolorm.cmp", EncodeColormap(jediKnight, levels));
    for (int i = 0; i < count; ++i) {
        // Seeded from the index alone, so texture i comes out the same whatever COUNT is. The
        // product wraps modulo 2^32, which is well defined for unsigned numbers; i = 0 gives seed
        // 99.
        Random random(static_cast<std::uint32_t>(i) * 2654435761u + 99u);
        static const int sides[] = {64, 128, 256};
        SampleTexture texture;
        char name[32];
        std::snprintf(name, sizeof name, "g%04d.bm", i);
        texture.fileName = name;
        // Both sides are drawn separately, so pictures need not be square. They come from the same
        // generator before GradientPicture's own draws; adding or moving a draw changes the whole
        // corpus.
        texture.frames.push_back(GradientPicture(random, sides[random.Below(3)], sides[random.Below(3)]));
        WriteBytes(directory / "textures" / texture.fileName, EncodeBm(texture));
    }
    std::printf("%d textures, a palette and a colormap in %s\n", count, directory.string().c_str());
    return 0;
}

// CIELAB (D50, as Little CMS gives it) of every 8-bit sRGB colour of a palette.
class LabOfSrgb {
public:
    // A finished transform no longer needs its profiles, so both are closed before the null check
    // and a failure leaves neither open. The destructor does not run when a constructor throws,
    // but then there is no transform to delete.
    LabOfSrgb() {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        m_transform = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmsCloseProfile(srgb);
        cmsCloseProfile(lab);
        if (m_transform == nullptr) throw std::runtime_error("Little CMS made no sRGB to Lab transform");
    }
    ~LabOfSrgb() { cmsDeleteTransform(m_transform); }
    // A copy would hold the same handle, and both destructors would delete it.
    LabOfSrgb(const LabOfSrgb&) = delete;
    LabOfSrgb& operator=(const LabOfSrgb&) = delete;

    std::vector<cmsCIELab> Of(const RgbPalette& palette) const {
        std::vector<cmsCIELab> lab(256);
        for (int i = 0; i < 256; ++i) {
            // TYPE_RGB_8 wants three packed bytes in the order red, green, blue, so they are
            // copied out by name and do not depend on the layout of the palette's entries.
            // TYPE_Lab_DBL matches the three doubles of cmsCIELab.
            const std::uint8_t rgb[3] = {palette[i].red, palette[i].green, palette[i].blue};
            cmsDoTransform(m_transform, rgb, &lab[static_cast<std::size_t>(i)], 1);
        }
        return lab;
    }

private:
    cmsHTRANSFORM m_transform;
};

// One table row of results. The OKLab figures are already multiplied by 100, and the time is the
// mean of one build.
struct Figures {
    double meanOk = 0, p95Ok = 0, meanDe2000 = 0, p95De2000 = 0;
    std::size_t pixels = 0, onFullBright = 0;
    double tableMicroseconds = 0;
};

double Percentile95(std::vector<double>& values) {
    if (values.empty()) return 0;
    const std::size_t at = static_cast<std::size_t>(0.95 * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (const double v : values) sum += v;
    // An empty corpus gives 0 instead of dividing zero by zero.
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// What one directory supplies. The unique pointers make it movable but not copyable. The images
// keep their Dark Forces indices, so one corpus can be measured under several matches.
struct Corpus {
    RgbPalette darkForces{};
    std::unique_ptr<CColormap> colormap = std::make_unique<CColormap>();
    std::vector<std::unique_ptr<CBmImage>> images;
};

Corpus LoadCorpus(const fs::path& directory) {
    Corpus corpus;
    LoadDarkForcesPalette((directory / "Standard.pal").string(), corpus.darkForces);
    LoadColormap((directory / "Uicolorm.cmp").string(), *corpus.colormap);
    // The trailing slash matters, since file names are appended to this string directly.
    const std::string textures = (directory / "textures").string() + "/";
    for (const std::string& name : ListBmFiles(textures)) {
        auto image = std::make_unique<CBmImage>();
        image->Load(textures + name);
        corpus.images.push_back(std::move(image));
    }
    return corpus;
}

Figures Measure(const Corpus& corpus, const ConversionSettings& settings, const LabOfSrgb& toLab) {
    Figures figures;
    const auto start = std::chrono::steady_clock::now();
    // One build is averaged over many to even out the clock and passing disturbances. The inputs
    // do not change, so the table left by the last build serves for the measurements below.
    constexpr int builds = 200;
    ConversionTable table{};
    for (int i = 0; i < builds; ++i) table = BuildRunTable(corpus.darkForces, *corpus.colormap, settings);
    figures.tableMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / builds;

    const RgbPalette jediKnight = PaletteFromBytes(corpus.colormap->m_palette);
    const ColourSet fullBright = FullBrightColours(*corpus.colormap);
    const std::vector<cmsCIELab> labFrom = toLab.Of(corpus.darkForces), labTo = toLab.Of(jediKnight);
    // The differences of each pair of colours, once: pixels only count them.
    std::vector<double> okOf(256), de2000Of(256);
    for (int p = 0; p < 256; ++p) {
        // The low byte is the Jedi Knight index; the mask also keeps the lookups within 256
        // entries.
        const int j = table[p] & 0xFF;
        okOf[p] = 100 * std::sqrt(SquaredDistance(OkLabOf(corpus.darkForces[p]), OkLabOf(jediKnight[j])));
        // The three ones are the lightness, chroma and hue weights of CIEDE2000, left at their
        // neutral values.
        de2000Of[p] = cmsCIE2000DeltaE(&labFrom[static_cast<std::size_t>(p)], &labTo[static_cast<std::size_t>(j)], 1, 1, 1);
    }
    // One value per pixel, not per colour, so a colour counts as often as the pictures use it and
    // unused palette entries have no influence. Memory grows by two doubles per pixel.
    std::vector<double> ok, de2000;
    for (const auto& image : corpus.images)
        for (const auto& cell : image->m_cells) {
            // The width is widened first so that the product is computed in 64 bits.
            const std::int64_t count = std::int64_t{cell->m_nWidth} * cell->m_nHeight;
            for (std::int64_t i = 0; i < count; ++i) {
                const std::uint8_t p = cell->m_pPixels[static_cast<std::size_t>(i)];
                ok.push_back(okOf[p]);
                de2000.push_back(de2000Of[p]);
                if (fullBright.test(static_cast<std::size_t>(table[p] & 0xFF))) ++figures.onFullBright;
            }
        }
    figures.pixels = ok.size();
    figures.meanOk = Mean(ok);
    figures.p95Ok = Percentile95(ok);
    figures.meanDe2000 = Mean(de2000);
    figures.p95De2000 = Percentile95(de2000);
    return figures;
}

int MeasureAll(int count, char** directories) {
    // Built once and shared by all directories and matches, as it does not depend on either.
    const LabOfSrgb toLab;
    struct Match {
        const char* name;
        MatchMethod method;
        double weight;
        bool avoidFullbright;
    };
    const Match matches[] = {{"weighted 2.5", MatchMethod::weighted, 2.5, false},
                             {"weighted 1", MatchMethod::weighted, 1.0, false},
                             {"oklab", MatchMethod::oklab, 2.5, false},
                             {"oklab --avoid-fullbright", MatchMethod::oklab, 2.5, true}};
    for (int d = 0; d < count; ++d) {
        const Corpus corpus = LoadCorpus(directories[d]);
        std::size_t pixels = 0;
        for (const auto& image : corpus.images)
            for (const auto& cell : image->m_cells) pixels += static_cast<std::size_t>(cell->m_nWidth * cell->m_nHeight);
        std::printf("%s: %zu textures, %zu pixels, %zu full-bright colours in the colormap\n\n", directories[d],
                    corpus.images.size(), pixels, FullBrightColours(*corpus.colormap).count());
        std::printf("| match | mean dE OKLab x100 | 95th pct | mean CIEDE2000 | 95th pct | pixels on full-bright | table build (us) |\n");
        std::printf("|---|---|---|---|---|---|---|\n");
        for (const Match& match : matches) {
            // Fresh settings for each match, so nothing carries over from the row before.
            ConversionSettings settings;
            settings.matchMethod = match.method;
            settings.colourWeight = match.weight;
            settings.avoidFullbright = match.avoidFullbright;
            const Figures f = Measure(corpus, settings, toLab);
            // The divisor is at least 1, so a corpus without pixels prints 0.00% instead of a NaN.
            std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %zu (%.2f%%) | %.1f |\n", match.name, f.meanOk, f.p95Ok,
                        f.meanDe2000, f.p95De2000, f.onFullBright,
                        100.0 * static_cast<double>(f.onFullBright) / static_cast<double>(std::max<std::size_t>(f.pixels, 1)),
                        f.tableMicroseconds);
        }
        // The blank line ends the Markdown table before the next directory's heading.
        std::printf("\n");
    }
    return 0;
}

int DrawFigure(const fs::path& directory, const std::string& output, std::size_t count) {
    const Corpus corpus = LoadCorpus(directory);
    const RgbPalette jediKnight = PaletteFromBytes(corpus.colormap->m_palette);
    struct Column {
        const char* title;
        MatchMethod method;
        bool avoidFullbright;
    };
    const Column columns[] = {{"weighted 2.5", MatchMethod::weighted, false},
                              {"oklab", MatchMethod::oklab, false},
                              {"avoid fullbright", MatchMethod::oklab, true}};
    std::vector<RgbPalette> written;
    for (const Column& column : columns) {
        // The colour weight keeps its default here, so the title "weighted 2.5" holds as long as
        // that default is 2.5.
        ConversionSettings settings;
        settings.matchMethod = column.method;
        settings.avoidFullbright = column.avoidFullbright;
        const ConversionTable table = BuildRunTable(corpus.darkForces, *corpus.colormap, settings);
        RgbPalette colours;
        // Composes table and palette: entry p is the Jedi Knight colour that Dark Forces index p
        // turns into. Drawing an untouched cell with this palette shows the converted picture
        // without remapping any pixels.
        for (int p = 0; p < 256; ++p) colours[p] = jediKnight[table[p] & 0xFF];
        written.push_back(colours);
    }
    // A larger COUNT draws all the textures; 0 leaves just the row of titles.
    count = std::min(count, corpus.images.size());
    constexpr std::int32_t box = 128, gap = 8, label = 12;
    // Four boxes with a gap on both sides: 8 + 4 * 136 = 552 pixels wide. A row takes 128 + 12 + 8
    // = 148, so eight rows below the 20-pixel title strip make a height of 1204.
    const std::int32_t width = gap + 4 * (box + gap), rowHeight = box + label + gap;
    RgbPicture figure(width, gap + label + static_cast<std::int32_t>(count) * rowHeight, {32, 32, 32});
    const char* titles[] = {"Dark Forces", columns[0].title, columns[1].title, columns[2].title};
    for (int c = 0; c < 4; ++c) DrawText(figure, gap + c * (box + gap), gap, titles[c], {230, 230, 230}, width);
    for (std::size_t i = 0; i < count; ++i) {
        // The first cell stands for the whole texture, so every image must have at least one.
        const CImageCell& cell = *corpus.images[i]->m_cells.front();
        const std::int32_t top = gap + label + static_cast<std::int32_t>(i) * rowHeight;
        // Shown reduced by a whole factor to fit the box, as the sheet does.
        const std::int32_t factor = (std::max<std::int32_t>(cell.m_nWidth, cell.m_nHeight) + box - 1) / box;
        const RgbPicture source = PictureOfCell(cell, corpus.darkForces);
        // Keeps every factor-th pixel, unaveraged, so the figure shows only colours that occur in
        // the picture. Sizes round up: 129 pixels give factor 2 and 65 columns, the last read from
        // x = 128, still inside.
        const auto shrink = [factor](const RgbPicture& picture) {
            RgbPicture small((picture.Width() + factor - 1) / factor, (picture.Height() + factor - 1) / factor, {});
            for (std::int32_t y = 0; y < small.Height(); ++y)
                for (std::int32_t x = 0; x < small.Width(); ++x) small.Set(x, y, picture.At(x * factor, y * factor));
            return small;
        };
        figure.Paste(shrink(source), gap, top);
        for (int c = 0; c < 3; ++c) {
            const RgbPicture after = PictureOfCell(cell, written[static_cast<std::size_t>(c)]);
            OkLabDifference difference;
            // Measured on the full-size pictures, so the figures under a box do not depend on the
            // reduction.
            MeasureOkLabDifference(source, after, difference);
            const std::int32_t left = gap + (c + 1) * (box + gap);
            figure.Paste(shrink(after), left, top);
            char text[48];
            std::snprintf(text, sizeof text, "dE %.1f max %.0f", difference.mean, difference.worst);
            DrawText(figure, left, top + box + 2, text, {200, 200, 120}, left + box);
        }
    }
    WritePng(output, figure);
    std::printf("Wrote %s (%d x %d)\n", output.c_str(), figure.Width(), figure.Height());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Errors thrown by any command end here with a message and status 1. A wrong command or
    // argument count matches no branch and falls through to the usage text and status 2.
    try {
        if (argc == 4 && std::string(argv[1]) == "gradients") return MakeGradients(argv[2], std::atoi(argv[3]));
        if (argc >= 3 && std::string(argv[1]) == "measure") return MeasureAll(argc - 2, argv + 2);
        if ((argc == 4 || argc == 5) && std::string(argv[1]) == "figure")
            return DrawFigure(argv[2], argv[3], argc == 5 ? static_cast<std::size_t>(std::atoi(argv[4])) : 8);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "colour-report: %s\n", failure.what());
        return 1;
    }
    std::fprintf(stderr, "usage: colour-report gradients DIR COUNT | measure DIR... | figure DIR PNG [COUNT]\n");
    return 2;
}
