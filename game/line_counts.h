#pragma once
// The empty, red and blue cells on every line of five of a position, counted in one pass over
// the LineTable, and what the basic strategy derives from them: a red stone on an empty cell adds
// one to every blue-free line through that cell and changes no other line.
#include <array>
#include <cstdint>

#include "game/board.h"

namespace quintor {

// Per line n at n - 1, three 4-bit counts: cells holding exactly cellEmpty (bits 0-3), cellRed
// (bits 4-7) and cellBlue (bits 8-11).
struct LineCounts {
    std::array<std::uint16_t, lineTableSize> packed{};
    int empty(int n) const { return packed[n - 1] & 15; }
    int red(int n) const { return (packed[n - 1] >> 4) & 15; }
    int blue(int n) const { return (packed[n - 1] >> 8) & 15; }
};

void countLines(const Board& board, const LineTable& lines, LineCounts& counts);

struct OpenLines {
    std::uint8_t redScore = 0;  // what evaluateLines returns for the position
    // Per cell (x * 9 + y): how many blue-free lines pass through it.
    std::array<std::uint8_t, cellCount> through{};
};

void countOpenLines(const LineTable& lines, const LineCounts& counts, OpenLines& open);

}  // namespace quintor
