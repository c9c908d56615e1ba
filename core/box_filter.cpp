#include "core/box_filter.h"

#include "formats/bm_image.h"
#include "formats/mat_layout.h"

#include <cstring>

namespace {

using BoxSum = BoxFilter::BoxSum;
using PixelBox = BoxFilter::PixelBox;

// A level's boxes in terms of level-0 columns (or rows): box x covers
// [edges[x], edges[x + 1]).
std::vector<std::int32_t> Edges(std::int64_t side, std::int64_t levelSide) {
    std::vector<std::int32_t> edges(static_cast<std::size_t>(levelSide) + 1);
    for (std::int64_t x = 0; x <= levelSide; ++x)
        edges[static_cast<std::size_t>(x)] = static_cast<std::int32_t>(x * side / levelSide);
    return edges;
}

// A level being made a column at a time: its bytes, its boxes' edges, the
// sums of the column being gathered, and how far it has come.
struct LevelInProgress {
    MatLevelSize size;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int32_t> columns, rows;
    std::vector<BoxSum> column;
    std::int32_t gathered = 0;  // columns of the level before added to column
    std::int32_t done = 0;      // columns finished
};

}  // namespace

BoxFilter::BoxFilter(const RgbPalette& palette, const ColourMatcher& matcher)
    : m_knownFours(std::size_t{1} << knownFoursBits), m_means(matcher) {
    for (int p = 0; p < 256; ++p) {
        const LinearRgb linear = LinearOf(palette[p]);
        m_light[p] = {LinearSum::Scaled(linear.red), LinearSum::Scaled(linear.green), LinearSum::Scaled(linear.blue)};
        m_nearLight[p] = {static_cast<std::uint64_t>(linear.red * nearSumScale),
                          static_cast<std::uint64_t>(linear.green * nearSumScale),
                          static_cast<std::uint64_t>(linear.blue * nearSumScale), 0};
        m_ownColour[p] = matcher.Nearest(palette[p]);
    }
}

BoxFilter::BoxFilter(const RgbPalette& palette, const ColourMatcher& matcher, Keyed) : BoxFilter(palette, matcher) {
    m_keyed = true;
}

void BoxFilter::AddBox(BoxSum& into, const BoxSum& part) const {
    // Sums of boxes of one index are left out until a box of another joins
    // them (see BoxSum).
    const std::uint8_t anyBits = into.anyBits | part.anyBits, allBits = into.allBits & part.allBits;
    if (anyBits != allBits) {
        if (into.UniformIndex() >= 0) {
            const NearColour& light = m_nearLight[into.anyBits];
            const std::uint64_t count = static_cast<std::uint64_t>(into.count);
            into.red = light.red * count;
            into.green = light.green * count;
            into.blue = light.blue * count;
        }
        if (part.UniformIndex() >= 0) {
            const NearColour& light = m_nearLight[part.anyBits];
            const std::uint64_t count = static_cast<std::uint64_t>(part.count);
            into.red += light.red * count;
            into.green += light.green * count;
            into.blue += light.blue * count;
        } else {
            into.red += part.red;
            into.green += part.green;
            into.blue += part.blue;
        }
    }
    into.count += part.count;
    into.keys += part.keys;
    into.anyBits = anyBits;
    into.allBits = allBits;
}

template <bool keyed>
BoxSum BoxFilter::SumOf(const CImageCell& cell, const PixelBox& box) const {
    // Column by column, each from the bottom row up, where its bytes lie one
    // after the other.
    const std::int64_t height = cell.m_nHeight;
    const std::uint8_t* pixels = cell.m_pPixels.get();
    std::uint64_t red = 0, green = 0, blue = 0;
    unsigned anyBits = 0, allBits = 0xFF;
    std::int64_t keys = 0;
    for (std::int64_t column = box.left; column < box.right; ++column) {
        const std::uint8_t* from = pixels + height * (column + 1) - box.bottom;
        const std::uint8_t* to = pixels + height * (column + 1) - box.top;
        for (const std::uint8_t* p = from; p < to; ++p) {
            const unsigned index = *p;
            if (keyed && index == keyIndex) {
                ++keys;
                continue;
            }
            const NearColour& light = m_nearLight[index];
            red += light.red;
            green += light.green;
            blue += light.blue;
            anyBits |= index;
            allBits &= index;
        }
    }
    BoxSum sum;
    sum.red = red;
    sum.green = green;
    sum.blue = blue;
    sum.count = box.Area() - keys;
    sum.keys = keys;
    sum.anyBits = static_cast<std::uint8_t>(anyBits);
    sum.allBits = static_cast<std::uint8_t>(allBits);
    return sum;
}

