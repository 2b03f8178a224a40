#include "game/board.h"

#include <cstring>

#include "game/bitboard.h"
#include "game/line_counts.h"

namespace quintor {

namespace {

constexpr LineTable makeLineTable() {
    LineTable table;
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
    return table;
}

constexpr LineTable builtLines = makeLineTable();
static_assert(builtLines.lineCount == lineTableSize);

// The most lines of five through one cell (the centre's).
constexpr int maxLinesThrough = 20;

// The table's lines as cell indices, and for every cell the lines (n - 1) through it.
struct LineIndex {
    std::array<std::array<std::uint8_t, 5>, lineTableSize> cells{};
    std::array<std::array<std::uint8_t, maxLinesThrough>, cellCount> through{};
    std::array<std::uint8_t, cellCount> throughCount{};
};

constexpr LineIndex lineIndex = [] {
    LineIndex index;
    for (int l = 0; l < lineTableSize; ++l) {
        for (int k = 0; k < 5; ++k) {
            const Cell c = builtLines.lines[l][k];
            const int i = cellIndex(c.x, c.y);
            index.cells[l][k] = static_cast<std::uint8_t>(i);
            index.through[i][index.throughCount[i]++] = static_cast<std::uint8_t>(l);
        }
    }
    return index;
}();

// A cell's one in the 4-bit count of its value; 0 for a value counted in none.
constexpr std::uint16_t countUnit(std::uint8_t v) {
    return v <= cellBlue ? std::uint16_t(1u << (4 * v)) : 0;
}

constexpr bool blueFree(std::uint16_t packed) {
    return (packed & 0xF00u) == 0;
}

constexpr std::uint8_t redOf(std::uint16_t packed) {
    return (packed >> 4) & 15u;
}

// Per cell index, its bit in the planes.
constexpr std::array<std::uint8_t, cellCount> planeBitOfIndex = [] {
    std::array<std::uint8_t, cellCount> bits{};
    for (int x = 0; x < boardSize; ++x)
        for (int y = 0; y < boardSize; ++y)
            bits[cellIndex(x, y)] = static_cast<std::uint8_t>(planeBit(x, y));
    return bits;
}();

// The empty board's line counts (five empty cells on every line), and every line blue-free.
constexpr LineCounts emptyLineCounts = [] {
    LineCounts counts;
    counts.packed.fill(5 * countUnit(cellEmpty));
    return counts;
}();

constexpr Board::Cells emptyOpenThrough = lineIndex.throughCount;

}  // namespace

Board::Board()
    : cells_{},
      planes_{planeAll, 0, 0},
      linesUncounted_(false),
      redScore_(0),
      openThrough_(emptyOpenThrough),
      counts_(emptyLineCounts) {}

void Board::setIndex(int index, std::uint8_t value) {
    const std::uint8_t old = cells_[index];
    if (old == value) return;
    cells_[index] = value;

    const Plane bit = Plane{1} << planeBitOfIndex[index];
    planes_.empty &= ~bit;
    planes_.red &= ~bit;
    planes_.blue &= ~bit;
    switch (value & 3u) {
        case cellEmpty:
            planes_.empty |= bit;
            break;
        case cellRed:
            planes_.red |= bit;
            break;
        case cellBlue:
            planes_.blue |= bit;
            break;
        default:
            break;
    }

    // Moving the cell's one from its old count to its new one, modulo 2^16: no count goes
    // below 0 or above 5, so nothing borrows or carries between the counts.
    const auto delta = static_cast<std::uint16_t>(countUnit(value) - countUnit(old));
    if (delta == 0 || linesUncounted_) return;
    const auto& through = lineIndex.through[index];
    for (int k = 0; k < lineIndex.throughCount[index]; ++k) {
        const int l = through[k];
        const std::uint16_t before = counts_.packed[l];
        const auto after = static_cast<std::uint16_t>(before + delta);
        counts_.packed[l] = after;
        const bool openBefore = blueFree(before), openAfter = blueFree(after);
        if (openBefore) redScore_ = static_cast<std::uint8_t>(redScore_ - redOf(before));
        if (openAfter) redScore_ = static_cast<std::uint8_t>(redScore_ + redOf(after));
        if (openBefore != openAfter) {
            for (std::uint8_t c : lineIndex.cells[l])
                openThrough_[c] = static_cast<std::uint8_t>(openThrough_[c] + (openAfter ? 1 : -1));
        }
    }
}

void Board::clear() {
    *this = Board();
}

void Board::assign(const Cells& cells) {
    cells_ = cells;
    planes_ = planesOf(*this);
    linesUncounted_ = true;
}

void Board::countLinesAfresh() const {
    // Only after a whole grid was laid out, so counted as for any table.
    countLines(*this, builtLines, counts_);
    OpenLines open;
    countOpenLines(builtLines, counts_, open);
    redScore_ = open.redScore;
    openThrough_ = open.through;
    linesUncounted_ = false;
}

void clearBoard(Board& board, BoardCensus& census) {
    board.clear();
    census = BoardCensus{cellCount, 0, 0};
}

void recountBoard(const Board& board, BoardCensus& census) {
    census = BoardCensus{};
    for (std::uint8_t v : board.cells()) {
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
    table = builtLines;
}

bool isBuiltLineTable(const LineTable& table) {
    static_assert(sizeof(Cell) == 2, "a line table compared as bytes");
    return table.lineCount == builtLines.lineCount &&
           std::memcmp(table.lines.data(), builtLines.lines.data(), sizeof table.lines) == 0;
}

}  // namespace quintor
