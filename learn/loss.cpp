/*
 * Builds the loss record. A reset fills the grid with code 3 and clears the header. Each merge
 * copies a defending pattern's known cells to where the lookup placed it and widens one box around
 * everything merged.
 */
#include "learn/loss.h"

#include <algorithm>

namespace quintor {

void resetLossRecord(LossRecord& record) {
    record.grid.codes.fill(codeAny);
    record.header = BoxHeader{};
}

void extendLossBox(LossRecord& record, int x1, int y1, int x2, int y2) {
    BoxHeader& h = record.header;
    // The first box after a reset is taken whole; later ones only widen it, so (2, 3)-(5, 6) then
    // (4, 1)-(7, 4) gives (2, 1)-(7, 6).
    if (!h.boxSet) {
        h.boxSet = 1;
        h.minX = std::uint8_t(x1);
        h.minY = std::uint8_t(y1);
        h.maxX = std::uint8_t(x2);
        h.maxY = std::uint8_t(y2);
        return;
    }
    h.minX = std::uint8_t(std::min<int>(h.minX, x1));
    h.minY = std::uint8_t(std::min<int>(h.minY, y1));
    h.maxX = std::uint8_t(std::max<int>(h.maxX, x2));
    h.maxY = std::uint8_t(std::max<int>(h.maxY, y2));
}

void mergeMatchedPattern(LossRecord& record, const PatternView& view, const MatchResult& match) {
    for (int dy = 0; dy <= match.boxEndY - match.originY; ++dy) {
        for (int dx = 0; dx <= match.boxEndX - match.originX; ++dx) {
            const std::uint8_t code = view.grid.at(dx, dy);
            if (code != codeAny) record.grid.at(match.originX + dx, match.originY + dy) = code;
        }
    }
    extendLossBox(record, match.originX, match.originY, match.boxEndX, match.boxEndY);
}

}  // namespace quintor