template <bool keyed>
BoxFilter::ExactBoxSum BoxFilter::ExactSumOf(const CImageCell& cell, const PixelBox& box) const {
    const std::int64_t height = cell.m_nHeight;
    const std::uint8_t* pixels = cell.m_pPixels.get();
    ExactBoxSum exact;
    LinearSum& sum = exact.light;
    unsigned anyBits = 0, allBits = 0xFF;
    for (std::int64_t column = box.left; column < box.right; ++column) {
        const std::uint8_t* from = pixels + height * (column + 1) - box.bottom;
        const std::uint8_t* to = pixels + height * (column + 1) - box.top;
        for (const std::uint8_t* p = from; p < to; ++p) {
            const unsigned index = *p;
            if (keyed && index == keyIndex) continue;
            const LinearColour& light = m_light[index];
            sum.red += light.red;
            sum.green += light.green;
            sum.blue += light.blue;
            ++sum.count;
            anyBits |= index;
            allBits &= index;
        }
    }
    exact.keys = box.Area() - sum.count;
    exact.anyBits = static_cast<std::uint8_t>(anyBits);
    exact.allBits = static_cast<std::uint8_t>(allBits);
    return exact;
}

std::uint8_t BoxFilter::MixedFourColour(const CImageCell& cell, std::int32_t left, std::int32_t top, unsigned a,
                                        unsigned b, unsigned c, unsigned d, HalvedBox& box) const {
    const NearColour &la = m_nearLight[a], &lb = m_nearLight[b], &lc = m_nearLight[c], &ld = m_nearLight[d];
    box.index = HalvedBox::mixed;
    box.red = (la.red + lb.red) + (lc.red + ld.red);
    box.green = (la.green + lb.green) + (lc.green + ld.green);
    box.blue = (la.blue + lb.blue) + (lc.blue + ld.blue);
    return KnownFourColour(cell, left, top, a, b, c, d, box);
}

std::uint8_t BoxFilter::KnownFourColour(const CImageCell& cell, std::int32_t left, std::int32_t top, unsigned a,
                                        unsigned b, unsigned c, unsigned d, const HalvedBox& box) const {
    // The colour of four pixels depends only on which indices they hold:
    // the same four, sorted, are looked up among those met before.
    const auto order = [](unsigned& p, unsigned& q) {
        const unsigned low = p < q ? p : q;
        q = p < q ? q : p;
        p = low;
    };
    order(a, b);
    order(c, d);
    order(a, c);
    order(b, d);
    order(b, c);
    const std::uint32_t indices = a | b << 8 | c << 16 | d << 24;
    std::uint64_t& known = m_knownFours[static_cast<std::uint32_t>(indices * 0x9E3779B1u) >> (32 - knownFoursBits)];
    if ((known & knownFourFlag) != 0 && static_cast<std::uint32_t>(known) == indices)
        return static_cast<std::uint8_t>(known >> 32);
    const std::uint8_t colour = MixedColour(cell, {left, left + 2, top, top + 2}, box.red, box.green, box.blue, 4);
    known = knownFourFlag | std::uint64_t{colour} << 32 | indices;
    return colour;
}

std::uint8_t BoxFilter::MixedColour(const CImageCell& cell, const PixelBox& box, std::uint64_t red, std::uint64_t green,
                                    std::uint64_t blue, std::int64_t count) const {
    // The mean of near sums is within 2^-44 and a rounding or two of the
    // exact mean: well inside MeanMatcher::nearMeanError.
    const double scale = 1 / (nearSumScale * static_cast<double>(count));
    const LinearRgb nearMean{static_cast<double>(red) * scale, static_cast<double>(green) * scale,
                             static_cast<double>(blue) * scale};
    return m_means.Nearest(nearMean, [&] {
        return (m_keyed ? ExactSumOf<true>(cell, box) : ExactSumOf<false>(cell, box)).light.Mean();
    });
}

