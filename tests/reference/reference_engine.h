#pragma once
// The engine's decisions made the slow, straightforward way, as they were before the lookup,
// pruning and the strategy worked on bit planes and line counts: every pattern, symmetry,
// placement and cell one table look-up, 81 trial stones over all 140 lines, and the win test
// and the self-play bot scanning cell by cell. Kept to compare the fast engine with, in the
// tests, the long check and the benchmarks.
#include <cstdint>
#include <optional>

#include "game/board.h"
#include "game/random.h"
#include "game/strategy.h"
#include "learn/knowledge.h"
#include "learn/learning.h"
#include "learn/match.h"
#include "tools/selfplay.h"

namespace quintor::reference {

// After a defence the step-by-step search looks on for attacks only: a blue stone on a
// pattern's stone cell then no longer fits.
enum class MatchMode { both, attackOnly };

class Matcher {
  public:
    void setMatchMode(MatchMode mode) { mode_ = mode; }
    void loadPatternView(const KnowledgeTable& table, int n, int symmetry);
    Placement findPlacement(const Board& board) const;
    LookupResult findPatternMove(const KnowledgeTable& table, const Board& board,
                                 const BoardCensus& census, MatchResult& result);
    const PatternView& view() const { return view_; }
    int matchedPattern() const { return matchedPattern_; }
    std::optional<unsigned> attackLevel(const KnowledgeTable& table) const {
        if (found_ != LookupResult::attack) return std::nullopt;
        return patternLevel(table.pattern(matchedPattern_));
    }

  private:
    LookupResult found_ = LookupResult::none;
    MatchMode mode_ = MatchMode::both;
    PatternView view_;
    PatternView saved_;
    int matchedPattern_ = 0;
};

// Pruning with the context's matcher, one loadPatternView and findPlacement per symmetry; an
// older copy of the new pattern is found by comparing the two views in every symmetry.
void prunePatterns(LearnContext& ctx, int n, LearnOutcome& outcome);

void fillScoreTable(const Board& board, const LineTable& lines, bool opening, ScoreTable& scores);
void analyseStrategy(const Board& board, const LineTable& lines, std::uint8_t moveCount,
                     StrategyAnalysis& analysis);
Cell chooseStrategyMove(const Board& board, const LineTable& lines, std::uint8_t moveCount,
                        RandomSource& random);

// The win test scanning rows, columns and both diagonals cell by cell.
bool findWinLine(const Board& board, std::uint8_t colour, WinLine& line);

// Self-play's bot, scanning the lines once for each of its questions.
Cell botMove(lab::Opponent opponent, const Board& board, const LineTable& lines,
             RandomSource& random);

}  // namespace quintor::reference
