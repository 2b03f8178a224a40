// The bit-parallel lookup, pruning, strategy, win test and bot against the reference engine:
// a few thousand random and learned cases, and the cases where the order of the search decides.
#include <gtest/gtest.h>

#include <memory>

#include "engine_cases.h"
#include "game/bitboard.h"
#include "learn/fast_match.h"
#include "tools/parse.h"

namespace quintor::reference {
namespace {

Board boardFrom(std::string_view rows) {
    return lab::parseBoard(rows);
}

// A pattern drawn as the rows of its box: '.' empty, 'K' the key cell, 'B' a stone, '-' any.
ErrorPattern pattern(std::vector<std::string> rows, unsigned level) {
    CodeGrid grid;
    grid.codes.fill(codeAny);
    PatternHeader h;
    h.extentX = std::uint8_t(rows[0].size() - 1);
    h.extentY = std::uint8_t(rows.size() - 1);
    h.level = std::uint16_t(level);
    for (int y = 0; y <= h.extentY; ++y) {
        for (int x = 0; x <= h.extentX; ++x) {
            const char c = rows[y][x];
            if (c == 'K') h.moveX = std::uint8_t(x), h.moveY = std::uint8_t(y);
            grid.at(x, y) = c == 'K' || c == '.' ? codeEmpty : c == 'B' ? codeStone : codeAny;
            h.emptyCount += grid.at(x, y) == codeEmpty;
            h.blueCount += grid.at(x, y) == codeStone;
        }
    }
    return encodePattern(grid, h);
}

std::unique_ptr<KnowledgeTable> tableOf(std::initializer_list<ErrorPattern> patterns) {
    auto table = std::make_unique<KnowledgeTable>();
    for (const ErrorPattern& p : patterns) table->patterns[table->patternCount++] = p;
    return table;
}

TEST(BitPlanes, HoldTheCellsOfBoardsAndPatterns) {
    CaseGenerator cases(11);
    for (int round = 0; round < 200; ++round) {
        Board board = cases.board();
        board.setIndex(int(cases.below(cellCount)), 3);  // a pattern's "any" laid out by pruning
        if (round % 4 == 0) {
            // Any byte at all: the match table reads the value & 3, the win test the value.
            Board::Cells cells;
            for (auto& v : cells) v = std::uint8_t(cases.below(256));
            board.assign(cells);
        }
        const BoardPlanes planes = planesOf(board);
        const Plane reds = planeOf(board, cellRed), blues = planeOf(board, cellBlue);
        const ErrorPattern p = cases.broken(1);
        const BoardPlanes patternPlanes = planesOf(p);
        const CodeGrid codes = decodeCells(p);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                auto bit = [&](Plane plane) { return int(plane >> planeBit(x, y)) & 1; };
                ASSERT_EQ(bit(reds), board.at(x, y) == cellRed);
                ASSERT_EQ(bit(blues), board.at(x, y) == cellBlue);
                const int v = board.at(x, y) & 3;
                ASSERT_EQ(bit(planes.empty), v == cellEmpty);
                ASSERT_EQ(bit(planes.red), v == cellRed);
                ASSERT_EQ(bit(planes.blue), v == cellBlue);
                const int c = codes.at(x, y);
                ASSERT_EQ(bit(patternPlanes.empty), c == codeEmpty);
                ASSERT_EQ(bit(patternPlanes.red), c == codeRed);
                ASSERT_EQ(bit(patternPlanes.blue), c == codeStone);
            }
        }
        EXPECT_EQ((planes.empty | planes.red | planes.blue) >> planeBits, 0);
    }
}

TEST(FastLookup, AgreesWithTheReferenceOnRandomTablesThatChange) {
    CaseGenerator cases(20261215);
    LookupComparison comparison;
    auto table = std::make_unique<KnowledgeTable>();
    for (int round = 0; round < 150; ++round) {
        const Board source = cases.board();
        cases.fillTable(*table, 1 + int(cases.below(round % 10 == 0 ? 200 : 30)), source);
        for (int i = 0; i < 20; ++i) {
            const Board board = cases.below(3) ? source : cases.board();
            BoardCensus census;
            recountBoard(board, census);
            ASSERT_EQ(comparison.compare(*table, board, census), "") << round << '/' << i;
            // The matcher's prepared patterns must follow the table: a pattern replaced, one
            // inserted (the rest move up) or one removed (the rest move down).
            const int n = 1 + int(cases.below(table->patternCount));
            const ErrorPattern other = cases.cutFrom(source, patternLevel(table->pattern(n)));
            switch (cases.below(3)) {
                case 0:
                    table->pattern(n) = other;
                    break;
                case 1:
                    insertPatternSlot(*table, n);
                    table->pattern(n) = other;
                    break;
                default:
                    if (table->patternCount > 1) removePattern(*table, n);
                    break;
            }
        }
    }
    EXPECT_GT(comparison.found(LookupResult::none), 50);
    EXPECT_GT(comparison.found(LookupResult::attack), 100);
    EXPECT_GT(comparison.found(LookupResult::defence), 100);
}

