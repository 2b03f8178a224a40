#include "game/line_counts.h"

namespace quintor {

void countLines(const Board& board, const LineTable& lines, LineCounts& counts) {
    for (int n = 1; n <= lines.lineCount; ++n) {
        std::uint8_t r = 0;
        std::uint8_t b = 0;
        for (Cell c : lines.line(n)) {
            const std::uint8_t v = board.at(c);
            r += v == cellRed;
            b += v == cellBlue;
        }
        counts.red[n - 1] = r;
        counts.blue[n - 1] = b;
    }
}

void countOpenLines(const LineTable& lines, const LineCounts& counts, OpenLines& open) {
    open.redScore = 0;
    open.through.fill(0);
    for (int n = 1; n <= lines.lineCount; ++n) {
        if (counts.blue[n - 1] != 0) continue;
        // 8-bit wrapping sum, as evaluateLines adds.
        open.redScore = static_cast<std::uint8_t>(open.redScore + counts.red[n - 1]);
        for (Cell c : lines.line(n)) ++open.through[cellIndex(c.x, c.y)];
    }
}

}  // namespace quintor
