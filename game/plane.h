#pragma once
// One bit per cell of the 9 x 9 grid in a 128-bit word, row-major, cell (x, y) at bit 9y + x,
// and the three planes of a position (empty, red, blue) that the Board keeps and the pattern
// lookup reads. game/bitboard.h has what is built on them.
#include <cstdint>

#include "game/types.h"

namespace quintor {

__extension__ typedef unsigned __int128 Plane;

inline constexpr int planeBits = cellCount;
inline constexpr Plane planeAll = (Plane{1} << planeBits) - 1;

constexpr int planeBit(int x, int y) {
    return boardSize * y + x;
}
constexpr int planeShift(int dx, int dy) {
    return boardSize * dy + dx;
}
static_assert(planeBit(8, 8) == planeBits - 1);

// The three kinds of cell a placement test asks about, read as value & 3: 0 empty, 1 red,
// 2 blue. A cell holding code 3 (a pattern laid out for pruning) is in none of them.
struct BoardPlanes {
    Plane empty = 0;
    Plane red = 0;
    Plane blue = 0;
    friend bool operator==(const BoardPlanes&, const BoardPlanes&) = default;
};

}  // namespace quintor
