#include "game/bitboard.h"

#include <bit>
#include <cstring>

namespace quintor {

namespace {

constexpr std::uint64_t byteOnes = 0x0101010101010101u;

// One bit per byte (each 0 or 1) gathered into 8 bits, byte i to bit i.
constexpr std::uint32_t gatherBytes(std::uint64_t flags) {
    return std::uint32_t((flags * 0x0102040810204080u) >> 56);
}

// A column's 9-bit mask (bit y for row y) spread over the plane's rows: bit y to bit 9y.
constexpr std::array<Plane, 512> columnSpread = [] {
    std::array<Plane, 512> spread{};
    for (int mask = 0; mask < 512; ++mask)
        for (int y = 0; y < boardSize; ++y)
            if ((mask >> y) & 1) spread[mask] |= Plane{1} << planeBit(0, y);
    return spread;
}();

// Rows 0..7 of column x as the eight bytes of a word (the Board keeps a column's cells
// together), and row 8 apart.
std::uint64_t firstEightRows(const Board& board, int x) {
    std::uint64_t w;
    std::memcpy(&w, &board.cells()[cellIndex(x, 0)], sizeof w);
    return w;
}

}  // namespace

static_assert(std::endian::native == std::endian::little, "a column's bytes read as a word");

BoardPlanes planesOf(const Board& board) {
    BoardPlanes planes;
    for (int x = 0; x < boardSize; ++x) {
        const std::uint64_t w = firstEightRows(board, x);
        const std::uint64_t low = w & byteOnes, high = (w >> 1) & byteOnes;
        const std::uint32_t last = board.cells()[cellIndex(x, boardLast)] & 3u;
        const std::uint32_t empty =
            gatherBytes(~(low | high) & byteOnes) | std::uint32_t(last == cellEmpty) << 8;
        const std::uint32_t red =
            gatherBytes(low & ~high & byteOnes) | std::uint32_t(last == cellRed) << 8;
        const std::uint32_t blue =
            gatherBytes(high & ~low & byteOnes) | std::uint32_t(last == cellBlue) << 8;
        planes.empty |= columnSpread[empty] << x;
        planes.red |= columnSpread[red] << x;
        planes.blue |= columnSpread[blue] << x;
    }
    return planes;
}

Plane planeOf(const Board& board, std::uint8_t value) {
    Plane plane = 0;
    for (int x = 0; x < boardSize; ++x) {
        // Bytes equal to `value` become zero bytes, found exactly (no borrow between bytes).
        const std::uint64_t differ = firstEightRows(board, x) ^ (byteOnes * value);
        const std::uint64_t nonZero =
            ((differ & 0x7F7F7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7F7F7Fu) | differ;
        const std::uint32_t column = gatherBytes((~nonZero >> 7) & byteOnes) |
                                     std::uint32_t(board.cells()[cellIndex(x, boardLast)] == value)
                                         << 8;
        plane |= columnSpread[column] << x;
    }
    return plane;
}

}  // namespace quintor
