#pragma once
// Basic vocabulary of the engine: cells, cell values, colours of the two sides.
#include <cstdint>

namespace quintor {

inline constexpr int boardSize = 9;
inline constexpr int boardLast = boardSize - 1;  // the last column and the last row
inline constexpr int cellCount = boardSize * boardSize;

// Cell values on the Board. Pattern code 3 ("any") may also stand on the Board while pruning
// borrows it as a comparison surface.
inline constexpr std::uint8_t cellEmpty = 0;
inline constexpr std::uint8_t cellRed = 1;
inline constexpr std::uint8_t cellBlue = 2;

// A cell (x, y): x the column 0..8 (shown A..I), y the row 0..8 (row 0 at the top).
struct Cell {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    friend constexpr bool operator==(Cell, Cell) = default;
};

// The nine cells of one column are adjacent: cell (x, y) lives at x * 9 + y.
constexpr int cellIndex(int x, int y) {
    return x * boardSize + y;
}
static_assert(cellIndex(1, 0) == 9);

}  // namespace quintor
