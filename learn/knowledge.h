#pragma once
// The knowledge table: up to 1000 error patterns, each packed into nine 32-bit words, kept in
// ascending order of their level.
//
// Pattern layout. Word wy (y = 0..8) holds row y of a 9 x 9 grid of 2-bit cell codes: cell
// (x, y) in bits 2x..2x+1. The top bits carry the header:
//   w0 bits 24-31 extentX     w1 bits 24-31 extentY     w2 bits 24-31 moveX
//   w3 bits 24-31 moveY       w4 bits 20-31 level        w5 bits 24-31 emptyCount
//   w6 bits 24-31 redCount    w7 bits 24-31 blueCount    w8 bits 24-31 pruneMark
// Coordinates are relative to the pattern's box, whose lowest corner is (0, 0).
#include <array>
#include <cassert>
#include <cstdint>

#include "game/types.h"

namespace quintor {

// Pattern cell codes.
inline constexpr std::uint8_t codeEmpty = 0;  // the board cell must be empty
inline constexpr std::uint8_t codeRed = 1;    // never learned, but counted and matched
inline constexpr std::uint8_t codeStone = 2;  // a stone, all of one colour
inline constexpr std::uint8_t codeAny = 3;    // not part of the pattern

inline constexpr int patternWords = 9;
inline constexpr int knowledgeCapacity = 1000;
inline constexpr std::uint8_t pruneMarked = 255;

using ErrorPattern = std::array<std::uint32_t, patternWords>;
static_assert(sizeof(ErrorPattern) == 36);

// A 9 x 9 grid of pattern codes, cell (x, y) at x * 9 + y like the Board.
struct CodeGrid {
    std::array<std::uint8_t, cellCount> codes{};
    std::uint8_t& at(int x, int y) { return codes[cellIndex(x, y)]; }
    std::uint8_t at(int x, int y) const { return codes[cellIndex(x, y)]; }
    friend bool operator==(const CodeGrid&, const CodeGrid&) = default;
};

struct PatternHeader {
    std::uint8_t extentX = 0;
    std::uint8_t extentY = 0;
    std::uint8_t moveX = 0;
    std::uint8_t moveY = 0;
    std::uint16_t level = 0;  // 12 bits
    std::uint8_t emptyCount = 0;
    std::uint8_t redCount = 0;
    std::uint8_t blueCount = 0;
    std::uint8_t pruneMark = 0;
    friend bool operator==(const PatternHeader&, const PatternHeader&) = default;
};

struct KnowledgeTable {
    std::array<ErrorPattern, knowledgeCapacity> patterns{};  // pattern n is patterns[n - 1]
    std::uint16_t patternCount = 0;

    ErrorPattern& pattern(int n) {
        assert(n >= 1 && n <= knowledgeCapacity);
        return patterns[static_cast<std::size_t>(n - 1)];
    }
    const ErrorPattern& pattern(int n) const {
        assert(n >= 1 && n <= knowledgeCapacity);
        return patterns[static_cast<std::size_t>(n - 1)];
    }
};

// A knowledge table as its one owner keeps it (the game, the lab's brain), with the count of
// its changes. The owner changes the table only through change(), so that a lookup can tell
// whether its prepared copy still holds by the count alone, without comparing the two.
class Knowledge {
  public:
    const KnowledgeTable& table() const { return table_; }
    // The table, to be changed now: every call counts as a change, whatever follows.
    KnowledgeTable& change() {
        ++changes_;
        return table_;
    }
    std::uint64_t changes() const { return changes_; }

  private:
    KnowledgeTable table_;
    std::uint64_t changes_ = 0;
};

ErrorPattern encodePattern(const CodeGrid& grid, const PatternHeader& header);
CodeGrid decodeCells(const ErrorPattern& pattern);
PatternHeader decodeHeader(const ErrorPattern& pattern);

inline std::uint16_t patternLevel(const ErrorPattern& p) {
    return p[4] >> 20;
}
inline std::uint8_t patternPruneMark(const ErrorPattern& p) {
    return p[8] >> 24;
}
inline void setPatternPruneMark(ErrorPattern& p, std::uint8_t mark) {
    p[8] = (p[8] & 0x00FFFFFFu) | (std::uint32_t{mark} << 24);
}

void clearKnowledge(KnowledgeTable& table);
// Smallest n in 1..patternCount whose level is greater than `level`; patternCount + 1 if none.
int findInsertPosition(const KnowledgeTable& table, unsigned level);
// Opens slot n for a new pattern; does nothing when the table is full.
void insertPatternSlot(KnowledgeTable& table, int n);
// Expects 1 <= n <= patternCount; the slot that falls out of use keeps its words.
void removePattern(KnowledgeTable& table, int n);

}  // namespace quintor
