// Board, census, move record, line table, five in a row and the full board.
#include "game/board.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/bitboard.h"
#include "game/line_counts.h"
#include "game/random.h"
#include "game/strategy.h"
#include "game/win.h"
#include "tests/support/board_text.h"

namespace quintor {
namespace {

using test::boardFrom;

// Cells are stored column by column: cell (x, y) sits at index x * 9 + y, so (1, 0) lands at index
// 9 and index 1 is (0, 1).
TEST(Board, ColumnMajorLayoutAndClear) {
    Board board;
    board.set(1, 0, cellRed);  // column B of the top row
    EXPECT_EQ(board.cells()[9], cellRed);
    EXPECT_EQ(board.cells()[1], cellEmpty);  // that is (0, 1)
    EXPECT_EQ(board.at(Cell{1, 0}), cellRed);

    // The census starts from arbitrary counts, so the check shows that clearBoard overwrites them
    // rather than adding to them: all 81 cells end up counted as empty and both colour counts as
    // zero.
    BoardCensus census{1, 2, 3};
    clearBoard(board, census);
    EXPECT_EQ(census, (BoardCensus{81, 0, 0}));
    for (auto v : board.cells()) EXPECT_EQ(v, cellEmpty);
}

TEST(Board, RecountCountsEachValue) {
    // The census reads as empty, red, blue. R sits at (0, 0), (1, 0) and (8, 8) and B at (2, 0)
    // and (4, 4), which gives 3 red, 2 blue and 81 - 5 = 76 empty.
    const Board board = boardFrom(
        "RRB....../........./........./........./....B..../........./........./........./"
        "........R");
    BoardCensus census;
    recountBoard(board, census);
    EXPECT_EQ(census, (BoardCensus{76, 3, 2}));
}

// What the Board keeps, against the same things built from its cells from scratch.
void expectKeptStateFresh(const Board& board, const LineTable& lines, const std::string& step) {
    // planesOf rebuilds the planes from the cells alone, so a cell write that leaves the planes
    // behind shows up here.
    ASSERT_EQ(board.planes(), planesOf(board)) << step;
    LineCounts counts;
    // The line counts are recounted over the whole table, apart from the Board's own step-by-step
    // updates.
    countLines(board, lines, counts);
    ASSERT_EQ(board.lineCounts(), counts) << step;
    OpenLines open;
    // Open lines come from the fresh counts, not the kept ones, so a stale kept count cannot mask
    // a stale score.
    countOpenLines(lines, counts, open);
    ASSERT_EQ(board.redScore(), open.redScore) << step;
    // The kept red score must also match the strategy's evaluateLines, which ties the Board's
    // bookkeeping to the scores the strategy uses.
    ASSERT_EQ(board.redScore(), evaluateLines(board, lines)) << step;
    ASSERT_EQ(board.openLinesThrough(), open.through) << step;
}

// A random mix of clears, whole-grid assigns and single-cell writes; after most steps the kept
// state is checked against a fresh rebuild.
TEST(Board, KeptPlanesAndLineCountsFollowEveryChange) {
    LineTable lines;
    buildLineTable(lines);
    // A fixed seed replays the same 20000 steps on every run, so the step number in a failure
    // message can be reproduced.
    SeededRandom random(2026);
    Board board;
    expectKeptStateFresh(board, lines, "new board");
    // Mostly stones, so that lines fill up and red scores pass 255; now and then pattern code 3
    // and any byte at all, as pruning and stray values leave them.
    auto value = [&random]() -> std::uint8_t {
        // Out of 100: 0..39 red (40%), 40..74 blue (35%), 75..89 empty (15%), 90..96 code 3 (7%),
        // 97..99 any byte from 0..255 (3%).
        const std::uint32_t r = random.below(100);
        return r < 40   ? cellRed
               : r < 75 ? cellBlue
               : r < 90 ? cellEmpty
               : r < 97 ? 3
                        : std::uint8_t(random.below(256));
    };
    for (int step = 0; step < 20000; ++step) {
        // Out of 1000: 0..1 clear the board, 2..6 assign a pattern grid, 7..11 assign a grid of
        // stone values, and the other 988 write one cell.
        const std::uint32_t op = random.below(1000);
        std::string what;
        if (op < 2) {
            board.clear();
            what = "clear";
        } else if (op < 12) {
            // A laid-out pattern (codes 0..3) or a board of stones.
            Board::Cells cells;
            const bool pattern = op < 7;
            for (auto& v : cells) v = pattern ? std::uint8_t(random.below(4)) : value();
            board.assign(cells);
            what = pattern ? "assign pattern" : "assign";
        } else {
            const int i = int(random.below(cellCount));
            const std::uint8_t v = value();
            // Half the writes go through the flat index and half through a Cell, so both entry
            // points must keep the state in step.
            if (random.below(2)) {
                board.setIndex(i, v);
            } else {
                // Cell{i / 9, i % 9} names the same cell as index i under the column-major layout;
                // for example i = 40 gives (4, 4).
                board.set(Cell{std::uint8_t(i / 9), std::uint8_t(i % 9)}, v);
                ASSERT_EQ(board.at(i / 9, i % 9), v);
            }
            what = "set " + std::to_string(i) + " to " + std::to_string(v);
        }
        // Unchecked steps now and then: a laid-out grid changed before its lines are read.
        if (random.below(4) == 0) continue;
        expectKeptStateFresh(board, lines, "step " + std::to_string(step) + ": " + what);
        // Every thousandth step that was not skipped above also checks that a copy and its source
        // keep separate state.
        if (step % 1000 == 0) {
            // A copy and its source go their own ways.
            Board copy = board;
            // Index 40 is (4, 4). Blue replaces red and red replaces anything else, so the copy's
            // cell always changes and the two boards must differ.
            copy.setIndex(40, copy.at(4, 4) == cellRed ? cellBlue : cellRed);
            expectKeptStateFresh(copy, lines, "copy");
            ASSERT_NE(copy, board);
            expectKeptStateFresh(board, lines, "source of a copy");
        }
    }
}

// Moves are numbered from 1: move(1) is the first recorded move and move(81) is the last once all
// 81 cells are filled.
TEST(MoveRecord, RecordsFromOneAndFillsExactly) {
    MoveRecord record;
    clearMoveRecord(record);
    recordMove(record, markBlue, Cell{3, 4});
    EXPECT_EQ(record.moveCount, 1);
    EXPECT_EQ(record.move(1), (MoveEntry{3, 4, markBlue}));

    clearMoveRecord(record);
    for (int i = 0; i < 81; ++i) {
        // Colours cycle 1, 2, 3 and cells run in index order, so the 81st entry is (8, 8) with
        // colour 1 + 80 % 3 = 3.
        recordMove(record, std::uint8_t(1 + i % 3), Cell{std::uint8_t(i / 9), std::uint8_t(i % 9)});
    }
    EXPECT_EQ(record.moveCount, 81);
    EXPECT_EQ(record.move(81), (MoveEntry{8, 8, 1 + 80 % 3}));
    clearMoveRecord(record);
    EXPECT_EQ(record.moveCount, 0);
    // Clearing resets every entry to a default MoveEntry, not only the count.
    for (const MoveEntry& e : record.entries) EXPECT_EQ(e, MoveEntry{});
}

// Every run of five cells in the four directions: 9 * 5 = 45 for each straight direction and 5 * 5
// = 25 for each diagonal, 140 in all.
TEST(LineTable, NumberingKindsAndCellCounts) {
    LineTable table;
    buildLineTable(table);
    ASSERT_EQ(table.lineCount, 140);

    // line(n) is 1-based; its five cells are copied into a vector so that whole lines can be
    // compared at once.
    auto cells = [&](int n) {
        return std::vector<Cell>(table.line(n).begin(), table.line(n).end());
    };
    EXPECT_EQ(cells(1), (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    EXPECT_EQ(cells(2), (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(cells(3), (std::vector<Cell>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(cells(140), (std::vector<Cell>{{4, 8}, {5, 7}, {6, 6}, {7, 5}, {8, 4}}));

    // Every line is five steps of one kind, all on the board, and no line appears twice.
    std::map<std::pair<int, int>, int> kinds;
    std::set<std::vector<int>> distinct;
    std::array<int, cellCount> through{};
    for (int n = 1; n <= 140; ++n) {
        const auto& l = table.line(n);
        // The direction is taken from the first two cells, and the checks below require all five
        // cells to keep it and stay within 8.
        const int dx = l[1].x - l[0].x, dy = l[1].y - l[0].y;
        std::vector<int> key;
        for (int k = 0; k < 5; ++k) {
            ASSERT_EQ(l[k].x, l[0].x + k * dx);
            ASSERT_EQ(l[k].y, l[0].y + k * dy);
            ASSERT_LE(l[k].x, 8);
            ASSERT_LE(l[k].y, 8);
            ++through[cellIndex(l[k].x, l[k].y)];
            // The cell indexes in line order form the key, so two lines listing the same cells in
            // the same order would collapse into one entry of the set.
            key.push_back(cellIndex(l[k].x, l[k].y));
        }
        ++kinds[{dx, dy}];
        distinct.insert(key);
    }
    EXPECT_EQ(distinct.size(), 140u);
    EXPECT_EQ((kinds[{0, 1}]), 45);
    EXPECT_EQ((kinds[{1, 0}]), 45);
    EXPECT_EQ((kinds[{1, 1}]), 25);
    EXPECT_EQ((kinds[{1, -1}]), 25);
    // Each direction has five windows through the centre, 4 * 5 = 20. A corner lies on one window
    // in each of three directions. (1, 0) lies on two windows stepping x, one stepping y and one
    // falling diagonal, 4 in all.
    EXPECT_EQ(through[cellIndex(4, 4)], 20);
    for (Cell corner : {Cell{0, 0}, Cell{8, 0}, Cell{0, 8}, Cell{8, 8}})
        EXPECT_EQ(through[cellIndex(corner.x, corner.y)], 3);
    EXPECT_EQ(through[cellIndex(1, 0)], 4);

    // Rebuilding starts from scratch.
    buildLineTable(table);
    EXPECT_EQ(table.lineCount, 140);
}

// One findWinLine case: the board text, the colour searched for, whether a five is expected and,
// if so, its end cells as x1, y1, x2, y2.
struct WinCase {
    const char* name;
    const char* board;
    std::uint8_t colour;
    bool found;
    WinLine line;
};

class FindWinLine : public ::testing::TestWithParam<WinCase> {};

// The instances pin down the scan order: a five stepping x comes before one stepping y, the
// smaller y comes first, and six in a line report their first five.
TEST_P(FindWinLine, ReportsTheFirstFiveInScanOrder) {
    const WinCase& c = GetParam();
    const Board board = boardFrom(c.board);
    // Coordinates run 0..8, so 9s mark a line that was never written; a miss must leave them as
    // they are.
    WinLine line{9, 9, 9, 9};
    EXPECT_EQ(findWinLine(board, c.colour, line), c.found);
    if (c.found)
        EXPECT_EQ(line, c.line);
    else
        EXPECT_EQ(line, (WinLine{9, 9, 9, 9}));  // left unwritten
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FindWinLine, ::testing::Values(
    WinCase{"RedRowZero",
            "RRRRR..../........./........./........./........./........./........./........./.........",
            cellRed, true, {0, 0, 4, 0}},
    WinCase{"OtherColourHasNone",
            "RRRRR..../........./........./........./........./........./........./........./.........",
            cellBlue, false, {}},
    WinCase{"SixInColumnGivesFirstFive",
            "........./........./..B....../..B....../..B....../..B....../..B....../..B....../.........",
            cellBlue, true, {2, 2, 2, 6}},
    WinCase{"FourWithGapIsNoFive",
            "RRRR.RRRR/........./........./........./........./........./........./........./.........",
            cellRed, false, {}},
    WinCase{"FallingDiagonal",
            "...B...../....B..../.....B.../......B../.......B./........./........./........./.........",
            cellBlue, true, {3, 0, 7, 4}},
    WinCase{"FallingDiagonalAtBottomRight",
            "........./........./........./........./....R..../.....R.../......R../.......R./........R",
            cellRed, true, {4, 4, 8, 8}},
    WinCase{"RisingDiagonal",
            "....B..../...B...../..B....../.B......./B......../........./........./........./.........",
            cellBlue, true, {4, 0, 0, 4}},
    WinCase{"RisingDiagonalAtBottomRight",
            "........./........./........./........./........R/.......R./......R../.....R.../....R....",
            cellRed, true, {8, 4, 4, 8}},
    WinCase{"RowBeatsColumn",
            "....R..../....R..../....R..../....R..../RRRRR..../........./........./........./.........",
            cellRed, true, {0, 4, 4, 4}},
    WinCase{"LowerRowFirst",
            "........./........./.BBBBB.../........./........./........./........./BBBBB..../.........",
            cellBlue, true, {1, 2, 5, 2}},
    WinCase{"MixedLineIsNoFive",
            "RRRBRRRR./........./........./........./........./........./........./........./.........",
            cellRed, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(FindWinLine, DiagonalBeatsColumnBeatsRisingDiagonal) {
    // A column five and a falling diagonal: the column is scanned first.
    Board board = boardFrom(
        "R......../.R......./..R....../...R...../....R..../........./........./........./"
        ".........");
    // A column at x = 8 from y = 4 to 8, next to the falling diagonal from (0, 0) to (4, 4).
    for (int y = 4; y <= 8; ++y) board.set(8, y, cellRed);
    WinLine line;
    ASSERT_TRUE(findWinLine(board, cellRed, line));
    EXPECT_EQ(line, (WinLine{8, 4, 8, 8}));
    // Without the column the falling diagonal wins over a rising one.
    for (int y = 4; y <= 8; ++y) board.set(8, y, cellEmpty);
    // A rising diagonal from (8, 4) to (4, 8); the falling diagonal from (0, 0) to (4, 4) is still
    // the one reported.
    for (int k = 0; k < 5; ++k) board.set(8 - k, 4 + k, cellRed);
    ASSERT_TRUE(findWinLine(board, cellRed, line));
    EXPECT_EQ(line, (WinLine{0, 0, 4, 4}));
}

TEST(IsBoardFull, OnlyWhenNoCellIsEmpty) {
    Board board;
    Board::Cells red;
    red.fill(cellRed);
    board.assign(red);
    EXPECT_TRUE(isBoardFull(board));
    for (int i = 0; i < cellCount; ++i) {
        // Each cell is emptied in its own copy, so exactly one cell is empty in each check.
        Board one = board;
        one.setIndex(i, cellEmpty);
        EXPECT_FALSE(isBoardFull(one)) << "cell index " << i;
    }
    // A new Board has all cells empty, so it is never full.
    EXPECT_FALSE(isBoardFull(Board{}));
}

}  // namespace
}  // namespace quintor
