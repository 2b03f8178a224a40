// The loss record and learning from a lost game: building the new pattern, the walk-back over
// the defences, the full table, and pruning.
#include "learn/learning.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/board_text.h"
#include "tests/support/engine_fakes.h"

namespace quintor {
namespace {

using test::makePattern;

const ErrorPattern horizontalFive = makePattern({"BBBBK"}, 1);

// The records learning works on, and a way to play stones into them.
struct LearnBench {
    LearnBench() {
        clearBoard(board, census);
        clearMoveRecord(moves);
        resetLossRecord(loss);
    }
    void play(std::uint8_t mark, int x, int y) {
        board.set(x, y, mark == markBlue ? cellBlue : cellRed);
        recordMove(moves, mark, Cell{std::uint8_t(x), std::uint8_t(y)});
        recountBoard(board, census);
    }
    // Blue's stones, each answered by red far away on cells that form no line of four.
    void blueWithRedAway(std::initializer_list<Cell> blue) {
        static constexpr Cell away[] = {{8, 8}, {6, 7}, {8, 6}, {6, 5},
                                        {8, 4}, {6, 3}, {8, 2}, {6, 1}};
        for (Cell c : blue) {
            play(markBlue, c.x, c.y);
            play(markRed, away[redAway].x, away[redAway].y);
            ++redAway;
        }
    }
    // The computer's lookup as it happens before its move; a defence is merged.
    LookupResult lookup() {
        const PatternLookup found = matcher.lookUp(*table, board, census);
        match = found.match;
        if (found.result == LookupResult::defence)
            mergeMatchedPattern(loss, found.defence, found.match);
        else
            resetLossRecord(loss);
        return found.result;
    }
    WinLine blueFive() {
        WinLine line;
        EXPECT_TRUE(findWinLine(board, cellBlue, line));
        return line;
    }
    LearnContext context() { return LearnContext{*table, matcher, loss, board, census, moves}; }
    void learn() {
        LearnContext ctx = context();
        outcome = learnFromLoss(ctx, blueFive(), true);
    }
    // The changes as the game announces them, and their numbers.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (int i = 0; i < outcome.mutationCount; ++i)
            texts.push_back(say(mutationMessage(outcome.mutations[std::size_t(i)])));
        return texts;
    }
    std::vector<int> numbers() const {
        std::vector<int> shown;
        for (int i = 0; i < outcome.mutationCount; ++i)
            shown.push_back(outcome.mutations[std::size_t(i)].number);
        return shown;
    }

    Board board;
    BoardCensus census;
    MoveRecord moves;
    std::unique_ptr<KnowledgeTable> table = std::make_unique<KnowledgeTable>();
    PatternMatcher matcher;
    LossRecord loss;
    MatchResult match;
    LearnOutcome outcome;
    int redAway = 0;
};

TEST(LossRecord, ResetAndFirstBox) {
    LossRecord r;
    r.grid.codes.fill(codeEmpty);
    r.header = BoxHeader{1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    resetLossRecord(r);
    for (auto c : r.grid.codes) EXPECT_EQ(c, codeAny);
    EXPECT_EQ(r.header, BoxHeader{});
    extendLossBox(r, 3, 4, 5, 6);
    EXPECT_EQ(r.header, (BoxHeader{1, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}));
    extendLossBox(r, 4, 1, 8, 5);
    EXPECT_EQ(r.header, (BoxHeader{1, 3, 1, 8, 6, 0, 0, 0, 0, 0, 0}));
}

TEST(LossRecord, LaterMergeOverwritesOverlapAndGrowsTheBox) {
    LossRecord r;
    resetLossRecord(r);
    PatternView first;
    first.grid.codes.fill(codeAny);
    first.grid.at(0, 0) = codeStone;
    first.grid.at(1, 0) = codeStone;
    first.grid.at(2, 0) = codeEmpty;
    first.header = BoxHeader{1, 0, 0, 2, 0, 2, 0, 1, 1, 0, 2};
    mergeMatchedPattern(r, first, MatchResult{2, 3, 4, 3, 4, 3});
    PatternView second;
    second.grid.codes.fill(codeAny);
    second.grid.at(0, 0) = codeStone;  // lands on (4, 3), which was "empty"
    second.grid.at(0, 1) = codeEmpty;
    second.grid.at(1, 1) = codeAny;
    second.header = BoxHeader{1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1};
    mergeMatchedPattern(r, second, MatchResult{4, 3, 5, 4, 4, 4});
    EXPECT_EQ(r.grid.at(2, 3), codeStone);
    EXPECT_EQ(r.grid.at(3, 3), codeStone);
    EXPECT_EQ(r.grid.at(4, 3), codeStone);
    EXPECT_EQ(r.grid.at(4, 4), codeEmpty);
    EXPECT_EQ(r.grid.at(5, 4), codeAny);
    EXPECT_EQ(r.header.minX, 2);
    EXPECT_EQ(r.header.minY, 3);
    EXPECT_EQ(r.header.maxX, 5);
    EXPECT_EQ(r.header.maxY, 4);
}

TEST(Learning, HorizontalFiveGivesALevelOnePattern) {
    LearnBench b;
    b.blueWithRedAway({{2, 5}, {3, 5}, {4, 5}, {5, 5}});
    b.play(markBlue, 6, 5);
    b.learn();
    ASSERT_EQ(b.table->patternCount, 1);
    EXPECT_TRUE(b.outcome.learned());
    const PatternHeader h = decodeHeader(b.table->pattern(1));
    EXPECT_EQ(h, (PatternHeader{4, 0, 4, 0, 1, 1, 0, 4, 0}));
    const CodeGrid g = decodeCells(b.table->pattern(1));
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const std::uint8_t want = y == 0 && x < 4    ? codeStone
                                      : y == 0 && x == 4 ? codeEmpty
                                                         : codeAny;
            EXPECT_EQ(g.at(x, y), want) << x << "," << y;
        }
    }
    EXPECT_EQ(b.numbers(), std::vector<int>{1});
    EXPECT_EQ(b.outcome.mutations[0].kind, MutationKind::added);
    EXPECT_EQ(b.outcome.level, 1u);
}