TEST(FastLookup, AgreesOnBrokenHeadersAndRedCells) {
    CaseGenerator cases(7);
    LookupComparison comparison;
    auto table = std::make_unique<KnowledgeTable>();
    for (int round = 0; round < 300; ++round) {
        const Board board = cases.board();
        table->patternCount = 0;
        for (unsigned level = 1; level <= 6; ++level)
            table->patterns[table->patternCount++] = cases.broken(level);
        BoardCensus census;
        recountBoard(board, census);
        ASSERT_EQ(comparison.compare(*table, board, census), "") << round;
    }
}

TEST(FastLookup, AgreesOnTablesLearnedBySelfPlay) {
    LookupComparison comparison;
    for (auto opponent : {lab::Opponent::greedy, lab::Opponent::random}) {
        lab::SelfPlay play(2026, opponent, lab::FirstMove::alternate);
        for (int g = 0; g < 300; ++g) play.playGame();
        for (int g = 0; g < 10; ++g) {
            for (const Board& b : positionsBeforeRedMoves(play.playGame().moves)) {
                BoardCensus census;
                recountBoard(b, census);
                ASSERT_EQ(comparison.compare(play.knowledge(), b, census), "");
            }
        }
    }
    EXPECT_GT(comparison.found(LookupResult::attack) + comparison.found(LookupResult::defence), 10);
}

// An L-shaped pattern has eight different images; the board holds one turned by s.
TEST(FastLookup, FindsEverySymmetryAsTheReferenceDoes) {
    const ErrorPattern shape = pattern({"BBBK", "B---", "B---"}, 1);
    const auto table = tableOf({shape});
    const CodeGrid cells = decodeCells(shape);
    for (int s = 0; s < 8; ++s) {
        Board board;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                if (cells.at(x, y) != codeStone) continue;
                const Cell to = applySymmetry(s, {std::uint8_t(x + 2), std::uint8_t(y + 3)});
                board.set(to, cellBlue);
            }
        }
        BoardCensus census;
        recountBoard(board, census);
        PatternMatcher fast;
        Matcher slow;
        MatchResult a, b;
        ASSERT_EQ(fast.findPatternMove(*table, board, census, a), LookupResult::defence) << s;
        ASSERT_EQ(slow.findPatternMove(*table, board, census, b), LookupResult::defence);
        EXPECT_EQ(a, b) << "symmetry " << s;
        EXPECT_EQ(fast.view().grid, slow.view().grid) << "symmetry " << s;
    }
}

TEST(FastLookup, TheOrderOfLevelsDecidesBetweenDefenceAndAttack) {
    // Blue four in row 1 and red four in row 6, both open to the right; blue at (6, 6).
    const Board board = boardFrom(
        "........./.BBBB..../........./........./........./........./.RRRR.B../........./"
        ".........");
    const ErrorPattern longFive = pattern({"BBBBK."}, 1);  // fits blue's four only
    ErrorPattern longFive2 = longFive;
    longFive2[4] = (longFive2[4] & 0x000FFFFFu) | (2u << 20);
    const ErrorPattern five2 = pattern({"BBBBK"}, 2);
    const ErrorPattern unrelated = pattern({"B.B.B.B.K"}, 2);
    struct Case {
        std::unique_ptr<KnowledgeTable> table;
        LookupResult result;
        int pattern;
    };
    Case cases[] = {
        // The defence comes first in placement order; the same pattern then finds the attack.
        {tableOf({pattern({"BBBBK"}, 1)}), LookupResult::attack, 1},
        // A defence of level 1 ends the search before any pattern of level 2.
        {tableOf({longFive, five2}), LookupResult::defence, 1},
        // A defence of level 2 and an attack of level 2 later in the table: the attack.
        {tableOf({longFive2, unrelated, five2}), LookupResult::attack, 3},
        {tableOf({unrelated}), LookupResult::none, 0},
    };
    BoardCensus census;
    recountBoard(board, census);
    for (Case& c : cases) {
        LookupComparison comparison;
        ASSERT_EQ(comparison.compare(*c.table, board, census), "");
        PatternMatcher fast;
        MatchResult match;
        EXPECT_EQ(fast.findPatternMove(*c.table, board, census, match), c.result);
        EXPECT_EQ(fast.matchedPattern(), c.pattern);
    }
}

