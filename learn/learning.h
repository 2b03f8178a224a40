#pragma once
// Learning from a lost game: the end of a game the human won becomes a new error pattern, and
// older patterns that contain it are pruned.
#include <array>
#include <cstdint>

#include "game/board.h"
#include "game/win.h"
#include "learn/knowledge.h"
#include "learn/loss.h"
#include "learn/match.h"
#include "text/text_id.h"

namespace quintor {

// What learning works on. The Board and census are borrowed by pruning and restored.
struct LearnContext {
    KnowledgeTable& table;
    PatternMatcher& matcher;
    LossRecord& loss;
    Board& board;
    BoardCensus& census;
    const MoveRecord& moves;
};

enum class MutationKind : std::uint8_t { added, removed };

// A pattern that learning added or removed: its number at the moment of the change and its
// nine words, so that it can be shown after the table has moved on.
struct Mutation {
    MutationKind kind = MutationKind::added;
    int number = 0;
    ErrorPattern pattern{};
};

// What one learning step did, the one report of learning: the new pattern comes first, then
// the removals in the order they happened; a full table adds nothing and removes nothing.
// The game shows it (at once or pause by pause) and self-play logs it.
struct LearnOutcome {
    bool tableFull = false;
    int mutationCount = 0;
    std::array<Mutation, knowledgeCapacity + 1> mutations{};
    unsigned level = 0;  // the number of patterns afterwards

    bool learned() const { return mutationCount > 0; }
    // Nothing learned yet (a new game).
    void clear() {
        tableFull = false;
        mutationCount = 0;
        level = 0;
    }
    void add(MutationKind kind, int number, const ErrorPattern& pattern) {
        mutations[static_cast<std::size_t>(mutationCount++)] = Mutation{kind, number, pattern};
    }
};

void markWinningLine(LossRecord& record, const WinLine& line);
// Builds the pattern from the loss record and the move record and inserts it by its level.
// Returns its number, or 0 when the table is full.
int addLossPattern(LearnContext& ctx);
// Removes every pattern (of level 2 or more) that contains pattern n in some symmetry, and every
// copy of pattern n in some symmetry (whatever its level, with or without stones); each removal
// is noted in `outcome`.
void prunePatterns(LearnContext& ctx, int n, LearnOutcome& outcome);
// The whole learning step after blue's five; nothing is learned when learning is not allowed
// (the role "gebruiker").
LearnOutcome learnFromLoss(LearnContext& ctx, const WinLine& line, bool learningAllowed);

// The message that shows a mutation: added or removed, the pattern's number and its level.
Message mutationMessage(const Mutation& mutation);

}  // namespace quintor
