/*
 * Turns drawn text into boards and error patterns for tests, and fills knowledge tables with
 * synthetic patterns. boardFrom and boardOf set cells one by one on a default Board. makePattern
 * draws into a code grid, works out the header's key cell and counts, and hands both to
 * encodePattern. samplePattern and fillTable give patterns that only need distinct words and a
 * level.
 */
#include "tests/support/board_text.h"

#include <stdexcept>

namespace quintor::test {

Board boardFrom(std::string_view rows) {
    Board board;
    std::size_t pos = 0;
    for (int y = 0; y < boardSize; ++y) {
        const std::size_t end = rows.find('/', pos);
        const std::string_view row =
            rows.substr(pos, end == std::string_view::npos ? end : end - pos);
        // The row must be nine cells wide, and only rows before the last may end in '/'; a two-row
        // text fails at y = 1 because no separator follows.
        if (row.size() != boardSize || (y < boardLast) == (end == std::string_view::npos))
            throw std::invalid_argument("a board is nine rows of nine cells joined by '/'");
        for (int x = 0; x < boardSize; ++x) {
            switch (row[x]) {
                case '.':
                    board.set(x, y, cellEmpty);
                    break;
                case 'R':
                    board.set(x, y, cellRed);
                    break;
                case 'B':
                    board.set(x, y, cellBlue);
                    break;
                default:
                    throw std::invalid_argument(std::string("unknown board cell ") + row[x]);
            }
        }
        // After the last row end is npos and pos wraps, but the loop ends there.
        pos = end + 1;
    }
    return board;
}

Board boardOf(std::initializer_list<Cell> red, std::initializer_list<Cell> blue) {
    Board b;
    for (Cell c : red) b.set(c, cellRed);
    for (Cell c : blue) b.set(c, cellBlue);
    return b;
}

ErrorPattern makePattern(const std::vector<std::string>& rows, unsigned level) {
    CodeGrid grid;
    grid.codes.fill(codeAny);
    PatternHeader h;
    // Extents are the last index, so three rows of four cells give extentY 2 and extentX 3; the
    // first row's width sets the box.
    h.extentY = std::uint8_t(rows.size() - 1);
    h.extentX = std::uint8_t(rows[0].size() - 1);
    h.level = std::uint16_t(level);
    for (int y = 0; y < int(rows.size()); ++y) {
        for (int x = 0; x < int(rows[y].size()); ++x) {
            std::uint8_t code = codeAny;
            switch (rows[y][x]) {
                // The key cell is recorded, then falls through to be coded as empty.
                case 'K':
                    h.moveX = std::uint8_t(x);
                    h.moveY = std::uint8_t(y);
                    [[fallthrough]];
                case '.':
                    code = codeEmpty;
                    break;
                case 'B':
                    code = codeStone;
                    break;
                case 'R':
                    code = codeRed;
                    break;
                default:
                    break;
            }
            grid.at(x, y) = code;
        }
    }
    // Counts are taken over the whole grid after drawing, so each count matches the codes
    // encodePattern receives.
    for (std::uint8_t c : grid.codes) {
        h.emptyCount += c == codeEmpty;
        h.redCount += c == codeRed;
        h.blueCount += c == codeStone;
    }
    return encodePattern(grid, h);
}

void addPatterns(KnowledgeTable& table, std::initializer_list<ErrorPattern> patterns) {
    // Each pattern goes into the next free slot and the count is raised with it.
    for (const ErrorPattern& p : patterns) table.patterns[table.patternCount++] = p;
}

ErrorPattern samplePattern(std::uint32_t seed, unsigned level) {
    ErrorPattern p{};
    for (int i = 0; i < patternWords; ++i) p[i] = (seed * 0x9E3779B9u + i * 0x85EBCA6Bu) & 0x3FFFFu;
    // The words keep only their low 18 bits, so the level shifted up by 20 sits above them in word
    // 4.
    p[4] |= level << 20;
    return p;
}

void fillTable(KnowledgeTable& table, int count) {
    // Pattern numbers start at 1, so pattern n gets seed n and level n.
    for (int n = 1; n <= count; ++n) table.pattern(n) = samplePattern(n, n);
    table.patternCount = static_cast<std::uint16_t>(count);
}

}  // namespace quintor::test
