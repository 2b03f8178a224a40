#pragma once
// Random cases for comparing the fast engine with the reference, and the comparisons
// themselves. Each comparison returns an empty text when both gave the same answer, else a
// description of the first difference.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/random.h"
#include "learn/knowledge.h"
#include "learn/match.h"
#include "reference_engine.h"

namespace quintor::reference {

class CaseGenerator {
  public:
    explicit CaseGenerator(std::uint32_t seed) : random_(seed) {}

    std::uint32_t below(std::uint32_t bound) { return random_.below(bound); }

    // A position with a random share of empty cells, red and blue mixed.
    Board board();
    // A pattern shaped like a learned one: a five of four stones and the key cell and, per
    // level above 1, a defended four near it with empty cells of the walk-back.
    ErrorPattern learnedShaped(unsigned level);
    // A pattern cut out of a position (turned by a random symmetry), so that it often fits
    // there: its stones take the colour of `own`, other stones become "any".
    ErrorPattern cutFrom(const Board& source, unsigned level);
    // Random words: boxes off the grid, key cells outside the box or on a stone, red cells.
    ErrorPattern broken(unsigned level);
    // count patterns of the three kinds above, sorted by level as learning keeps them.
    void fillTable(KnowledgeTable& table, int count, const Board& source);

  private:
    SeededRandom random_;
};

// One fast and one reference matcher kept side by side over many lookups, so that what a
// lookup leaves behind (the view, the mode) is compared too.
class LookupComparison {
  public:
    std::string compare(const KnowledgeTable& table, const Board& board, const BoardCensus& census);
    long long lookups() const { return lookups_; }
    long long found(LookupResult result) const { return found_[int(result)]; }

  private:
    PatternMatcher fast_;
    Matcher slow_;
    long long lookups_ = 0;
    long long found_[3] = {};
};

// Pruning after pattern n was added, by both engines on copies of the table and the board.
// Returns the difference and the number of patterns removed.
std::string comparePrune(const KnowledgeTable& table, int n, const Board& board, int* removed);

// The strategy's analysis and its move with equally seeded random sources.
std::string compareStrategy(const Board& board, const LineTable& lines, std::uint8_t moveCount,
                            std::uint32_t seed);

// The win test for both colours, and the self-play bots' moves with equally seeded sources.
std::string compareWinLine(const Board& board);
std::string compareBot(const Board& board, const LineTable& lines, std::uint32_t seed);

// Positions before every red move of a game record.
std::vector<Board> positionsBeforeRedMoves(const std::vector<MoveEntry>& moves);

}  // namespace quintor::reference
