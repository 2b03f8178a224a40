#pragma once
// The game in progress: Board, BoardCensus, MoveRecord and the LineTable of all lines of five.
#include <array>
#include <cassert>
#include <cstdint>

#include "game/plane.h"
#include "game/types.h"

namespace quintor {

inline constexpr int lineTableSize = 140;

struct LineTable {
    std::uint8_t lineCount = 0;
    std::array<std::array<Cell, 5>, lineTableSize> lines{};  // line n is lines[n - 1]

    const std::array<Cell, 5>& line(int n) const { return lines[n - 1]; }
};

// Per line n at n - 1, three 4-bit counts: cells holding exactly cellEmpty (bits 0-3), cellRed
// (bits 4-7) and cellBlue (bits 8-11). Any other value counts in none.
struct LineCounts {
    std::array<std::uint16_t, lineTableSize> packed{};
    int empty(int n) const { return packed[n - 1] & 15; }
    int red(int n) const { return (packed[n - 1] >> 4) & 15; }
    int blue(int n) const { return (packed[n - 1] >> 8) & 15; }
    friend bool operator==(const LineCounts&, const LineCounts&) = default;
};

// The 81 cells, and what the engine reads of them kept up to date with every change: the bit
// planes of the pattern lookup and, over the lines of five that buildLineTable numbers, the
// per-line counts, the red stones summed over the blue-free lines and, per cell, the number of
// blue-free lines through it. A change of one cell touches only the lines through that cell.
// Cells hold 0 (empty), 1 (red), 2 (blue), or a pattern code while pruning borrows the Board.
// A grid laid out whole (assign) has its planes built at once and its lines counted when they
// are first read: pruning lays out pattern after pattern and reads none of their lines.
class Board {
  public:
    using Cells = std::array<std::uint8_t, cellCount>;

    Board();  // every cell empty

    std::uint8_t at(int x, int y) const {
        assert(x >= 0 && x < boardSize && y >= 0 && y < boardSize);
        return cells_[cellIndex(x, y)];
    }
    std::uint8_t at(Cell c) const { return at(c.x, c.y); }
    const Cells& cells() const { return cells_; }

    void set(int x, int y, std::uint8_t value) {
        assert(x >= 0 && x < boardSize && y >= 0 && y < boardSize);
        setIndex(cellIndex(x, y), value);
    }
    void set(Cell c, std::uint8_t value) { set(c.x, c.y, value); }
    // Cell (x, y) at index x * 9 + y.
    void setIndex(int index, std::uint8_t value);
    void clear();
    // Lays a whole grid out at once.
    void assign(const Cells& cells);

    // Empty, red and blue read as value & 3, as planesOf builds them.
    const BoardPlanes& planes() const { return planes_; }
    // As countLines counts them over the table buildLineTable builds.
    const LineCounts& lineCounts() const {
        countLinesIfLaidOut();
        return counts_;
    }
    // What evaluateLines returns: red stones summed over the blue-free lines, 8-bit wrapping.
    std::uint8_t redScore() const {
        countLinesIfLaidOut();
        return redScore_;
    }
    // How many blue-free lines pass through each cell (x * 9 + y).
    const Cells& openLinesThrough() const {
        countLinesIfLaidOut();
        return openThrough_;
    }

    // Everything else follows from the cells.
    friend bool operator==(const Board& a, const Board& b) { return a.cells_ == b.cells_; }

  private:
    void countLinesIfLaidOut() const {
        if (linesUncounted_) countLinesAfresh();
    }
    void countLinesAfresh() const;

    Cells cells_;
    BoardPlanes planes_;
    // The line state; behind the cells while linesUncounted_.
    mutable bool linesUncounted_;
    mutable std::uint8_t redScore_;
    mutable Cells openThrough_;
    mutable LineCounts counts_;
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

void clearBoard(Board& board, BoardCensus& census);
void recountBoard(const Board& board, BoardCensus& census);
void clearMoveRecord(MoveRecord& record);
// The caller guarantees moveCount < 81.
void recordMove(MoveRecord& record, std::uint8_t mark, Cell cell);
void buildLineTable(LineTable& table);
// Whether `table` holds exactly the lines buildLineTable builds, in its order: the lines the
// Board keeps its counts over.
bool isBuiltLineTable(const LineTable& table);

}  // namespace quintor
