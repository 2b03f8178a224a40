#include "game/threats.h"

namespace quintor {

namespace {

// The cells of one line through the move, from one edge of the board to the other.
struct Line {
    std::array<Cell, boardSize> cell{};
    std::array<std::uint8_t, boardSize> value{};
    int length = 0;
    int move = 0;  // where the move lies on it
};

Line lineThrough(const Board& board, Cell move, int dx, int dy) {
    int x = move.x, y = move.y;
    while (x - dx >= 0 && x - dx < boardSize && y - dy >= 0 && y - dy < boardSize) {
        x -= dx;
        y -= dy;
    }
    Line line;
    for (; x >= 0 && x < boardSize && y >= 0 && y < boardSize; x += dx, y += dy) {
        if (x == move.x && y == move.y) line.move = line.length;
        line.cell[line.length] = Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
        line.value[line.length] = board.at(x, y);
        ++line.length;
    }
    return line;
}

// Whether cells first..first+count-1 lie on the line, hold `colour` (or are `filled`) and
// include the move.
bool run(const Line& line, int first, int count, std::uint8_t colour, int filled) {
    if (first < 0 || first + count > line.length) return false;
    if (line.move < first || line.move >= first + count) return false;
    for (int i = first; i < first + count; ++i) {
        if (i != filled && line.value[i] != colour) return false;
    }
    return true;
}

bool emptyAt(const Line& line, int i) {
    return i >= 0 && i < line.length && line.value[i] == cellEmpty;
}

// The stones of `colour` in cells first..first+count-1 join the threat's stones.
void addStones(const Line& line, int first, int count, std::uint8_t colour,
               std::array<bool, boardSize>& stones) {
    for (int i = first; i < first + count; ++i) {
        if (line.value[i] == colour) stones[i] = true;
    }
}

// The line's threat of `kind`, when it has one.
bool threatOn(const Line& line, std::uint8_t colour, ThreatKind kind, Threat& threat) {
    // A four: five cells with the move, four of them the colour's, one empty. An open three:
    // an empty cell that, filled, makes four in a row with the move, both ends empty.
    const int width = kind == ThreatKind::four ? 5 : 4;
    std::array<bool, boardSize> stones{};
    threat = Threat{kind, colour};
    for (int e = 0; e < line.length; ++e) {
        if (line.value[e] != cellEmpty) continue;
        bool makes = false;
        for (int first = e - width + 1; first <= e; ++first) {
            if (!run(line, first, width, colour, e)) continue;
            if (kind == ThreatKind::openThree &&
                !(emptyAt(line, first - 1) && emptyAt(line, first + width)))
                continue;
            addStones(line, first, width, colour, stones);
            makes = true;
        }
        if (makes && threat.cellCount < threat.cells.size())
            threat.cells[threat.cellCount++] = line.cell[e];
    }
    if (threat.cellCount == 0) return false;
    for (int i = 0; i < line.length; ++i) {
        if (stones[i]) threat.stones[threat.stoneCount++] = line.cell[i];
    }
    return true;
}

}  // namespace

Threats threatsMadeBy(const Board& board, Cell move) {
    Threats found;
    const std::uint8_t colour = board.at(move);
    if (colour != cellRed && colour != cellBlue) return found;
    // Rows, columns, falling diagonals (down to the right), rising diagonals (up to the right).
    constexpr int directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    std::array<Line, 4> lines;
    for (int d = 0; d < 4; ++d) {
        lines[d] = lineThrough(board, move, directions[d][0], directions[d][1]);
        for (int first = lines[d].move - 4; first <= lines[d].move; ++first) {
            if (run(lines[d], first, 5, colour, -1)) return Threats{};  // five: the game is won
        }
    }
    std::array<bool, 4> hasFour{};
    for (int d = 0; d < 4; ++d) {
        Threat threat;
        if (threatOn(lines[d], colour, ThreatKind::four, threat)) {
            found.threat[found.count++] = threat;
            hasFour[d] = true;
        }
    }
    for (int d = 0; d < 4; ++d) {
        Threat threat;
        if (!hasFour[d] && threatOn(lines[d], colour, ThreatKind::openThree, threat))
            found.threat[found.count++] = threat;
    }
    return found;
}

}  // namespace quintor