TEST(Learning, DiagonalFiveGivesAFiveByFiveBox) {
    LearnBench b;
    b.blueWithRedAway({{5, 1}, {4, 2}, {3, 3}, {1, 5}});
    b.play(markBlue, 2, 4);  // the middle of the rising diagonal
    b.learn();
    ASSERT_EQ(b.table->patternCount, 1);
    const PatternHeader h = decodeHeader(b.table->pattern(1));
    EXPECT_EQ(h.extentX, 4);
    EXPECT_EQ(h.extentY, 4);
    EXPECT_EQ(h.moveX, 1);
    EXPECT_EQ(h.moveY, 3);
    const CodeGrid g = decodeCells(b.table->pattern(1));
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const bool onDiagonal = y <= 4 && x + y == 4;
            if (!onDiagonal) {
                EXPECT_EQ(g.at(x, y), codeAny) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(g.at(1, 3), codeEmpty);
    EXPECT_EQ(g.at(4, 0), codeStone);
    EXPECT_EQ(g.at(0, 4), codeStone);
}

// Blue makes a double four; the computer defends the row (mark 3) and blue completes the column.
struct DefendedLoss {
    DefendedLoss() {
        test::addPatterns(*b.table, {horizontalFive});
        b.blueWithRedAway({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {3, 2}, {3, 3}});
        b.play(markBlue, 3, 0);
        EXPECT_EQ(b.lookup(), LookupResult::defence);
        EXPECT_EQ(b.match, (MatchResult{0, 0, 4, 0, 4, 0}));
        b.play(markDefence, 4, 0);
        b.play(markBlue, 3, 4);
    }
    LearnBench b;
};

TEST(Learning, WalkBackOverADefenceGivesLevelTwo) {
    DefendedLoss loss;
    loss.b.learn();
    KnowledgeTable& t = *loss.b.table;
    ASSERT_EQ(t.patternCount, 2);
    // Level 2 goes after the level 1 pattern.
    EXPECT_EQ(t.pattern(1), horizontalFive);
    const PatternHeader h = decodeHeader(t.pattern(2));
    EXPECT_EQ(h, (PatternHeader{4, 4, 3, 0, 2, 3, 0, 6, 0}));
    const CodeGrid g = decodeCells(t.pattern(2));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(g.at(x, 0), codeStone);
    EXPECT_EQ(g.at(3, 0), codeEmpty);  // the key cell: blue's double four
    EXPECT_EQ(g.at(4, 0), codeEmpty);  // the computer's defence
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(g.at(3, y), codeStone);
    EXPECT_EQ(g.at(3, 4), codeEmpty);  // blue's winning cell
    EXPECT_EQ(g.at(0, 1), codeAny);
    EXPECT_EQ(g.at(5, 0), codeAny);
}

TEST(Learning, WalkBackStopsAtTheSecondMove) {
    // Synthetic record: 1 red on a defence, 2 blue, 3 red on a defence, 4 blue's winning move.
    LearnBench b;
    b.play(markDefence, 0, 8);
    b.play(markBlue, 1, 1);
    b.play(markDefence, 6, 6);
    b.play(markBlue, 2, 2);
    LearnContext ctx = b.context();
    markWinningLine(b.loss, WinLine{0, 0, 4, 4});
    ASSERT_EQ(addLossPattern(ctx), 1);
    const PatternHeader h = decodeHeader(b.table->pattern(1));
    EXPECT_EQ(h.level, 2);
    EXPECT_EQ(h.moveX, 1);
    EXPECT_EQ(h.moveY, 1);
    // Move 1 is not reached: its cell keeps "any" and the box does not grow to it.
    EXPECT_EQ(h.extentY, 6);
    EXPECT_EQ(decodeCells(b.table->pattern(1)).at(6, 6), codeEmpty);
    EXPECT_EQ(h.emptyCount, 3);
}

TEST(Learning, WalkBackThatLeavesTheBoxExtendsTheBox) {
    // Blue's row four and column three stand (learned only afterwards); blue then plays far
    // away, the computer defends the row, and blue completes the column.
    LearnBench b;
    b.blueWithRedAway({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}});
    test::addPatterns(*b.table, {horizontalFive});
    const Board beforeSequence = b.board;
    b.play(markBlue, 7, 7);
    ASSERT_EQ(b.lookup(), LookupResult::defence);
    ASSERT_EQ(b.match.moveX, 4);
    b.play(markDefence, 4, 0);
    b.play(markBlue, 3, 4);
    b.learn();
    ASSERT_EQ(b.table->patternCount, 2);
    const PatternHeader h = decodeHeader(b.table->pattern(2));
    EXPECT_EQ(h, (PatternHeader{7, 7, 7, 7, 2, 3, 0, 7, 0}));
    const CodeGrid g = decodeCells(b.table->pattern(2));
    EXPECT_EQ(g.at(7, 7), codeEmpty);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (x > h.extentX || y > h.extentY) {
                EXPECT_EQ(g.at(x, y), codeAny) << x << "," << y;
            }

    // Used in a later game, the key cell lands on the board where blue's sequence began.
    auto alone = std::make_unique<KnowledgeTable>();
    test::addPatterns(*alone, {b.table->pattern(2)});
    BoardCensus census;
    recountBoard(beforeSequence, census);
    PatternMatcher matcher;
    MatchResult match;
    ASSERT_EQ(matcher.findPatternMove(*alone, beforeSequence, census, match),
              LookupResult::defence);
    EXPECT_EQ(match.moveX, 7);
    EXPECT_EQ(match.moveY, 7);
}

