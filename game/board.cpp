#include "game/board.h"

namespace quintor {

void clearBoard(Board& board, BoardCensus& census) {
    board.cells.fill(cellEmpty);
    census = BoardCensus{cellCount, 0, 0};
}

void recountBoard(const Board& board, BoardCensus& census) {
    census = BoardCensus{};
    for (std::uint8_t v : board.cells) {
        census.emptyCount += v == cellEmpty;
        census.redCount += v == cellRed;
        census.blueCount += v == cellBlue;
    }
}

void clearMoveRecord(MoveRecord& record) {
    record.entries.fill(MoveEntry{});
    record.moveCount = 0;
}

void recordMove(MoveRecord& record, std::uint8_t mark, Cell cell) {
    ++record.moveCount;
    record.entries[record.moveCount - 1] = MoveEntry{cell.x, cell.y, mark};
}

void buildLineTable(LineTable& table) {
    table.lineCount = 0;
    auto append = [&table](int x0, int y0, int dx, int dy) {
        auto& line = table.lines[table.lineCount++];
        for (int k = 0; k < 5; ++k) {
            line[k] = Cell{static_cast<std::uint8_t>(x0 + k * dx),
                           static_cast<std::uint8_t>(y0 + k * dy)};
        }
    };
    // The loop order fixes the line numbers: rows outer, columns inner, then the four kinds.
    for (int y0 = 0; y0 < boardSize; ++y0) {
        for (int x0 = 0; x0 < boardSize; ++x0) {
            if (y0 <= 4) append(x0, y0, 0, 1);
            if (x0 <= 4) append(x0, y0, 1, 0);
            if (x0 <= 4 && y0 <= 4) append(x0, y0, 1, 1);
            if (x0 <= 4 && y0 >= 4) append(x0, y0, 1, -1);
        }
    }
}

}  // namespace quintor