// The lookup tests in full only the symmetries whose stones fit somewhere; these tables are
// built so that passing over the others, or a census that passes a pattern over, could change
// the answer or the view left behind if the bookkeeping were wrong.
TEST(FastLookup, SharedStoneLayoutsDecideAsTheStepByStepSearch) {
    // Blue four in row 1, open to the right; red three in row 6 with empty cells around.
    const Board board = boardFrom(
        "........./.BBBB..../........./........./........./........./..RRR..../........./"
        ".........");
    BoardCensus census;
    recountBoard(board, census);
    const ErrorPattern four = pattern({"BBBBK"}, 1);
    // The same cells, but a header asking for more empty cells than the board has.
    ErrorPattern greedyFour = four;
    greedyFour[5] = (greedyFour[5] & 0x00FFFFFFu) | (90u << 24);
    const ErrorPattern blockedFour = pattern({".BBBBK"}, 1);  // the same stones, blocked left
    const ErrorPattern three = pattern({"BBB.K"}, 1);         // red's three fits as an attack
    const ErrorPattern threeLevel2 = pattern({"BBB.K"}, 2);
    const ErrorPattern nowhere = pattern({"B-B", "-K-", "B-B"}, 1);  // no such stones
    const ErrorPattern stoneless = pattern({"K.."}, 2);              // fits at once, as an attack
    struct Case {
        const char* name;
        std::unique_ptr<KnowledgeTable> table;
    };
    Case cases[] = {
        {"census passes the first copy over", tableOf({greedyFour, four, three})},
        {"same stones, other empty cells", tableOf({blockedFour, three, four})},
        {"defence then attack of its level", tableOf({four, nowhere, three, threeLevel2})},
        {"defence ends before the next level", tableOf({four, nowhere, threeLevel2})},
        {"a pattern without stones", tableOf({nowhere, stoneless, four})},
        {"nothing fits; the last examined passed by the census", tableOf({nowhere, greedyFour})},
        {"nothing fits at all", tableOf({nowhere})},
    };
    for (Case& c : cases) {
        LookupComparison comparison;
        EXPECT_EQ(comparison.compare(*c.table, board, census), "") << c.name;
    }
}

TEST(FastPruning, AgreesWithTheReference) {
    CaseGenerator cases(31);
    auto table = std::make_unique<KnowledgeTable>();
    int removals = 0;
    for (int round = 0; round < 300; ++round) {
        const Board source = cases.board();
        cases.fillTable(*table, 1 + int(cases.below(60)), source);
        const ErrorPattern added = cases.cutFrom(source, 1 + cases.below(2));
        const int n = findInsertPosition(*table, patternLevel(added));
        insertPatternSlot(*table, n);
        table->pattern(n) = added;
        int removed = 0;
        ASSERT_EQ(comparePrune(*table, n, cases.board(), &removed), "") << round;
        removals += removed;
    }
    EXPECT_GT(removals, 50);
}

TEST(FastStrategy, AgreesWithTheReference) {
    CaseGenerator cases(5);
    LineTable lines;
    buildLineTable(lines);
    for (int round = 0; round < 1000; ++round) {
        Board board = cases.board();
        if (round % 10 == 0) board.setIndex(int(cases.below(cellCount)), 3);
        if (round % 7 == 0) {
            // Red everywhere but a few cells: the scores wrap around 255.
            Board::Cells cells;
            for (auto& v : cells) v = cases.below(8) ? cellRed : cellEmpty;
            board.assign(cells);
        }
        const std::uint8_t moveCount = std::uint8_t(cases.below(10));
        ASSERT_EQ(compareStrategy(board, lines, moveCount, std::uint32_t(round)), "") << round;
    }
}

TEST(FastWinTestAndBot, AgreeWithTheReference) {
    CaseGenerator cases(3);
    LineTable lines;
    buildLineTable(lines);
    for (int round = 0; round < 1000; ++round) {
        const Board board = cases.board();
        ASSERT_EQ(compareWinLine(board), "") << round;
        ASSERT_EQ(compareBot(board, lines, std::uint32_t(round)), "") << round;
    }
}

}  // namespace
}  // namespace quintor::reference
