/*
 * Packs a pattern's cell grid and header into nine words and unpacks them, and keeps a table's
 * patterns in ascending level order. New patterns go in through findInsertPosition and
 * insertPatternSlot, and removals close the gap.
 */
#include "learn/knowledge.h"

#include <algorithm>
#include <cassert>

namespace quintor {

ErrorPattern encodePattern(const CodeGrid& grid, const PatternHeader& h) {
    ErrorPattern w{};
    for (int y = 0; y < boardSize; ++y) {
        // Each row of nine 2-bit codes fills only bits 0..17, so bits 24..31 stay free for the
        // header byte ORed in below.
        for (int x = 0; x < boardSize; ++x) w[y] |= std::uint32_t(grid.at(x, y) & 3u) << (2 * x);
    }
    w[0] |= std::uint32_t{h.extentX} << 24;
    w[1] |= std::uint32_t{h.extentY} << 24;
    w[2] |= std::uint32_t{h.moveX} << 24;
    w[3] |= std::uint32_t{h.moveY} << 24;
    // Level takes twelve bits from bit 20, so its mask drops higher bits: level 4097 is stored as
    // 1.
    w[4] |= std::uint32_t(h.level & 0xFFFu) << 20;
    w[5] |= std::uint32_t{h.emptyCount} << 24;
    w[6] |= std::uint32_t{h.redCount} << 24;
    w[7] |= std::uint32_t{h.blueCount} << 24;
    w[8] |= std::uint32_t{h.pruneMark} << 24;
    return w;
}

CodeGrid decodeCells(const ErrorPattern& w) {
    CodeGrid grid;
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) grid.at(x, y) = (w[y] >> (2 * x)) & 3u;
    }
    return grid;
}

PatternHeader decodeHeader(const ErrorPattern& w) {
    auto top = [](std::uint32_t word) { return static_cast<std::uint8_t>(word >> 24); };
    return PatternHeader{
        top(w[0]), top(w[1]), top(w[2]), top(w[3]), static_cast<std::uint16_t>(w[4] >> 20),
        top(w[5]), top(w[6]), top(w[7]), top(w[8])};
}

void clearKnowledge(KnowledgeTable& table) {
    for (ErrorPattern& p : table.patterns) p.fill(0);
    table.patternCount = 0;
}

int findInsertPosition(const KnowledgeTable& table, unsigned level) {
    for (int n = 1; n <= table.patternCount; ++n) {
        // A strict comparison places a new pattern after every pattern of equal level: with levels
        // 1,2,2,3 and level 2, it returns 4.
        if (patternLevel(table.pattern(n)) > level) return n;
    }
    return table.patternCount + 1;
}

void insertPatternSlot(KnowledgeTable& table, int n) {
    if (table.patternCount >= knowledgeCapacity) return;
    // After the shift, slot n still holds a copy of the old pattern n until the caller writes the
    // new words.
    if (n <= table.patternCount) {
        // Move from the top down so that nothing is overwritten before it is copied.
        std::copy_backward(table.patterns.begin() + (n - 1),
                           table.patterns.begin() + table.patternCount,
                           table.patterns.begin() + table.patternCount + 1);
    }
    ++table.patternCount;
}

void removePattern(KnowledgeTable& table, int n) {
    assert(n >= 1 && n <= table.patternCount && table.patternCount <= knowledgeCapacity);
    if (n < table.patternCount) {
        std::copy(table.patterns.begin() + n, table.patterns.begin() + table.patternCount,
                  table.patterns.begin() + (n - 1));
    }
    if (table.patternCount > 0) --table.patternCount;
}

}  // namespace quintor
