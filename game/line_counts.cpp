#include "game/line_counts.h"

namespace quintor {

void countLines(const Board& board, const LineTable& lines, LineCounts& counts) {
    // Each cell as a one in the 4-bit counter of its value, so that a line's sum holds all three.
    std::array<std::uint16_t, cellCount> unit{};
    for (int i = 0; i < cellCount; ++i) {
        const std::uint8_t v = board.cells()[i];
        unit[i] = v <= cellBlue ? std::uint16_t(1u << (4 * v)) : 0;
    }
    for (int n = 1; n <= lines.lineCount; ++n) {
        std::uint16_t sum = 0;
        for (Cell c : lines.line(n)) sum = std::uint16_t(sum + unit[cellIndex(c.x, c.y)]);
        counts.packed[n - 1] = sum;
    }
}

void countOpenLines(const LineTable& lines, const LineCounts& counts, OpenLines& open) {
    open.redScore = 0;
    open.through.fill(0);
    for (int n = 1; n <= lines.lineCount; ++n) {
        if (counts.blue(n) != 0) continue;
        // 8-bit wrapping sum, as evaluateLines adds.
        open.redScore = static_cast<std::uint8_t>(open.redScore + counts.red(n));
        for (Cell c : lines.line(n)) ++open.through[cellIndex(c.x, c.y)];
    }
}

}  // namespace quintor