void BoxFilter::ReduceHalvingLevels(const CImageCell& cell, std::vector<MatLevelSize>::const_iterator first,
                                    std::vector<MatLevelSize>::const_iterator last,
                                    std::vector<std::vector<std::uint8_t>>& levels) const {
    // Every box of the first level is two pixels by two and every box of the
    // next level two boxes by two of the one before. The first level is made
    // a column at a time from two columns of pixels, and every second column
    // of a level, with the one before it, makes a column of the next.
    struct HalvingLevel {
        MatLevelSize size;
        std::vector<std::uint8_t> bytes;
        std::vector<HalvedBox> previous, current;  // the last two columns' boxes
        std::int32_t done = 0;                     // columns finished
        std::int32_t side = 2;                     // of a box, in pixels
    };
    std::vector<HalvingLevel> inProgress;
    for (auto size = first; size != last; ++size) {
        HalvingLevel level;
        level.size = *size;
        level.bytes.resize(static_cast<std::size_t>(size->width) * static_cast<std::size_t>(size->height));
        level.previous.resize(static_cast<std::size_t>(size->height));
        level.current.resize(static_cast<std::size_t>(size->height));
        level.side = inProgress.empty() ? 2 : 2 * inProgress.back().side;
        inProgress.push_back(std::move(level));
    }
    const std::size_t height = static_cast<std::size_t>(cell.m_nHeight);
    for (std::int32_t x = 0; x < first->width; ++x) {
        // Box y of the first level holds rows 2y and 2y + 1 from the top of
        // pixel columns 2x and 2x + 1; each column's bytes run from the
        // bottom row up.
        HalvingLevel& firstLevel = inProgress.front();
        const std::uint8_t* one = cell.m_pPixels.get() + height * static_cast<std::size_t>(2 * x);
        const std::uint8_t* two = one + height;
        const std::size_t width = static_cast<std::size_t>(firstLevel.size.width);
        std::uint8_t* colours = firstLevel.bytes.data() + x;
        HalvedBox* boxes = firstLevel.current.data();
        const auto colourBox = [&](std::size_t y) {
            const std::size_t lower = height - 2 * y - 2;
            const unsigned a = one[lower], b = one[lower + 1], c = two[lower], d = two[lower + 1];
            if (a == b && b == c && c == d) {
                boxes[y].index = static_cast<std::uint16_t>(a);
                colours[y * width] = m_ownColour[a];
            } else {
                colours[y * width] =
                    MixedFourColour(cell, 2 * x, static_cast<std::int32_t>(2 * y), a, b, c, d, boxes[y]);
            }
        };
        const std::size_t count = firstLevel.current.size();
        std::size_t y = 0;
        for (; y + 4 <= count; y += 4) {
            // Four boxes at once where each is of one index (the common case
            // of smooth pictures): their eight rows are the same in both
            // columns, and so are the rows of each pair.
            const std::size_t lowest = height - 2 * y - 8;
            std::uint64_t left, right;
            std::memcpy(&left, one + lowest, sizeof left);
            std::memcpy(&right, two + lowest, sizeof right);
            if (left == right && ((left ^ left >> 8) & 0x00FF00FF00FF00FFu) == 0) {
                for (std::size_t k = 0; k < 4; ++k) {
                    const unsigned index = one[lowest + 6 - 2 * k];
                    boxes[y + k].index = static_cast<std::uint16_t>(index);
                    colours[(y + k) * width] = m_ownColour[index];
                }
            } else {
                for (std::size_t k = 0; k < 4; ++k) colourBox(y + k);
            }
        }
        for (; y < count; ++y) colourBox(y);
        for (std::size_t i = 0;; ++i) {
            HalvingLevel& level = inProgress[i];
            const std::int32_t column = level.done++;
            if (i + 1 == inProgress.size()) break;
            if (column % 2 == 0) {
                std::swap(level.previous, level.current);
                break;
            }
            HalvingLevel& next = inProgress[i + 1];
            const std::size_t nextWidth = static_cast<std::size_t>(next.size.width);
            const std::int64_t partCount = std::int64_t{level.side} * level.side;
            for (std::size_t row = 0; row < next.current.size(); ++row) {
                const HalvedBox* parts[4] = {&level.previous[2 * row], &level.previous[2 * row + 1],
                                             &level.current[2 * row], &level.current[2 * row + 1]};
                HalvedBox& box = next.current[row];
                const std::uint16_t index = parts[0]->index;
                std::uint8_t colour;
                if (index != HalvedBox::mixed && parts[1]->index == index && parts[2]->index == index &&
                    parts[3]->index == index) {
                    box.index = index;
                    colour = m_ownColour[index];
                } else {
                    box = {HalvedBox::mixed, 0, 0, 0};
                    for (const HalvedBox* part : parts) {
                        if (part->index == HalvedBox::mixed) {
                            box.red += part->red;
                            box.green += part->green;
                            box.blue += part->blue;
                        } else {
                            // A box of one index keeps no sums: its index's times its pixels.
                            const NearColour& light = m_nearLight[part->index];
                            box.red += light.red * static_cast<std::uint64_t>(partCount);
                            box.green += light.green * static_cast<std::uint64_t>(partCount);
                            box.blue += light.blue * static_cast<std::uint64_t>(partCount);
                        }
                    }
                    const std::int32_t left = next.done * next.side, top = static_cast<std::int32_t>(row) * next.side;
                    colour = MixedColour(cell, {left, left + next.side, top, top + next.side}, box.red, box.green,
                                         box.blue, 4 * partCount);
                }
                next.bytes[row * nextWidth + static_cast<std::size_t>(next.done)] = colour;
            }
        }
    }
    for (HalvingLevel& level : inProgress) levels.push_back(std::move(level.bytes));
}

