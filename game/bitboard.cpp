#include "game/bitboard.h"

namespace quintor {

BoardPlanes planesOf(const Board& board) {
    BoardPlanes planes;
    for (int y = 8; y >= 0; --y) {
        std::uint32_t empty = 0, red = 0, blue = 0;
        for (int x = 8; x >= 0; --x) {
            const std::uint32_t v = board.cells[cellIndex(x, y)] & 3u;
            empty = (empty << 1) | (v == cellEmpty);
            red = (red << 1) | (v == cellRed);
            blue = (blue << 1) | (v == cellBlue);
        }
        planes.empty = (planes.empty << 9) | empty;
        planes.red = (planes.red << 9) | red;
        planes.blue = (planes.blue << 9) | blue;
    }
    return planes;
}

Plane planeOf(const Board& board, std::uint8_t value) {
    Plane plane = 0;
    for (int y = 8; y >= 0; --y) {
        std::uint32_t row = 0;
        for (int x = 8; x >= 0; --x) row = (row << 1) | (board.cells[cellIndex(x, y)] == value);
        plane = (plane << 9) | row;
    }
    return plane;
}

}  // namespace quintor
