#pragma once
// The basic strategy: rate every empty cell by the lines still open for red and pick one of the
// best at random. During the first moves every empty cell is equally good.
#include <array>
#include <cstdint>

#include "game/board.h"
#include "game/random.h"

namespace quintor {

struct ScoreEntry {
    std::uint8_t score = 0;
    std::uint8_t available = 0;
};

struct ScoreTable {
    std::array<ScoreEntry, cellCount> entries{};  // cell (x, y) at x * 9 + y
    ScoreEntry& at(int x, int y) { return entries[cellIndex(x, y)]; }
    const ScoreEntry& at(int x, int y) const { return entries[cellIndex(x, y)]; }
};

struct CandidateList {
    std::array<Cell, cellCount> cells{};
    std::uint8_t length = 0;
};

// Everything chooseStrategyMove decides before its random draw.
struct StrategyAnalysis {
    ScoreTable scores;
    std::uint8_t best = 0;
    CandidateList candidates;
};

inline constexpr std::uint8_t openingScore = 100;
inline constexpr int openingMoves = 4;

// Red stones summed over all lines without a blue stone; 8-bit wrapping addition.
std::uint8_t evaluateLines(const Board& board, const LineTable& lines);
// Scores a red stone on every empty cell as evaluateLines would rate the position with it.
void fillScoreTable(const Board& board, const LineTable& lines, bool opening, ScoreTable& scores);
void analyseStrategy(const Board& board, const LineTable& lines, std::uint8_t moveCount,
                     StrategyAnalysis& analysis);
// Precondition: at least one empty cell.
Cell chooseStrategyMove(const Board& board, const LineTable& lines, std::uint8_t moveCount,
                        RandomSource& random);

}  // namespace quintor