TEST(Learning, FullTableLearnsNothing) {
    DefendedLoss loss;
    KnowledgeTable& t = *loss.b.table;
    for (int i = 1; i < knowledgeCapacity; ++i) t.patterns[i] = makePattern({"BBBBBK"}, 2);
    t.patternCount = knowledgeCapacity;
    const auto before = t.patterns;
    loss.b.learn();
    EXPECT_EQ(t.patternCount, knowledgeCapacity);
    EXPECT_EQ(t.patterns, before);
    EXPECT_TRUE(loss.b.outcome.tableFull);
    EXPECT_FALSE(loss.b.outcome.learned());
}

TEST(Learning, UserRoleLearnsNothing) {
    DefendedLoss loss;
    LearnContext ctx = loss.b.context();
    const LearnOutcome outcome = learnFromLoss(ctx, loss.b.blueFive(), false);
    EXPECT_EQ(loss.b.table->patternCount, 1);
    EXPECT_FALSE(outcome.learned());
}

// New pattern: the horizontal five. Around it: patterns that contain it in some symmetry and
// some that do not, of different levels.
TEST(Pruning, RemovesOnlyLongerPatternsThatContainTheNewOne) {
    LearnBench b;
    const ErrorPattern level1Containing = makePattern({"BBBBK."}, 1);
    const ErrorPattern level2Containing = makePattern({"BBBBK", "B...."}, 2);
    const ErrorPattern level2Other = makePattern({"BBB.K"}, 2);
    const ErrorPattern level2FewerStones = makePattern({"BBBK"}, 2);
    const ErrorPattern level3Turned = makePattern({"K", "B", "B", "B", "B", ".", "-", "B"}, 3);
    test::addPatterns(*b.table, {level1Containing, horizontalFive, level2Containing, level2Other,
                                 level2FewerStones, level3Turned});
    b.blueWithRedAway({{4, 4}, {5, 5}});
    const Board board = b.board;
    const BoardCensus census = b.census;
    LearnContext ctx = b.context();
    prunePatterns(ctx, 2, b.outcome);

    // Pattern 3 goes first; pattern 6 is then number 5.
    EXPECT_EQ(b.messages(), (std::vector<std::string>{"verwijderd: patroon 3 level 2",
                                                      "verwijderd: patroon 5 level 3"}));
    EXPECT_EQ(b.numbers(), (std::vector<int>{3, 5}));
    EXPECT_EQ(b.outcome.mutations[1].pattern, level3Turned);
    ASSERT_EQ(b.table->patternCount, 4);
    EXPECT_EQ(b.table->pattern(1), level1Containing);
    EXPECT_EQ(b.table->pattern(2), horizontalFive);
    EXPECT_EQ(b.table->pattern(3), level2Other);
    EXPECT_EQ(b.table->pattern(4), level2FewerStones);
    EXPECT_EQ(b.board.cells(), board.cells());
    EXPECT_EQ(b.census, census);
}

