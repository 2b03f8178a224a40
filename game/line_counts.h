#pragma once
// The red and blue stones on every line of five of a position, counted in one pass over the
// LineTable, and what the basic strategy derives from them: a red stone on an empty cell adds one
// to every blue-free line through that cell and changes no other line.
#include <array>
#include <cstdint>

#include "game/board.h"

namespace quintor {

struct LineCounts {
    std::array<std::uint8_t, lineTableSize> red{};   // line n at n - 1
    std::array<std::uint8_t, lineTableSize> blue{};  // cells holding exactly cellRed / cellBlue
};

void countLines(const Board& board, const LineTable& lines, LineCounts& counts);

struct OpenLines {
    std::uint8_t redScore = 0;  // what evaluateLines returns for the position
    // Per cell (x * 9 + y): how many blue-free lines pass through it.
    std::array<std::uint8_t, cellCount> through{};
};

void countOpenLines(const LineTable& lines, const LineCounts& counts, OpenLines& open);

}  // namespace quintor
