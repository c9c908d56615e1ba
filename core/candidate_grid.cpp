#include "core/candidate_grid.h"

#include <algorithm>
#include <cmath>

namespace {

double Coordinate(const MatchPoint& point, int axis) { return axis == 0 ? point.x : axis == 1 ? point.y : point.z; }

}  // namespace

CandidateGrid::CandidateGrid(const MatchPoint* points, int count, const std::array<std::vector<double>, 3>& bounds,
                             const std::array<double, 3>& margins)
    : m_points(points), m_nCount(count), m_bounds(bounds), m_margins(margins) {
    std::size_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        m_topCells[a] = (static_cast<int>(m_bounds[a].size()) - 1) / topSpan;
        cells *= static_cast<std::size_t>(m_topCells[a]);
    }
    m_topCodes.assign(cells, notFound);
    // Reserved whole, so that a cell's candidates can be read from it while
    // those of its parts are added; pages untouched take no memory.
    m_positions.reserve(positionCapacity);
    for (int k = 0; k < count; ++k) m_positions.push_back(static_cast<std::uint8_t>(k));
    m_everyPointCode = static_cast<std::uint32_t>(count);
}

CandidateGrid::Box CandidateGrid::BoxOf(const int first[3], int span) const {
    // The bounds along an axis run one way, so a run of cells lies between
    // the bounds at its ends.
    Box box;
    for (int a = 0; a < 3; ++a) {
        const double from = m_bounds[a][static_cast<std::size_t>(first[a])];
        const double to = m_bounds[a][static_cast<std::size_t>(first[a] + span)];
        box.low[a] = std::min(from, to) - m_margins[a];
        box.high[a] = std::max(from, to) + m_margins[a];
    }
    return box;
}

std::uint32_t CandidateGrid::Keep(const Box& box, const std::uint8_t* from, int count) {
    // A point at most `nearest` from every point of the box (the smallest
    // farthest distance of any candidate) is at least as near as any point
    // whose least distance to the box is more. The allowance is far above
    // the rounding of the distances, so that near ties stay in.
    double least[256];
    double nearest = INFINITY;
    for (int k = 0; k < count; ++k) {
        const MatchPoint& point = m_points[from[k]];
        double inside = 0, farthest = 0;
        for (int a = 0; a < 3; ++a) {
            const double c = Coordinate(point, a);
            const double gap = std::max({box.low[a] - c, c - box.high[a], 0.0});
            const double reach = std::max(std::fabs(c - box.low[a]), std::fabs(c - box.high[a]));
            inside += gap * gap;
            farthest += reach * reach;
        }
        least[k] = inside;
        nearest = std::min(nearest, farthest);
    }
    const double limit = nearest * (1 + 1e-6);
    const std::size_t start = m_positions.size();
    if (start + static_cast<std::size_t>(count) > positionCapacity) return everyPoint;
    for (int k = 0; k < count; ++k)
        if (!(least[k] > limit)) m_positions.push_back(from[k]);
    return static_cast<std::uint32_t>(start << countBits | (m_positions.size() - start));
}

std::uint32_t CandidateGrid::FindCell(int level, const int first[3], std::uint32_t within) {
    const Candidates candidates = Decode(within);
    if (candidates.count <= 1) return within;
    static constexpr int spans[3] = {topSpan, blockSide, 1};
    const std::uint32_t code = Keep(BoxOf(first, spans[level]), candidates.positions, candidates.count);
    if (level == 2 || (code & countMask) <= 1 || (code & countMask) == everyPoint ||
        m_blockWithin.size() == blockCapacity)
        return code;
    const std::uint32_t block = static_cast<std::uint32_t>(m_blockWithin.size());
    m_blockWithin.push_back(code);
    m_blockCodes.resize(m_blockCodes.size() + cellsPerBlock, notFound);
    return (block + 1) << countBits | split;
}

CandidateGrid::Candidates CandidateGrid::CandidatesOf(int x, int y, int z) {
    const int at[3] = {x, y, z};
    int first[3];
    for (int a = 0; a < 3; ++a) first[a] = at[a] & ~(topSpan - 1);
    const std::size_t top =
        (static_cast<std::size_t>(at[2] >> (2 * blockShift)) * m_topCells[1] + (at[1] >> (2 * blockShift))) *
            m_topCells[0] +
        (at[0] >> (2 * blockShift));
    std::uint32_t code = m_topCodes[top];
    if (code == notFound) code = m_topCodes[top] = FindCell(0, first, m_everyPointCode);
    for (int level = 1; (code & countMask) == split; ++level) {
        const std::size_t block = (code >> countBits) - 1;
        const int shift = level == 1 ? blockShift : 0;  // the parts' span, as a power of two
        int inBlock = 0;
        for (int a = 2; a >= 0; --a) {
            const int part = (at[a] - first[a]) >> shift;
            first[a] += part << shift;
            inBlock = inBlock * blockSide + part;
        }
        // By index, not by reference: finding the cell may add a block.
        const std::size_t cell = block * cellsPerBlock + static_cast<std::size_t>(inBlock);
        code = m_blockCodes[cell];
        if (code == notFound) code = m_blockCodes[cell] = FindCell(level, first, m_blockWithin[block]);
    }
    return Decode(code);
}
