#include "game/win.h"

#include "game/bitboard.h"

namespace quintor {

namespace {

// Counts a run along one scan; returns true when the run has just reached five.
struct RunCounter {
    std::uint8_t colour;
    int run = 0;
    bool add(std::uint8_t value) {
        run = (value == colour) ? run + 1 : 0;
        return run == 5;
    }
};

WinLine makeLine(int sx, int sy, int ex, int ey) {
    return WinLine{static_cast<std::uint8_t>(sx), static_cast<std::uint8_t>(sy),
                   static_cast<std::uint8_t>(ex), static_cast<std::uint8_t>(ey)};
}

// Starts of a run to the right that stays on its row: columns 0..4.
constexpr Plane leftColumns = [] {
    Plane p = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x <= 4; ++x) p |= Plane{1} << planeBit(x, y);
    return p;
}();
// Starts of a run down and to the left that stays on the board's columns: columns 4..8.
constexpr Plane rightColumns = [] {
    Plane p = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 4; x <= 8; ++x) p |= Plane{1} << planeBit(x, y);
    return p;
}();

// Five cells of the plane in a row in some direction, all directions at once: a cell stays set
// when the four after it in a direction are set too. Bits shifted in from beyond the last row
// are 0, and the column masks keep a run from wrapping over a row's end.
bool holdsFive(Plane p) {
    auto run = [p](int step) {
        return p & (p >> step) & (p >> 2 * step) & (p >> 3 * step) & (p >> 4 * step);
    };
    return ((run(1) & leftColumns) | run(9) | (run(10) & leftColumns) | (run(8) & rightColumns)) !=
           0;
}

}  // namespace

bool findWinLine(const Board& board, std::uint8_t colour, WinLine& line) {
    // Most positions hold no five: the scan below only runs to report the first one.
    if (!holdsFive(planeOf(board, colour))) return false;
    for (int y = 0; y < boardSize; ++y) {
        RunCounter run{colour};
        for (int x = 0; x < boardSize; ++x) {
            if (run.add(board.at(x, y))) return line = makeLine(x - 4, y, x, y), true;
        }
    }
    for (int x = 0; x < boardSize; ++x) {
        RunCounter run{colour};
        for (int y = 0; y < boardSize; ++y) {
            if (run.add(board.at(x, y))) return line = makeLine(x, y - 4, x, y), true;
        }
    }
    // Cells off the board are skipped without restarting the run.
    for (int d = -4; d <= 4; ++d) {
        RunCounter run{colour};
        for (int y = 0; y < boardSize; ++y) {
            int x = d + y;
            if (x < 0 || x > boardLast) continue;
            if (run.add(board.at(x, y))) return line = makeLine(x - 4, y - 4, x, y), true;
        }
    }
    for (int s = 4; s <= 12; ++s) {
        RunCounter run{colour};
        for (int y = 0; y < boardSize; ++y) {
            int x = s - y;
            if (x < 0 || x > boardLast) continue;
            if (run.add(board.at(x, y))) return line = makeLine(x + 4, y - 4, x, y), true;
        }
    }
    return false;
}

bool isBoardFull(const Board& board) {
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            if (board.at(x, y) == cellEmpty) return false;
        }
    }
    return true;
}

}  // namespace quintor
