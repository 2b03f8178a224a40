#include "game/win.h"

#include <array>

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

}  // namespace

bool findWinLine(const Board& board, std::uint8_t colour, WinLine& line) {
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

std::string_view winMessage(int index) {
    static constexpr std::array<std::string_view, 4> texts = {
        "rood heeft gewonnen", "blauw heeft gewonnen", "de computer heeft gewonnen",
        "Gefeliciteerd! Je hebt gewonnen"};
    return (index >= 1 && index <= 4) ? texts[index - 1] : std::string_view{};
}

}  // namespace quintor