// An older copy of the new pattern, turned or mirrored, goes whatever the lookup would make of
// it: without a stone it only ever fits as an attack, and at level 1 containment passes it over.
// A pattern of another level is no copy.
TEST(Pruning, RemovesOlderCopiesOfTheNewPatternInAnySymmetry) {
    struct Case {
        const char* name;
        std::vector<ErrorPattern> table;  // the new pattern last
        std::vector<ErrorPattern> kept;
    };
    const ErrorPattern stoneless = makePattern({"K..", "..-"}, 2);
    const ErrorPattern otherStoneless = makePattern({"K...", "..-."}, 2);
    const Case cases[] = {
        {"stoneless, mirrored left-right",
         {makePattern({"..K", "-.."}, 2), otherStoneless, stoneless},
         {otherStoneless, stoneless}},
        {"stoneless, mirrored top-bottom",
         {makePattern({"..-", "K.."}, 2), stoneless},
         {stoneless}},
        {"level 1, half turn",
         {horizontalFive, makePattern({"KBBBB"}, 1)},
         {makePattern({"KBBBB"}, 1)}},
        {"another level",
         {makePattern({"..K", "-.."}, 3), stoneless},
         {makePattern({"..K", "-.."}, 3), stoneless}},
    };
    for (const Case& c : cases) {
        LearnBench b;
        for (const ErrorPattern& p : c.table) test::addPatterns(*b.table, {p});
        LearnContext ctx = b.context();
        prunePatterns(ctx, b.table->patternCount, b.outcome);
        std::vector<ErrorPattern> kept;
        for (int n = 1; n <= b.table->patternCount; ++n) kept.push_back(b.table->pattern(n));
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST(Pruning, ALearnedPatternReplacesTheLongerOneItLiesIn) {
    // A level 2 pattern that holds the horizontal five plus more; then a plain five is learned.
    LearnBench b;
    test::addPatterns(*b.table, {makePattern({"BBBBK", ".B..."}, 2)});
    b.blueWithRedAway({{2, 5}, {3, 5}, {4, 5}, {5, 5}});
    b.play(markBlue, 6, 5);
    const Board board = b.board;
    b.learn();
    ASSERT_EQ(b.table->patternCount, 1);
    EXPECT_EQ(b.table->pattern(1), horizontalFive);
    // The new pattern is number 1; the older one, number 2 after it, goes.
    EXPECT_EQ(b.numbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(b.outcome.mutations[1].kind, MutationKind::removed);
    EXPECT_EQ(b.board.cells(), board.cells());
}

TEST(Learning, TheOutcomeListsTheAddedPatternThenTheRemovedOnes) {
    LearnBench b;
    const ErrorPattern longer = makePattern({"BBBBK", ".B..."}, 2);
    test::addPatterns(*b.table, {longer});
    b.blueWithRedAway({{2, 5}, {3, 5}, {4, 5}, {5, 5}});
    b.play(markBlue, 6, 5);
    b.learn();
    EXPECT_EQ(b.numbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(b.messages(), (std::vector<std::string>{"toegevoegd: patroon 1 level 1",
                                                      "verwijderd: patroon 2 level 2"}));
    // Each change keeps the words it had, though the table has moved on.
    EXPECT_EQ(b.outcome.mutations[0].pattern, horizontalFive);
    EXPECT_EQ(b.outcome.mutations[1].pattern, longer);
    EXPECT_EQ(b.outcome.level, 1u);
}

}  // namespace
}  // namespace quintor
