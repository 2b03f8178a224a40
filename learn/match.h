#pragma once
// Pattern matching: every stored pattern in the eight symmetries of the square and at every
// position where its box fits on the board. The lookup's vocabulary is learn/lookup.h, its
// bit-parallel test learn/fast_match.h.
#include <cstdint>
#include <optional>

#include "game/board.h"
#include "learn/fast_match.h"
#include "learn/knowledge.h"
#include "learn/lookup.h"

namespace quintor {

struct Placement {
    std::uint8_t originX = 0;
    std::uint8_t originY = 0;
    LookupResult result = LookupResult::none;  // none: no fit
};

// Moves the box to (0, 0); every cell the box leaves behind becomes code 3.
void normaliseBox(CodeGrid& grid, BoxHeader& header);

class PatternMatcher {
  public:
    void loadPatternView(const KnowledgeTable& table, int n, int symmetry);
    void loadPatternView(const ErrorPattern& pattern, int symmetry);
    // First fitting placement of the view: lowest row offset, then lowest column offset.
    Placement findPlacement(const Board& board) const;
    // The lookup before a computer move. Decides exactly as findPlacement over every pattern,
    // symmetry and placement would, with the bit-parallel test.
    // `table` may have changed in any way since the last lookup: it is compared with the
    // matcher's prepared copy. A Knowledge is followed by its count of changes instead.
    PatternLookup lookUp(const KnowledgeTable& table, const Board& board,
                         const BoardCensus& census);
    PatternLookup lookUp(const Knowledge& knowledge, const Board& board, const BoardCensus& census);
    // The same lookups, answering their result and where the pattern lies.
    LookupResult findPatternMove(const KnowledgeTable& table, const Board& board,
                                 const BoardCensus& census, MatchResult& result);
    LookupResult findPatternMove(const Knowledge& knowledge, const Board& board,
                                 const BoardCensus& census, MatchResult& result);

    // The view a step-by-step search over every pattern would leave behind: the defending
    // pattern after a defence, the attacking one after an attack, else the last pattern
    // examined in its last symmetry (or whatever was loaded before).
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
    // The lookup on the table the prepared copy was last brought in step with.
    PatternLookup search(const KnowledgeTable& table, const Board& board,
                         const BoardCensus& census);

    PatternView view_;
    PatternView saved_;
    int matchedPattern_ = 0;
    LookupResult found_ = LookupResult::none;
    CompiledTable compiled_;
};

}  // namespace quintor
