#pragma once
// Five in a row and the full board.
#include <cstdint>

#include "game/board.h"

namespace quintor {

// The two end cells of a five in a row; the five cells step from start to end by -1, 0 or +1.
struct WinLine {
    std::uint8_t startX = 0;
    std::uint8_t startY = 0;
    std::uint8_t endX = 0;
    std::uint8_t endY = 0;
    friend bool operator==(const WinLine&, const WinLine&) = default;
};

// Scans rows, columns, falling and rising diagonals in that order and reports the first five
// cells of the first run of five of the colour. The WinLine is untouched when there is none.
bool findWinLine(const Board& board, std::uint8_t colour, WinLine& line);
bool isBoardFull(const Board& board);

}  // namespace quintor
