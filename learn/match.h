#pragma once
// Pattern matching: every stored pattern in the eight symmetries of the square and at every
// position where its box fits on the board.
#include <cstdint>
#include <optional>

#include "game/board.h"
#include "learn/fast_match.h"
#include "learn/knowledge.h"

namespace quintor {

// Box, key cell, level and counts of a pattern being matched or built.
struct BoxHeader {
    std::uint8_t boxSet = 0;
    std::uint8_t minX = 0;
    std::uint8_t minY = 0;
    std::uint8_t maxX = 0;
    std::uint8_t maxY = 0;
    std::uint8_t moveX = 0;
    std::uint8_t moveY = 0;
    std::uint16_t level = 0;
    std::uint8_t emptyCount = 0;
    std::uint8_t redCount = 0;
    std::uint8_t blueCount = 0;
    friend bool operator==(const BoxHeader&, const BoxHeader&) = default;
};

// One pattern decoded and turned by one symmetry, its box moved to (0, 0).
struct PatternView {
    CodeGrid grid;
    BoxHeader header;
};

// The answer of a lookup, in board coordinates.
struct MatchResult {
    std::uint8_t originX = 0;
    std::uint8_t originY = 0;
    std::uint8_t boxEndX = 0;
    std::uint8_t boxEndY = 0;
    std::uint8_t moveX = 0;
    std::uint8_t moveY = 0;
    friend bool operator==(const MatchResult&, const MatchResult&) = default;
};

// What a lookup found: no fitting pattern, a pattern that wins for red (an attack) or one
// that blue would win with (a defence).
enum class LookupResult : std::uint8_t { none = 0, attack = 1, defence = 2 };

struct Placement {
    std::uint8_t originX = 0;
    std::uint8_t originY = 0;
    LookupResult result = LookupResult::none;  // none: no fit
};

// Symmetries 0..7, tried in this order: identity, quarter turn, half turn, quarter turn back,
// mirror left-right, mirror in the anti-diagonal, mirror top-bottom, mirror in the diagonal.
Cell applySymmetry(int symmetry, Cell cell);

// Moves the box to (0, 0); every cell the box leaves behind becomes code 3.
void normaliseBox(CodeGrid& grid, BoxHeader& header);

class PatternMatcher {
  public:
    void loadPatternView(const KnowledgeTable& table, int n, int symmetry);
    void loadPatternView(const ErrorPattern& pattern, int symmetry);
    // First fitting placement of the view: lowest row offset, then lowest column offset.
    Placement findPlacement(const Board& board) const;
    // The lookup before a computer move. After a defence the view holds the defending pattern
    // (the loss record copies it from there); after an attack, matchedPattern() names the
    // pattern whose level the window shows. Decides exactly as findPlacement over every
    // pattern, symmetry and placement would, with the bit-parallel test.
    LookupResult findPatternMove(const KnowledgeTable& table, const Board& board,
                                 const BoardCensus& census, MatchResult& result);

    const PatternView& view() const { return view_; }
    // Number of the pattern behind the last attack or defence (0 after none).
    int matchedPattern() const { return matchedPattern_; }
    // The level of the pattern the last lookup attacks with, shown beside the level; nothing
    // after a defence or when no pattern fitted.
    std::optional<unsigned> attackLevel(const KnowledgeTable& table) const {
        if (found_ != LookupResult::attack) return std::nullopt;
        return patternLevel(table.pattern(matchedPattern_));
    }

  private:
    PatternView view_;
    PatternView saved_;
    int matchedPattern_ = 0;
    LookupResult found_ = LookupResult::none;
    CompiledTable compiled_;
};

}  // namespace quintor
