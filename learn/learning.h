#pragma once
// Learning from a lost game: the end of a game the human won becomes a new error pattern, and
// older patterns that contain it are pruned.
#include "game/board.h"
#include "game/ports.h"
#include "game/win.h"
#include "learn/knowledge.h"
#include "learn/loss.h"
#include "learn/match.h"

namespace quintor {

// Told of every pattern that learning adds or removes, whether or not the mutations are shown.
class LearnObserver {
  public:
    virtual ~LearnObserver() = default;
    virtual void patternAdded(int n, const ErrorPattern& pattern) = 0;
    virtual void patternRemoved(int n) = 0;  // the number at the moment of removal
};

// What learning works on. The Board and census are borrowed by pruning and restored.
struct LearnContext {
    KnowledgeTable& table;
    PatternMatcher& matcher;
    LossRecord& loss;
    Board& board;
    BoardCensus& census;
    const MoveRecord& moves;
    ViewPort& view;
    LearnObserver* observer = nullptr;
};

inline constexpr std::string_view tableFullMessage = "kennistabel is vol";

void markWinningLine(LossRecord& record, const WinLine& line);
// Builds the pattern from the loss record and the move record and inserts it by its level.
// Returns its number, or 0 when the table is full (the message has been shown).
int addLossPattern(LearnContext& ctx);
// Removes every pattern (of level 2 or more) that contains pattern n in some symmetry.
void prunePatterns(LearnContext& ctx, int n);
// The whole learning step after blue's five; nothing is learned when learning is not allowed
// (the role "gebruiker").
void learnFromLoss(LearnContext& ctx, const WinLine& line, bool learningAllowed);

void showLevel(ViewPort& view, const KnowledgeTable& table);
// Draws pattern n, announces it as added or removed and waits for "verder...".
void showMutation(ViewPort& view, const KnowledgeTable& table, int n, MutationKind kind);

}  // namespace quintor
