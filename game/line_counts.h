#pragma once
// The empty, red and blue cells on every line of five of a position, counted in one pass over
// the LineTable, and what the basic strategy derives from them: a red stone on an empty cell adds
// one to every blue-free line through that cell and changes no other line.
#include <array>
#include <cstdint>

#include "game/board.h"

namespace quintor {

// Every line of `lines` counted from scratch; the Board keeps the same counts
// (Board::lineCounts) for the lines buildLineTable builds.
void countLines(const Board& board, const LineTable& lines, LineCounts& counts);

struct OpenLines {
    std::uint8_t redScore = 0;  // what evaluateLines returns for the position
    // Per cell (x * 9 + y): how many blue-free lines pass through it.
    std::array<std::uint8_t, cellCount> through{};
};

void countOpenLines(const LineTable& lines, const LineCounts& counts, OpenLines& open);

}  // namespace quintor
