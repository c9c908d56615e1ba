// For matching many colours against one palette: a grid over the space the
// match compares colours in, each of whose cells keeps the few palette
// colours that can be nearest to some point of the cell. Every other colour
// is farther from the whole cell than one of these is from all of it, so a
// search among a cell's candidates gives the same answer as a search among
// all colours, ties included, and a cell with one candidate needs no search.
//
// The grid is a tree. A cell of the top level spans blockSide^splits cells
// of the finest along each axis; one that has more than one candidate is
// split into blockSide^3 cells, and those again, down to the finest, so that
// cells are small only near the borders between colours. Cells are worked out when
// first asked for, each among the candidates of the cell it was split from:
// a run meets a small part of the grid.
#pragma once

#include "core/match_point.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CandidateGrid {
public:
    static constexpr int blockShift = 2;
    static constexpr int blockSide = 1 << blockShift;
    static constexpr int splits = 3;
    // How many of the finest cells a top cell spans along each axis.
    static constexpr int topSpan = 1 << (splits * blockShift);

    // The finest cells along axis a lie between bounds[a][c] and
    // bounds[a][c + 1] (in either order), widened on both sides by
    // margins[a]; every axis has a positive multiple of topSpan of them.
    // points must outlive the grid.
    CandidateGrid(const MatchPoint* points, int count, const std::array<std::vector<double>, 3>& bounds,
                  const std::array<double, 3>& margins);

    // What is known of the points nearest to the finest cell (x, y, z): the
    // candidates of a cell holding it, as positions in points in ascending
    // order, or that every point is one (when the grid has run out of room).
    struct Candidates {
        const std::uint8_t* positions;
        int count;  // 0: every point
    };
    Candidates CandidatesOf(int x, int y, int z) {
        const int topShift = splits * blockShift;
        const std::size_t top = (static_cast<std::size_t>(z >> topShift) * m_topCells[1] +
                                 static_cast<std::size_t>(y >> topShift)) * m_topCells[0] +
                                static_cast<std::size_t>(x >> topShift);
        std::uint32_t code = m_topCodes[top];
        if (code == notFound) code = m_topCodes[top] = FindCell(0, x, y, z, m_everyPointCode);
        if ((code & countMask) != split) return Decode(code);
        const unsigned parts = Spread(static_cast<unsigned>(x)) | Spread(static_cast<unsigned>(y)) << blockShift |
                               Spread(static_cast<unsigned>(z)) << (2 * blockShift);
        for (int level = 1; (code & countMask) == split; ++level) {
            const std::size_t block = (code >> countBits) - 1;
            const unsigned part = parts >> (3 * (splits - level) * blockShift) & (cellsPerBlock - 1);
            // By index, not by reference: finding the cell may add a block.
            const std::size_t cell = block * cellsPerBlock + part;
            code = m_blockCodes[cell];
            if (code == notFound) code = m_blockCodes[cell] = FindCell(level, x, y, z, m_blockWithin[block]);
        }
        return Decode(code);
    }

private:
    struct Box {
        double low[3];
        double high[3];
    };

    // A cell's code: its count of candidates (up to 256) in the low bits,
    // and where they start in m_positions above them; or, for a split cell, a
    // count of `split` and its block's number plus one above. notFound before
    // the cell is worked out; a count of everyPoint when it could not be kept.
    static constexpr std::uint32_t notFound = 0;
    static constexpr int countBits = 9;
    static constexpr std::uint32_t countMask = (1u << countBits) - 1;
    static constexpr std::uint32_t split = 0;
    static constexpr std::uint32_t everyPoint = countMask;
    static constexpr int cellsPerBlock = blockSide * blockSide * blockSide;
    // Room for a whole run's cells on any palette seen; beyond it cells are
    // no longer split, or answer with every point.
    static constexpr std::size_t positionCapacity = std::size_t{1} << 21;
    static constexpr std::size_t blockCapacity = std::size_t{1} << 14;

    Candidates Decode(std::uint32_t code) const {
        if ((code & countMask) == everyPoint) return {nullptr, 0};
        return {m_positions.data() + (code >> countBits), static_cast<int>(code & countMask)};
    }
    // Works out the cell at level (0 top, splits finest) that holds the finest
    // cell (x, y, z), among the candidates of the cell it lies in (its code
    // `within`), and splits it if it needs it and there is room.
    [[gnu::noinline]] std::uint32_t FindCell(int level, int x, int y, int z, std::uint32_t within);
    // The bits of a finest coordinate below its top cell's, blockShift at a
    // time, spread 3 x blockShift apart, so that those of three coordinates
    // side by side give a cell's place in each block on the way down.
    static constexpr unsigned Spread(unsigned coordinate) {
        unsigned spread = 0;
        for (int level = 0; level < splits; ++level)
            spread |= (coordinate >> (level * blockShift) & (blockSide - 1)) << (3 * level * blockShift);
        return spread;
    }
    // The candidates for box among the given positions, stored; a count of
    // everyPoint when there is no room.
    std::uint32_t Keep(const Box& box, const std::uint8_t* from, int count);
    Box BoxOf(const int first[3], int span) const;

    const MatchPoint* m_points;
    std::array<std::vector<double>, 3> m_bounds;
    std::array<double, 3> m_margins;
    int m_topCells[3];
    std::vector<std::uint32_t> m_topCodes;
    // Split cells: block b's cells are codes [b * cellsPerBlock, (b + 1) *
    // cellsPerBlock), and blockWithin[b] is the code the cell had before.
    std::vector<std::uint32_t> m_blockCodes;
    std::vector<std::uint32_t> m_blockWithin;
    std::vector<std::uint8_t> m_positions;
    std::uint32_t m_everyPointCode;  // all points, as a kept list
};
