#include "core/candidate_grid.h"

#include <algorithm>
#include <cmath>

CandidateGrid::CandidateGrid(const MatchPoint* points, int count, const std::array<std::vector<double>, 3>& bounds,
                             const std::array<double, 3>& margins)
    : m_points(points), m_bounds(bounds), m_margins(margins) {
    std::size_t cells = 1;
    for (int a = 0; a < 3; ++a) {
        m_topCells[a] = (static_cast<int>(m_bounds[a].size()) - 1) / topSpan;
        cells *= static_cast<std::size_t>(m_topCells[a]);
    }
    m_topCodes.assign(cells, notFound);
    // Reserved whole, so that a cell's candidates can be read from it while
    // those of its parts are added, and blocks are never moved; pages
    // untouched take no memory.
    m_positions.reserve(positionCapacity);
    m_blockCodes.reserve(blockCapacity * cellsPerBlock);
    m_blockWithin.reserve(blockCapacity);
    // Of points in the same place only the first can be nearest (the lowest
    // index wins a tie), so only it is a candidate anywhere.
    for (int k = 0; k < count; ++k) {
        bool seen = false;
        for (const std::uint8_t earlier : m_positions) {
            const MatchPoint& a = points[earlier];
            const MatchPoint& b = points[k];
            seen = seen || (a.x == b.x && a.y == b.y && a.z == b.z);
        }
        if (!seen) m_positions.push_back(static_cast<std::uint8_t>(k));
    }
    m_everyPointCode = static_cast<std::uint32_t>(m_positions.size());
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
        const double c[3] = {point.x, point.y, point.z};
        double inside = 0, farthest = 0;
        for (int a = 0; a < 3; ++a) {
            const double below = box.low[a] - c[a], above = c[a] - box.high[a];
            const double gap = below > 0 ? below : above > 0 ? above : 0;
            const double reach = -below > -above ? -below : -above;  // to the farther side
            inside += gap * gap;
            farthest += reach * reach;
        }
        least[k] = inside;
        if (farthest < nearest) nearest = farthest;
    }
    const double limit = nearest * (1 + 1e-6);
    const std::size_t start = m_positions.size();
    if (start + static_cast<std::size_t>(count) > positionCapacity) return everyPoint;
    for (int k = 0; k < count; ++k)
        if (!(least[k] > limit)) m_positions.push_back(from[k]);
    return static_cast<std::uint32_t>(start << countBits | (m_positions.size() - start));
}

std::uint32_t CandidateGrid::FindCell(int level, int x, int y, int z, std::uint32_t within) {
    const Candidates candidates = Decode(within);
    if (candidates.count <= 1) return within;
    const int shift = (splits - level) * blockShift;
    const int first[3] = {x >> shift << shift, y >> shift << shift, z >> shift << shift};
    const std::uint32_t code = Keep(BoxOf(first, 1 << shift), candidates.positions, candidates.count);
    if (level == splits || (code & countMask) <= 1 || (code & countMask) == everyPoint ||
        m_blockWithin.size() == blockCapacity)
        return code;
    const std::uint32_t block = static_cast<std::uint32_t>(m_blockWithin.size());
    m_blockWithin.push_back(code);
    m_blockCodes.resize(m_blockCodes.size() + cellsPerBlock, notFound);
    return (block + 1) << countBits | split;
}

