// The basic strategy: line-count scores, the best candidates, the random draw among them.
#include "game/strategy.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/board_text.h"

namespace quintor {
namespace {

using test::boardOf;

// Answers every draw with a fixed index and remembers the bounds it was asked for.
class FixedRandom : public RandomSource {
  public:
    explicit FixedRandom(std::uint32_t pick) : pick_(pick) {}
    std::uint32_t below(std::uint32_t bound) override {
        // Each requested bound is logged so a test can see how many candidates a draw chose among.
        bounds.push_back(bound);
        // The pick is clamped to bound - 1, so a pick past the end gives the last index: pick 80
        // with bound 1 gives 0.
        return std::min(pick_, bound - 1);
    }
    // Seeding only bumps a counter, so a test can check that the strategy seeds before it draws.
    void seedFromClock() override { ++seeds; }
    std::vector<std::uint32_t> bounds;
    int seeds = 0;

  private:
    std::uint32_t pick_;
};

class Strategy : public ::testing::Test {
  protected:
    // Each test gets a freshly built 140-line table.
    void SetUp() override { buildLineTable(lines); }
    LineTable lines;
};

TEST_F(Strategy, TwoRedInTheCentreOffersThreeBestCells) {
    Board board = boardOf({{4, 4}, {4, 5}}, {{0, 0}, {8, 8}});
    // The red score counts red stones over blue-free lines. 18 of the 20 lines through (4, 4)
    // avoid the blue stones on the main diagonal, and all 17 lines through (4, 5) are blue-free,
    // so 18 + 17 = 35.
    EXPECT_EQ(evaluateLines(board, lines), 35);

    StrategyAnalysis a;
    analyseStrategy(board, lines, 4, a);
    // From move 4 a cell scores the red score plus its blue-free lines: (4, 3), (3, 4) and (5, 4)
    // each lie on 17 such lines, so 35 + 17 = 52.
    EXPECT_EQ(a.best, 52);
    ASSERT_EQ(a.candidates.length, 3);
    // Candidates are listed rows first, then columns.
    const std::vector<Cell> expected = {{4, 3}, {3, 4}, {5, 4}};
    EXPECT_EQ(std::vector<Cell>(a.candidates.cells.begin(), a.candidates.cells.begin() + 3),
              expected);
    // Pick r selects the r-th candidate in listed order, and the bound of the single draw is the
    // candidate count, 3.
    for (std::uint32_t r = 0; r < 3; ++r) {
        FixedRandom random(r);
        EXPECT_EQ(chooseStrategyMove(board, lines, 4, random), expected[r]);
        EXPECT_EQ(random.bounds, std::vector<std::uint32_t>{3});
        EXPECT_EQ(random.seeds, 1);  // seeded before the draw
    }
}

TEST_F(Strategy, CentreIsTheOnlyBestCell) {
    // The red score is 5: red (0, 0) keeps 2 of its 3 lines because (1, 0) is blue, and red (0, 8)
    // keeps all 3. The centre lies on 19 blue-free lines, with (8, 8) closing one, so 5 + 19 = 24.
    Board board = boardOf({{0, 0}, {0, 8}}, {{1, 0}, {8, 8}});
    StrategyAnalysis a;
    analyseStrategy(board, lines, 4, a);
    EXPECT_EQ(a.best, 24);
    ASSERT_EQ(a.candidates.length, 1);
    // With a single candidate every pick clamps to index 0.
    for (std::uint32_t r : {0u, 5u, 80u}) {
        FixedRandom random(r);
        EXPECT_EQ(chooseStrategyMove(board, lines, 4, random), (Cell{4, 4}));
    }
}

// A cell's score is the position's redScore plus the number of blue-free lines through it,
// over the table buildLineTable builds (kept by the Board) and over any other table (counted).
TEST_F(Strategy, ScoreIsRedScorePlusOpenLinesThroughTheCell) {
    LineTable everyOther;
    // Half the lines, taken from the top in steps of two.
    for (int n = lineTableSize; n >= 1; n -= 2)
        everyOther.lines[everyOther.lineCount++] = lines.line(n);
    SeededRandom random(7);
    for (int round = 0; round < 50; ++round) {
        Board board;
        // Between 4 and 33 writes to random cells; a repeated cell is overwritten, so rounds
        // differ in stones and colours.
        const int stones = 4 + int(random.below(30));
        for (int s = 0; s < stones; ++s) {
            const auto colour = std::uint8_t(1 + random.below(2));
            board.setIndex(int(random.below(cellCount)), colour);
        }
        for (const LineTable* table : {&lines, &everyOther}) {
            const int redScore = evaluateLines(board, *table);
            ScoreTable scores;
            fillScoreTable(board, *table, false, scores);
            for (int y = 0; y < 9; ++y) {
                for (int x = 0; x < 9; ++x) {
                    const ScoreEntry& e = scores.at(x, y);
                    // Occupied cells must be marked unavailable with score 0.
                    if (board.at(x, y) != cellEmpty) {
                        EXPECT_EQ(e.available, 0);
                        EXPECT_EQ(e.score, 0);
                        continue;
                    }
                    // A brute-force count: a line counts when it passes through the cell and holds
                    // no blue stone.
                    int open = 0;
                    for (int n = 1; n <= table->lineCount; ++n) {
                        bool through = false, blue = false;
                        for (Cell c : table->line(n)) {
                            through |= c == Cell{std::uint8_t(x), std::uint8_t(y)};
                            blue |= board.at(c) == cellBlue;
                        }
                        open += through && !blue;
                    }
                    EXPECT_EQ(e.available, 1);
                    // The expected score is reduced mod 256 to match the eight-bit wrap of the
                    // score.
                    EXPECT_EQ(e.score, (redScore + open) % 256)
                        << "cell " << x << "," << y << " over " << int(table->lineCount)
                        << " lines";
                }
            }
        }
    }
}

TEST_F(Strategy, RedScoreWrapsAtEightBits) {
    Board::Cells red;
    red.fill(cellRed);
    Board board;
    board.assign(red);
    // A full red board: all 140 lines are blue-free with five red stones each, and 700 % 256 =
    // 188.
    EXPECT_EQ(evaluateLines(board, lines), (140 * 5) % 256);
    board.set(4, 4, cellBlue);  // closes the 20 lines through the centre
    // The 120 remaining lines still hold five red stones each: 600 % 256 = 88.
    EXPECT_EQ(evaluateLines(board, lines), (120 * 5) % 256);
}

TEST_F(Strategy, OpeningPicksEveryEmptyCellEquallyOften) {
    // Three stones down: move count 3 is still the opening.
    Board board = boardOf({{4, 4}, {0, 0}}, {{8, 8}});
    const Board before = board;
    SeededRandom random(12345);
    std::array<int, cellCount> hits{};
    const int draws = 78 * 200;
    for (int i = 0; i < draws; ++i) {
        const Cell c = chooseStrategyMove(board, lines, 3, random);
        ++hits[cellIndex(c.x, c.y)];
    }
    // Choosing a move must leave the board unchanged.
    EXPECT_EQ(board.cells(), before.cells());
    double chiSquare = 0;
    const double expected = draws / 78.0;
    for (int i = 0; i < cellCount; ++i) {
        if (before.cells()[i] != cellEmpty) {
            EXPECT_EQ(hits[i], 0);
            continue;
        }
        EXPECT_GT(hits[i], 0);
        // Pearson's chi-square over the empty cells, measured against a uniform draw.
        chiSquare += (hits[i] - expected) * (hits[i] - expected) / expected;
    }
    // 77 degrees of freedom: mean 77, standard deviation about 12.4. A loose bound.
    EXPECT_LT(chiSquare, 150.0);

    // From move 4 on the scores decide: the centre region wins over a corner.
    StrategyAnalysis a;
    analyseStrategy(board, lines, 4, a);
    // Outside the opening only the top-scoring cells remain, which are fewer than all 78 empty
    // ones.
    EXPECT_LT(a.candidates.length, 78);
}

TEST_F(Strategy, OpeningScoresEveryEmptyCellTheSame) {
    Board board = boardOf({{2, 3}}, {{3, 2}, {5, 5}});
    StrategyAnalysis a;
    // At move count 3 every empty cell gets openingScore, so all 78 are candidates, listed from
    // (0, 0) to (8, 8).
    analyseStrategy(board, lines, 3, a);
    EXPECT_EQ(a.best, openingScore);
    EXPECT_EQ(a.candidates.length, 78);
    EXPECT_EQ(a.candidates.cells[0], (Cell{0, 0}));
    EXPECT_EQ(a.candidates.cells[77], (Cell{8, 8}));
}

TEST_F(Strategy, BlueFourIsNotBlockedWhenTheBlockScoresLess) {
    // Blue threatens (4, 8); red's best cells are in the centre.
    Board board = boardOf({{4, 4}, {4, 3}, {3, 3}}, {{0, 8}, {1, 8}, {2, 8}, {3, 8}});
    StrategyAnalysis a;
    analyseStrategy(board, lines, 7, a);
    EXPECT_LT(a.scores.at(4, 8).score, a.best);
    SeededRandom random(3);
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(chooseStrategyMove(board, lines, 7, random), (Cell{4, 8}));
}

TEST_F(Strategy, OneEmptyCellLeft) {
    Board board;
    // 1 + (i * 7 % 5 < 2) puts stone code 1 or 2 on every cell; then (6, 2) is emptied as the only
    // free cell.
    for (int i = 0; i < cellCount; ++i) board.setIndex(i, std::uint8_t(1 + (i * 7 % 5 < 2)));
    board.set(6, 2, cellEmpty);
    const Board before = board;
    SeededRandom random(1);
    // Even at move count 80 the only empty cell is the only candidate, and the board stays as it
    // was.
    EXPECT_EQ(chooseStrategyMove(board, lines, 80, random), (Cell{6, 2}));
    EXPECT_EQ(board.cells(), before.cells());
}

}  // namespace
}  // namespace quintor
