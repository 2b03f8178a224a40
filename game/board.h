#pragma once
// The game in progress: Board, BoardCensus, MoveRecord and the LineTable of all lines of five.
#include <array>
#include <cstdint>

#include "game/types.h"

namespace quintor {

struct Board {
    std::array<std::uint8_t, cellCount> cells{};

    std::uint8_t& at(int x, int y) { return cells[cellIndex(x, y)]; }
    std::uint8_t at(int x, int y) const { return cells[cellIndex(x, y)]; }
    std::uint8_t& at(Cell c) { return at(c.x, c.y); }
    std::uint8_t at(Cell c) const { return at(c.x, c.y); }
};

struct BoardCensus {
    std::uint8_t emptyCount = 0;
    std::uint8_t redCount = 0;
    std::uint8_t blueCount = 0;
    friend bool operator==(const BoardCensus&, const BoardCensus&) = default;
};

// Move marks: 1 red, 2 blue, 3 a red stone placed on a defence match of the knowledge table.
inline constexpr std::uint8_t markRed = 1;
inline constexpr std::uint8_t markBlue = 2;
inline constexpr std::uint8_t markDefence = 3;

struct MoveEntry {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t mark = 0;
    friend bool operator==(const MoveEntry&, const MoveEntry&) = default;
};

struct MoveRecord {
    std::array<MoveEntry, cellCount> entries{};  // move n is entries[n - 1]
    std::uint8_t moveCount = 0;

    // Moves are numbered from 1.
    const MoveEntry& move(int n) const { return entries[n - 1]; }
};

inline constexpr int lineTableSize = 140;

struct LineTable {
    std::uint8_t lineCount = 0;
    std::array<std::array<Cell, 5>, lineTableSize> lines{};  // line n is lines[n - 1]

    const std::array<Cell, 5>& line(int n) const { return lines[n - 1]; }
};

void clearBoard(Board& board, BoardCensus& census);
void recountBoard(const Board& board, BoardCensus& census);
void clearMoveRecord(MoveRecord& record);
// The caller guarantees moveCount < 81.
void recordMove(MoveRecord& record, std::uint8_t mark, Cell cell);
void buildLineTable(LineTable& table);

}  // namespace quintor
