/*
 * Turns a board or a stored pattern into three bit planes of empty, red and blue cells, and keeps
 * a table of the origins where a box of a given extent fits on the 9x9 grid.
 */
#include "learn/bitboard.h"

namespace quintor {

namespace {

// The even bits of an 18-bit row of 2-bit codes, gathered into 9 bits.
std::uint32_t gatherEvenBits(std::uint32_t v) {
    // Keeps the even bits 0..16, then packs them through pairs, nibbles and bytes: bit 2k ends at
    // bit k, so bit 4 reaches bit 2 after two steps.
    v &= 0x15555u;
    v = (v | (v >> 1)) & 0x33333u;
    v = (v | (v >> 2)) & 0x0F0F0Fu;
    v = (v | (v >> 4)) & 0x00FF00FFu;
    v = (v | (v >> 8)) & 0x1FFu;
    return v;
}

struct RectangleTable {
    std::array<Plane, 81> planes{};
    // Entry 9 * maxY + maxX sets every origin (ox, oy) from which a box reaching maxX, maxY
    // further stays on the board; maxX = maxY = 8 leaves only (0, 0).
    RectangleTable() {
        for (int maxY = 0; maxY <= 8; ++maxY) {
            for (int maxX = 0; maxX <= 8; ++maxX) {
                Plane p = 0;
                for (int oy = 0; oy <= 8 - maxY; ++oy)
                    for (int ox = 0; ox <= 8 - maxX; ++ox) p |= Plane{1} << planeBit(ox, oy);
                planes[9 * maxY + maxX] = p;
            }
        }
    }
};

const RectangleTable rectangles;

}  // namespace

BoardPlanes planesOf(const Board& board) {
    BoardPlanes planes;
    // Both loops count down and shift left, so cell (x, y) ends at plane bit 9 * y + x.
    for (int y = 8; y >= 0; --y) {
        std::uint32_t empty = 0, red = 0, blue = 0;
        for (int x = 8; x >= 0; --x) {
            // Only the low two bits count; a value of 3 lands in none of the planes.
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

BoardPlanes planesOf(const ErrorPattern& pattern) {
    BoardPlanes planes;
    for (int y = 8; y >= 0; --y) {
        const std::uint32_t low = gatherEvenBits(pattern[y]);
        const std::uint32_t high = gatherEvenBits(pattern[y] >> 1);
        // low and high hold each cell's two code bits: code 0 is empty, 1 red, 2 blue, and 3 sets
        // no plane.
        planes.empty = (planes.empty << 9) | (~low & ~high & 0x1FFu);
        planes.red = (planes.red << 9) | (low & ~high);
        planes.blue = (planes.blue << 9) | (~low & high);
    }
    return planes;
}

Plane originRectangle(int maxX, int maxY) {
    return rectangles.planes[9 * maxY + maxX];
}

}  // namespace quintor