std::uint8_t BoxFilter::ColourOf(const CImageCell& cell, const PixelBox& box, const BoxSum& sum) const {
    // The key wins a tie: a box half see-through stays see-through.
    if (m_keyed && sum.keys >= sum.count) return keyIndex;
    const int uniformIndex = sum.UniformIndex();
    if (uniformIndex >= 0) return m_ownColour[uniformIndex];
    return MixedColour(cell, box, sum.red, sum.green, sum.blue, sum.count);
}

std::uint8_t BoxFilter::BoxColour(const CImageCell& cell, std::int32_t left, std::int32_t right, std::int32_t top,
                                  std::int32_t bottom) const {
    const PixelBox box{left, right, top, bottom};
    if (box.Area() <= nearSumLimit) return ColourOf(cell, box, m_keyed ? SumOf<true>(cell, box) : SumOf<false>(cell, box));
    // Too many pixels for the near sums: summed exactly, once.
    const ExactBoxSum exact = m_keyed ? ExactSumOf<true>(cell, box) : ExactSumOf<false>(cell, box);
    if (m_keyed && exact.keys >= exact.light.count) return keyIndex;
    const int uniformIndex = exact.UniformIndex();
    if (uniformIndex >= 0) return m_ownColour[uniformIndex];
    return m_means.Nearest(exact.light.NearMean(), [&] { return exact.light.Mean(); });
}

