#pragma once
// Bit planes of the 9 x 9 grid for the pattern lookup and the win test (game/plane.h): one bit
// per cell in a 128-bit word, row-major, cell (x, y) at bit 9y + x, so that the lowest set bit
// of a set of origins is the first origin in placement order (lowest row offset, then lowest
// column offset).
//
// Moving a plane right by 9dy + dx puts the cell (x + dx, y + dy) on bit (x, y). Bits that run
// over the end of a row wrap into the next one; they never matter, because a placement test
// only keeps origins inside the rectangle where the whole box lies on the board, and from such
// an origin every cell of the box is read from its own row.
#include <array>
#include <cstdint>

#include "game/board.h"
#include "game/plane.h"

namespace quintor {

// The Board's cells, read as the match table reads them (value & 3), built from scratch: what
// Board::planes() keeps up to date.
BoardPlanes planesOf(const Board& board);
// The cells holding exactly `value`.
Plane planeOf(const Board& board, std::uint8_t value);

// Origins (ox, oy) with ox <= 8 - maxX and oy <= 8 - maxY, at 9 * maxY + maxX.
inline constexpr std::array<Plane, 81> originRectangles = [] {
    std::array<Plane, 81> planes{};
    for (int maxY = 0; maxY <= 8; ++maxY) {
        for (int maxX = 0; maxX <= 8; ++maxX) {
            Plane p = 0;
            for (int oy = 0; oy <= 8 - maxY; ++oy)
                for (int ox = 0; ox <= 8 - maxX; ++ox) p |= Plane{1} << planeBit(ox, oy);
            planes[9 * maxY + maxX] = p;
        }
    }
    return planes;
}();

// maxX, maxY in 0..8.
inline Plane originRectangle(int maxX, int maxY) {
    return originRectangles[9 * maxY + maxX];
}

inline int lowestBit(Plane p) {
    const auto low = static_cast<std::uint64_t>(p);
    return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(p >> 64));
}

}  // namespace quintor