template <bool keyed>
void BoxFilter::ReduceNestedLevels(const CImageCell& cell, std::vector<MatLevelSize>::const_iterator first,
                                   std::vector<MatLevelSize>::const_iterator last,
                                   std::vector<std::vector<std::uint8_t>>& levels) const {
    // Each level's sides divide those of the level before, so that each of
    // its boxes is a block of whole boxes of that level: the first level is
    // summed from the picture a column of boxes at a time, and each column
    // is added into the column of the next level that holds it, which is
    // finished when its last part has come.
    std::vector<LevelInProgress> inProgress;
    for (auto size = first; size != last; ++size) {
        LevelInProgress level;
        level.size = *size;
        level.bytes.resize(static_cast<std::size_t>(size->width) * static_cast<std::size_t>(size->height));
        level.columns = Edges(cell.m_nWidth, size->width);
        level.rows = Edges(cell.m_nHeight, size->height);
        level.column.resize(static_cast<std::size_t>(size->height));
        inProgress.push_back(std::move(level));
    }
    const std::vector<std::int32_t>& columns = inProgress.front().columns;
    const std::vector<std::int32_t>& rows = inProgress.front().rows;
    for (std::size_t x = 0; x + 1 < columns.size(); ++x) {
        LevelInProgress& top = inProgress.front();
        for (std::size_t y = 0; y + 1 < rows.size(); ++y)
            top.column[y] = SumOf<keyed>(cell, {columns[x], columns[x + 1], rows[y], rows[y + 1]});
        top.gathered = 1;
        for (std::size_t i = 0; i < inProgress.size(); ++i) {
            LevelInProgress& level = inProgress[i];
            if (i > 0 && level.gathered < inProgress[i - 1].size.width / level.size.width) break;
            const std::size_t width = static_cast<std::size_t>(level.size.width);
            const std::size_t done = static_cast<std::size_t>(level.done);
            for (std::size_t y = 0; y < level.column.size(); ++y) {
                const PixelBox box{level.columns[done], level.columns[done + 1], level.rows[y], level.rows[y + 1]};
                const BoxSum& sum = level.column[y];
                std::uint8_t& colour = level.bytes[y * width + done];
                // Most boxes of the first level of uneven sides are two
                // pixels by two too, and their colours are remembered alike.
                if (!keyed && i == 0 && box.right - box.left == 2 && box.bottom - box.top == 2 && sum.UniformIndex() < 0) {
                    const std::size_t height = static_cast<std::size_t>(cell.m_nHeight);
                    const std::uint8_t* one = cell.m_pPixels.get() + height * static_cast<std::size_t>(box.left) +
                                              (height - static_cast<std::size_t>(box.top) - 2);
                    const std::uint8_t* two = one + height;
                    colour = KnownFourColour(cell, box.left, box.top, one[0], one[1], two[0], two[1],
                                             {HalvedBox::mixed, sum.red, sum.green, sum.blue});
                } else {
                    colour = ColourOf(cell, box, sum);
                }
            }
            ++level.done;
            level.gathered = 0;
            if (i + 1 == inProgress.size()) break;
            // The first part of a box's sum is copied, the others added.
            LevelInProgress& next = inProgress[i + 1];
            const std::size_t down = level.column.size() / next.column.size();
            const BoxSum* part = level.column.data();
            for (BoxSum& into : next.column) {
                std::size_t k = 0;
                if (next.gathered == 0) into = part[k++];
                for (; k < down; ++k) AddBox(into, part[k]);
                part += down;
            }
            ++next.gathered;
        }
    }
    for (LevelInProgress& level : inProgress) levels.push_back(std::move(level.bytes));
}

std::vector<std::vector<std::uint8_t>> BoxFilter::ReducedLevels(const CImageCell& cell,
                                                                std::int32_t mipmapCount) const {
    std::vector<MatLevelSize> sizes;
    for (std::int32_t level = 1; level < mipmapCount; ++level) {
        const MatLevelSize size = SizeOfMatLevel(cell.m_nWidth, cell.m_nHeight, level);
        if (size.Empty()) break;
        sizes.push_back(size);
    }
    std::vector<std::vector<std::uint8_t>> levels;
    if (sizes.empty()) return levels;
    // Levels from the first on as long as each one's sides divide the sides
    // of the one before (halving even sides) and its boxes are small enough
    // for near sums (the first level's always are); the rest, summed from
    // the picture box by box.
    const std::int64_t width = cell.m_nWidth, height = cell.m_nHeight;
    auto nestedEnd = sizes.begin() + 1;
    while (nestedEnd != sizes.end() && (nestedEnd - 1)->width % nestedEnd->width == 0 &&
           (nestedEnd - 1)->height % nestedEnd->height == 0 &&
           (width / nestedEnd->width + 1) * (height / nestedEnd->height + 1) <= nearSumLimit)
        ++nestedEnd;
    // Halving even sides all the way, of a picture without a key: the common
    // case, with a way of its own.
    bool halving = !m_keyed && width == 2 * sizes.front().width && height == 2 * sizes.front().height;
    for (auto size = sizes.begin() + 1; size != nestedEnd; ++size)
        halving = halving && (size - 1)->width == 2 * size->width && (size - 1)->height == 2 * size->height;
    if (halving)
        ReduceHalvingLevels(cell, sizes.begin(), nestedEnd, levels);
    else if (m_keyed)
        ReduceNestedLevels<true>(cell, sizes.begin(), nestedEnd, levels);
    else
        ReduceNestedLevels<false>(cell, sizes.begin(), nestedEnd, levels);
    for (auto size = nestedEnd; size != sizes.end(); ++size) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size->width) * static_cast<std::size_t>(size->height));
        const std::vector<std::int32_t> columns = Edges(width, size->width), rows = Edges(height, size->height);
        std::size_t next = 0;
        for (std::size_t y = 0; y + 1 < rows.size(); ++y)
            for (std::size_t x = 0; x + 1 < columns.size(); ++x)
                bytes[next++] = BoxColour(cell, columns[x], columns[x + 1], rows[y], rows[y + 1]);
        levels.push_back(std::move(bytes));
    }
    return levels;
}
