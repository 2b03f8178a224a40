// Pattern matching: symmetries, placements, defence and attack, and a slow reference lookup
// compared with the real one on many random positions.
#include "learn/match.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "tests/support/board_text.h"
#include "tests/support/engine_fakes.h"

namespace quintor {
namespace {

using test::boardFrom;
using test::makePattern;

// Four stones and the key cell at the right end: blue completes five there.
const ErrorPattern horizontalFive = makePattern({"BBBBK"}, 1);

// Holds a position and its table together for one lookup. The census is recounted from the board
// in the constructor, because findPatternMove reads both and they must agree. The table lives on
// the heap.
struct Lookup {
    explicit Lookup(const Board& b) : board(b) { recountBoard(board, census); }
    LookupResult run() { return matcher.findPatternMove(*table, board, census, match); }
    // The attack level beside the level, as the window shows it.
    std::string attackLevelText() const {
        // An empty optional becomes an empty string, which is how "no attack level" is checked.
        const std::optional<unsigned> level = matcher.attackLevel(*table);
        return level ? std::to_string(*level) : std::string();
    }
    Board board;
    BoardCensus census;
    std::unique_ptr<KnowledgeTable> table = std::make_unique<KnowledgeTable>();
    PatternMatcher matcher;
    MatchResult match;
};

TEST(Matching, EmptyTableFindsNothingAndShowsNoAttackLevel) {
    Lookup l(Board{});
    EXPECT_EQ(l.run(), LookupResult::none);
    EXPECT_EQ(l.attackLevelText(), "");
}

// The stones are at x = 2..5 in row 3. The unturned five-cell box fits from (2, 3) to (6, 3), with
// the key at (6, 3). MatchResult lists the origin, then the far corner, then the key. A defence
// shows no attack level.
TEST(Matching, BlueFourIsADefenceAtTheOpenEnd) {
    Lookup l(
        boardFrom("........./........./........./..BBBB.../........./........./........./........./"
                  "........."));
    test::addPatterns(*l.table, {horizontalFive});
    ASSERT_EQ(l.run(), LookupResult::defence);
    EXPECT_EQ(l.match, (MatchResult{2, 3, 6, 3, 6, 3}));
    EXPECT_EQ(l.attackLevelText(), "");
    EXPECT_EQ(l.matcher.matchedPattern(), 1);
}

// The same pattern on red stones is an attack. Its level then appears as the attack level.
TEST(Matching, RedFourIsAnAttackThatCompletesFive) {
    Lookup l(
        boardFrom("........./........./........./..RRRR.../........./........./........./........./"
                  "........."));
    test::addPatterns(*l.table, {horizontalFive});
    ASSERT_EQ(l.run(), LookupResult::attack);
    EXPECT_EQ(l.match, (MatchResult{2, 3, 6, 3, 6, 3}));
    EXPECT_EQ(l.attackLevelText(), "1");
}

// Red at x = 6 blocks the unturned key. Turned half round, the pattern reads KBBBB: it fits from x
// = 1, with the key at x = 1 where blue's row is open.
TEST(Matching, BlockedRightEndIsFoundByTheHalfTurn) {
    Lookup l(
        boardFrom("........./........./........./..BBBBR../........./........./........./........./"
                  "........."));
    test::addPatterns(*l.table, {horizontalFive});
    ASSERT_EQ(l.run(), LookupResult::defence);
    // The half turn puts the key cell at the left end of the box.
    EXPECT_EQ(l.match, (MatchResult{1, 3, 5, 3, 1, 3}));
    EXPECT_EQ(l.matcher.view().header.moveX, 0);
    EXPECT_EQ(l.matcher.view().header.moveY, 0);
}

TEST(Matching, VerticalFourIsFoundByAQuarterTurn) {
    // A single column cannot hold the unturned five-wide row, so symmetry 0 finds no offset and
    // the quarter turn is the first to fit.
    Board board;
    for (int y = 4; y <= 7; ++y) board.set(0, y, cellBlue);
    Lookup l(board);
    test::addPatterns(*l.table, {horizontalFive});
    ASSERT_EQ(l.run(), LookupResult::defence);
    // Symmetry 1 maps (x, y) to (y, 8 - x): the key cell goes to the top of the column.
    EXPECT_EQ(l.match, (MatchResult{0, 3, 0, 7, 0, 3}));
}

// The row reads blue, red, blue, blue. No four stones of one colour stand in a line, and a
// placement whose stones are of both colours fits as neither answer.
TEST(Matching, MixedStonesDoNotFit) {
    Lookup l(
        boardFrom("........./........./........./..BRBB.../........./........./........./........./"
                  "........."));
    test::addPatterns(*l.table, {horizontalFive});
    EXPECT_EQ(l.run(), LookupResult::none);
}

// One case: the shape and level of each pattern in table order, with the answer and the 1-based
// pattern number it must come from.
struct PriorityCase {
    const char* name;
    std::vector<std::pair<bool, unsigned>> patterns;  // (attack shape?, level) in table order
    LookupResult result;
    int matched;
};

// Blue has four in row 1 (a defence shape), red has three in row 6 with room (an attack shape).
const char* priorityBoard =
    "........./.BBBB..../........./........./........./........./.RRR...../........./.........";

// The attack shape has three stones, the key and one empty cell. The defence shape is the plain
// four and key.
ErrorPattern priorityPattern(bool attack, unsigned level) {
    return attack ? makePattern({"BBBK."}, level) : makePattern({"BBBBK"}, level);
}

class Priority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(Priority, DefenceAndAttackByLevel) {
    const PriorityCase& c = GetParam();
    Lookup l(boardFrom(priorityBoard));
    for (auto [attack, level] : c.patterns)
        test::addPatterns(*l.table, {priorityPattern(attack, level)});
    EXPECT_EQ(l.run(), c.result);
    EXPECT_EQ(l.matcher.matchedPattern(), c.matched);
    // The attack answers complete red's three in row 6. The defence answers block blue's four in
    // row 1.
    EXPECT_EQ(l.match.moveY, c.result == LookupResult::attack ? 6 : 1);
}

// The three-stone shape also fits inside blue's four as a defence; red's three is its attack.
INSTANTIATE_TEST_SUITE_P(
    Cases, Priority,
    ::testing::Values(
        PriorityCase{
            "DefenceLevel1BeatsAttackLevel2", {{false, 1}, {true, 2}}, LookupResult::defence, 1},
        PriorityCase{
            "AttackOfTheSameLevelLaterWins", {{false, 2}, {true, 2}}, LookupResult::attack, 2},
        PriorityCase{"AttackBeforeDefenceWins", {{true, 1}, {false, 1}}, LookupResult::attack, 1},
        PriorityCase{"OnlyTheDefence", {{false, 3}}, LookupResult::defence, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Offsets are tried row by row and, within a row, column by column, so the lowest row offset wins
// before any column offset.
TEST(Matching, LowerRowOffsetThenLowerColumnOffsetWins) {
    Lookup l(
        boardFrom("........./........./.....BBBB/........./BBBB...../........./BBBB...../........./"
                  "........."));
    test::addPatterns(*l.table, {horizontalFive});
    ASSERT_EQ(l.run(), LookupResult::defence);
    // Row 2 cannot hold the unturned pattern (no room to the right) but row 4 can; the half
    // turn would fit row 2, yet symmetries are tried in order and the first that fits wins.
    EXPECT_EQ(l.match, (MatchResult{0, 4, 4, 4, 4, 4}));

    // Row 1 fits the unturned pattern at x = 0 with the key at the gap x = 4. The half turn would
    // also fit from x = 4, but symmetry 0 is tried first.
    Lookup twoInARow(
        boardFrom("........./BBBB.BBBB/........./........./........./........./........./........./"
                  "........."));
    test::addPatterns(*twoInARow.table, {horizontalFive});
    ASSERT_EQ(twoInARow.run(), LookupResult::defence);
    EXPECT_EQ(twoInARow.match.originX, 0);
    EXPECT_EQ(twoInARow.match.moveX, 4);
}

// BBBBK...B spans nine columns, extent 8, so its only column offset is 0. loadPatternView loads
// pattern 1 in symmetry 0, and findPlacement searches the board for that one view.
TEST(Matching, NineWideBoxHasOneColumnOffset) {
    PatternMatcher matcher;
    auto table = std::make_unique<KnowledgeTable>();
    test::addPatterns(*table, {makePattern({"BBBBK...B"}, 1)});
    matcher.loadPatternView(*table, 1, 0);
    Board board;
    for (int x : {0, 1, 2, 3, 8}) board.set(x, 7, cellBlue);
    Placement p = matcher.findPlacement(board);
    EXPECT_EQ(p.result, LookupResult::defence);
    EXPECT_EQ(p.originX, 0);
    EXPECT_EQ(p.originY, 7);
    // The far stone cell is now empty, so the one possible placement fails.
    board.set(8, 7, cellEmpty);
    EXPECT_EQ(matcher.findPlacement(board).result, LookupResult::none);
}

// Pattern 2 is loaded for the attack check after the defence is found. Afterwards the view must
// again equal pattern 1 in symmetry 0, the symmetry in which the defence fitted.
TEST(Matching, ViewHoldsTheDefendingPatternAfterwards) {
    Lookup l(
        boardFrom("........./........./........./..BBBB.../........./........./........./........./"
                  "........."));
    // Pattern 2 has the same level and is examined for an attack after the defence.
    test::addPatterns(*l.table, {horizontalFive, makePattern({"B.B", "...", "KBB"}, 1)});
    ASSERT_EQ(l.run(), LookupResult::defence);
    EXPECT_EQ(l.matcher.matchedPattern(), 1);
    PatternMatcher fresh;
    fresh.loadPatternView(*l.table, 1, 0);
    EXPECT_EQ(l.matcher.view().grid, fresh.view().grid);
    EXPECT_EQ(l.matcher.view().header, fresh.view().header);
}

// The answer carries the defending pattern as it fitted, which the loss record copies.
TEST(Matching, TheAnswerOfADefenceHoldsTheDefendingPattern) {
    Lookup l(
        boardFrom("........./........./........./..BBBB.../........./........./........./........./"
                  "........."));
    // Pattern 1 here is a shape needing stones on two rows, so it cannot fit. The defence comes
    // from pattern 2, and the answer reports that number.
    test::addPatterns(*l.table, {makePattern({"B.B", "...", "KBB"}, 1), horizontalFive});
    const PatternLookup found = l.matcher.lookUp(*l.table, l.board, l.census);
    ASSERT_EQ(found.result, LookupResult::defence);
    EXPECT_EQ(found.pattern, 2);
    EXPECT_EQ(found.attackLevel, std::nullopt);
    PatternMatcher fresh;
    fresh.loadPatternView(*l.table, 2, 0);
    EXPECT_EQ(found.defence.grid, fresh.view().grid);
    EXPECT_EQ(found.defence.header, fresh.view().header);
}

// A Knowledge is followed by its count of changes alone: every change through change() is
// seen by the next lookup, and another Knowledge is never taken for the last one.
TEST(Matching, ALookupFollowsEveryCountedChangeOfTheTable) {
    const Board four = boardFrom(
        "........./........./........./..BBBB.../........./........./........./........./"
        ".........");
    BoardCensus census;
    recountBoard(four, census);
    auto knowledge = std::make_unique<Knowledge>();
    auto other = std::make_unique<Knowledge>();
    PatternMatcher matcher;
    // Each lookup after a change() must see the table as it is now. Asking with the untouched
    // other Knowledge in between must not make the matcher reuse the first one's answer.
    EXPECT_EQ(matcher.lookUp(*knowledge, four, census).result, LookupResult::none);
    test::addPatterns(knowledge->change(), {horizontalFive});
    EXPECT_EQ(matcher.lookUp(*knowledge, four, census).result, LookupResult::defence);
    EXPECT_EQ(matcher.lookUp(*other, four, census).result, LookupResult::none);
    EXPECT_EQ(matcher.lookUp(*knowledge, four, census).result, LookupResult::defence);
    // A pattern replaced in place: same count of patterns, other words.
    knowledge->change().pattern(1) = makePattern({"RRRRK"}, 1);
    EXPECT_EQ(matcher.lookUp(*knowledge, four, census).result, LookupResult::none);
    knowledge->change().pattern(1) = horizontalFive;
    EXPECT_EQ(matcher.lookUp(*knowledge, four, census).result, LookupResult::defence);
    removePattern(knowledge->change(), 1);
    EXPECT_EQ(matcher.lookUp(*knowledge, four, census).result, LookupResult::none);
}

// The box runs from (6, 7) to (8, 8) and is shifted by (-6, -7) to the origin. The stone moves to
// (0, 0), the empty cell to (1, 1), and the key from (7, 8) to (1, 1). Every cell the box leaves
// becomes "any".
TEST(Matching, NormaliseMovesTheBoxAndFillsWhatItLeaves) {
    CodeGrid grid;
    grid.codes.fill(codeAny);
    grid.at(6, 7) = codeStone;
    grid.at(7, 8) = codeEmpty;
    BoxHeader h{1, 6, 7, 8, 8, 7, 8, 1, 1, 0, 1};
    normaliseBox(grid, h);
    EXPECT_EQ(h, (BoxHeader{1, 0, 0, 2, 1, 1, 1, 1, 1, 0, 1}));
    CodeGrid expected;
    expected.codes.fill(codeAny);
    expected.at(0, 0) = codeStone;
    expected.at(1, 1) = codeEmpty;
    EXPECT_EQ(grid, expected);

    // Overlapping source and target: a box from (1, 0) to (8, 0).
    CodeGrid row;
    row.codes.fill(codeAny);
    // x % 3 gives codes 0 to 2, never "any". A shifted cell therefore shows whether it came from
    // one column to its right or was overwritten before it was read.
    for (int x = 1; x <= 8; ++x) row.at(x, 0) = std::uint8_t(x % 3);
    BoxHeader rh{1, 1, 0, 8, 0, 8, 0, 1, 0, 0, 0};
    normaliseBox(row, rh);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(row.at(x, 0), (x + 1) % 3) << x;
    // Column 8 lies outside the moved box, so it is filled with "any".
    EXPECT_EQ(row.at(8, 0), codeAny);
    EXPECT_EQ(rh.maxX, 7);
    EXPECT_EQ(rh.moveX, 7);
}

// Patterns read from a file can carry any header; a broken one must never put the computer's
// stone off the board or on a stone, nor make the lookup leave its grids.
struct BrokenCase {
    const char* name;
    int word;
    std::uint32_t value;  // replaces the top byte
};

class BrokenPattern : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPattern, NeverApplies) {
    ErrorPattern p = horizontalFive;
    const BrokenCase& c = GetParam();
    // Only the top byte changes, so the cells are still the plain four and key. Word 0 holds
    // extentX, word 1 extentY, word 2 the key column and word 3 the key row.
    p[c.word] = (p[c.word] & 0x00FFFFFFu) | (c.value << 24);
    Lookup l(
        boardFrom("........./........./........./..BBBB.../........./........./........./........./"
                  "........."));
    // The same pattern is added twice, so the lookup passes over the broken pattern and still has
    // another to examine.
    test::addPatterns(*l.table, {p, p});
    EXPECT_EQ(l.run(), LookupResult::none);
    // Each of the eight symmetries is loaded directly. The box must stay within 0..8, and a
    // placement search on it must run to the end.
    for (int s = 0; s < 8; ++s) {
        l.matcher.loadPatternView(*l.table, 1, s);
        const BoxHeader& h = l.matcher.view().header;
        EXPECT_LE(h.maxX, 8);
        EXPECT_LE(h.maxY, 8);
        l.matcher.findPlacement(l.board);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenPattern,
                         ::testing::Values(BrokenCase{"BoxWiderThanTheBoard", 0, 20},
                                           BrokenCase{"BoxTallerThanTheBoard", 1, 255},
                                           BrokenCase{"KeyRightOfTheBox", 2, 7},
                                           BrokenCase{"KeyBelowTheBox", 3, 1},
                                           BrokenCase{"KeyOnAStoneCell", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Matching, KeyOnAnAnyCellNeverApplies) {
    Lookup l(
        boardFrom("........./........./........./..BBBB.../........./........./........./........./"
                  "........."));
    // The key is moved onto a cell coded "any". Only a key on a cell coded empty may be played, so
    // the pattern finds nothing.
    ErrorPattern p = makePattern({"BBBB-"}, 1);
    p[2] = (p[2] & 0x00FFFFFFu) | (4u << 24);  // key cell (4, 0), coded "any"
    test::addPatterns(*l.table, {p});
    EXPECT_EQ(l.run(), LookupResult::none);
}

// ---- The slow reference -------------------------------------------------------------------

// Symmetry s as a matrix on (x, y) around the board's centre.
Cell referenceImage(int s, int x, int y) {
    // Row s is (a, b, c, d) with x' = a·cx + b·cy and y' = c·cx + d·cy, taken around the centre
    // (4, 4). Row 1 sends (x, y) to (y, 8 - x). Row 2 sends it to (8 - x, 8 - y). Any cell from 0
    // to 8 maps into 0 to 8.
    static constexpr int m[8][4] = {{1, 0, 0, 1},  {0, 1, -1, 0},  {-1, 0, 0, -1}, {0, -1, 1, 0},
                                    {-1, 0, 0, 1}, {0, -1, -1, 0}, {1, 0, 0, -1},  {0, 1, 1, 0}};
    const int cx = x - 4, cy = y - 4;
    return Cell{std::uint8_t(4 + m[s][0] * cx + m[s][1] * cy),
                std::uint8_t(4 + m[s][2] * cx + m[s][3] * cy)};
}

struct Turned {
    int width = 0, height = 0;                              // extents
    std::vector<std::tuple<int, int, std::uint8_t>> cells;  // (x, y, code) of every non-any cell
    int keyX = 0, keyY = 0;
};

// Every cell of the box is mapped, and the smallest image corner becomes the origin. The width and
// height are the extents of the mapped box. Only the non-"any" cells are kept, with the key mapped
// the same way.
Turned turn(const ErrorPattern& p, int s) {
    const PatternHeader h = decodeHeader(p);
    const CodeGrid g = decodeCells(p);
    int minX = 9, minY = 9, maxX = -1, maxY = -1;
    for (int y = 0; y <= h.extentY; ++y) {
        for (int x = 0; x <= h.extentX; ++x) {
            const Cell c = referenceImage(s, x, y);
            minX = std::min<int>(minX, c.x), maxX = std::max<int>(maxX, c.x);
            minY = std::min<int>(minY, c.y), maxY = std::max<int>(maxY, c.y);
        }
    }
    Turned t;
    t.width = maxX - minX;
    t.height = maxY - minY;
    for (int y = 0; y <= h.extentY; ++y) {
        for (int x = 0; x <= h.extentX; ++x) {
            const Cell c = referenceImage(s, x, y);
            if (g.at(x, y) != codeAny) t.cells.emplace_back(c.x - minX, c.y - minY, g.at(x, y));
        }
    }
    const Cell k = referenceImage(s, h.moveX, h.moveY);
    t.keyX = k.x - minX;
    t.keyY = k.y - minY;
    return t;
}

// 0 no fit, 1 attack (stones red, or no stones), 2 defence (stones blue).
int fits(const Turned& t, const Board& b, int ox, int oy, bool attackOnly) {
    bool red = false, blue = false;
    for (auto [x, y, code] : t.cells) {
        const std::uint8_t v = b.at(ox + x, oy + y);
        if (code == codeEmpty && v != cellEmpty) return 0;
        if (code == codeRed) return 0;
        if (code == codeStone) {
            if (v == cellEmpty) return 0;
            (v == cellRed ? red : blue) = true;
        }
    }
    // Stones of both colours reject the placement. Blue stones alone give a defence, unless only
    // attacks are wanted. Red stones, or no stones at all, give an attack.
    if (red && blue) return 0;
    if (blue) return attackOnly ? 0 : 2;
    return 1;
}

struct Found {
    LookupResult result = LookupResult::none;
    MatchResult match;
    int pattern = 0;
    Turned view;
};

// Patterns are searched in table order, then symmetries in order, then offsets row by row. The
// first attack found is returned. The first defence is kept, and after it only attacks are sought,
// in later patterns of the same level.
Found referenceLookup(const KnowledgeTable& table, const Board& board) {
    auto search = [&](int n, int s, bool attackOnly) -> std::optional<Found> {
        const Turned t = turn(table.pattern(n), s);
        for (int oy = 0; oy + t.height <= 8; ++oy) {
            for (int ox = 0; ox + t.width <= 8; ++ox) {
                const int r = fits(t, board, ox, oy, attackOnly);
                if (r == 0) continue;
                Found f;
                f.result = static_cast<LookupResult>(r);
                f.pattern = n;
                f.match = MatchResult{std::uint8_t(ox),           std::uint8_t(oy),
                                      std::uint8_t(ox + t.width), std::uint8_t(oy + t.height),
                                      std::uint8_t(ox + t.keyX),  std::uint8_t(oy + t.keyY)};
                f.view = t;
                return f;
            }
        }
        return std::nullopt;
    };
    std::optional<Found> defence;
    for (int n = 1; n <= table.patternCount; ++n) {
        const unsigned level = patternLevel(table.pattern(n));
        // Once a defence is held, the first pattern of another level ends the search, and the
        // defence stands.
        if (defence && level != patternLevel(table.pattern(defence->pattern))) break;
        for (int s = 0; s < 8; ++s) {
            std::optional<Found> f = search(n, s, defence.has_value());
            if (f && f->result == LookupResult::attack) return *f;
            if (f && f->result == LookupResult::defence) {
                defence = f;
                // The first search stopped at the defence offset. An attack in the same symmetry
                // at a later offset still wins, as in the case where a three-stone shape fits
                // inside blue's four before red's three.
                if (std::optional<Found> a = search(n, s, true)) return *a;
            }
        }
    }
    return defence ? *defence : Found{};
}

// Random positions with patterns cut from a board (so that many fit) and random ones.
class RandomCases {
  public:
    explicit RandomCases(std::uint32_t seed) : random_(seed) {}

    // Between 30 and 79 percent of the cells are empty. Each other cell holds value 1 or 2, the
    // two stone values.
    Board board() {
        Board b;
        const int emptyShare = 30 + int(random_.below(50));
        for (int i = 0; i < cellCount; ++i) {
            b.setIndex(i, random_.below(100) < std::uint32_t(emptyShare)
                              ? cellEmpty
                              : std::uint8_t(1 + random_.below(2)));
        }
        return b;
    }

    ErrorPattern pattern(const Board& source, unsigned level) {
        // The width extent is 1 to 4, or 1 to 8 one time in four. The height extent is 0 to 4, or
        // 0 to 8. Each origin is drawn below 9 minus the extent, so the box stays on the board.
        const int w = 1 + int(random_.below(random_.below(4) == 0 ? 8 : 4));
        const int h = int(random_.below(random_.below(4) == 0 ? 9 : 5));
        const int x0 = int(random_.below(9 - w)), y0 = int(random_.below(9 - h));
        // Two thirds of the patterns are cut from the source board, so many of them fit. In a cut
        // pattern a quarter of the cells become "any", stones of the other value stay "any", and
        // own stones become "B".
        const bool cut = random_.below(3) != 0;
        const std::uint8_t own = std::uint8_t(1 + random_.below(2));
        std::vector<std::string> rows(h + 1, std::string(w + 1, '-'));
        std::vector<std::pair<int, int>> empties;
        for (int y = 0; y <= h; ++y) {
            for (int x = 0; x <= w; ++x) {
                char& c = rows[y][x];
                if (cut) {
                    const std::uint8_t v = source.at(x0 + x, y0 + y);
                    if (random_.below(4) == 0)
                        c = '-';
                    else if (v == cellEmpty)
                        c = '.';
                    else if (v == own)
                        c = 'B';
                } else {
                    // Of 40 draws, 12 give empty, 8 give a stone, 1 gives red and 19 give "any".
                    const std::uint32_t r = random_.below(40);
                    c = r < 12 ? '.' : r < 20 ? 'B' : r < 21 ? 'R' : '-';
                }
                if (c == '.') empties.emplace_back(x, y);
            }
        }
        // If no cell is empty, the key goes on a random cell of the box.
        if (empties.empty()) {
            empties.emplace_back(int(random_.below(w + 1)), int(random_.below(h + 1)));
        }
        const auto [kx, ky] = empties[random_.below(std::uint32_t(empties.size()))];
        rows[ky][kx] = 'K';
        // Every pattern holds at least one stone: a pattern of empty cells alone is an attack
        // wherever it fits and would drown the other answers.
        if (std::none_of(rows.begin(), rows.end(),
                         [](const std::string& r) { return r.find('B') != std::string::npos; })) {
            // The stone goes on the next cell in the key's row, wrapping to column 0.
            const int sx = (kx + 1) % (w + 1), sy = w == 0 ? (ky + 1) % (h + 1) : ky;
            if (sx != kx || sy != ky) rows[sy][sx] = 'B';
        }
        return makePattern(rows, level);
    }

    std::uint32_t below(std::uint32_t n) { return random_.below(n); }

  private:
    SeededRandom random_;
};

TEST(Matching, AgreesWithTheSlowReferenceOnRandomPositions) {
    RandomCases cases(20240601);
    auto table = std::make_unique<KnowledgeTable>();
    std::map<LookupResult, int> seen;
    for (int round = 0; round < 3000; ++round) {
        const Board board = cases.board();
        // Half the time the patterns are cut from the board under test, and otherwise from a
        // different random board.
        const Board source = cases.below(2) ? board : cases.board();
        table->patternCount = 0;
        const int count = 1 + int(cases.below(6));
        std::vector<unsigned> levels;
        for (int i = 0; i < count; ++i) levels.push_back(1 + cases.below(3));
        // Levels are sorted because the table is kept ordered by level, as insertion leaves it and
        // as the level break in the lookup expects.
        std::sort(levels.begin(), levels.end());
        for (unsigned level : levels) test::addPatterns(*table, {cases.pattern(source, level)});

        BoardCensus census;
        recountBoard(board, census);
        PatternMatcher matcher;
        MatchResult match;
        const LookupResult result = matcher.findPatternMove(*table, board, census, match);
        const Found expected = referenceLookup(*table, board);
        ASSERT_EQ(result, expected.result) << "round " << round;
        ++seen[result];
        if (result == LookupResult::none) continue;
        ASSERT_EQ(match, expected.match) << "round " << round;
        ASSERT_EQ(matcher.matchedPattern(), expected.pattern) << "round " << round;
        // A move is only ever proposed on an empty cell. The key cell is coded empty and must
        // match.
        EXPECT_EQ(board.at(match.moveX, match.moveY), cellEmpty);
        if (result == LookupResult::defence) {
            // The view holds the defending pattern as it was matched.
            const PatternView& v = matcher.view();
            // The view is normalised, so its far corner equals the turned width and height, and
            // its cells equal the reference cells placed on an "any" grid.
            ASSERT_EQ(v.header.maxX, expected.view.width);
            ASSERT_EQ(v.header.maxY, expected.view.height);
            CodeGrid grid;
            grid.codes.fill(codeAny);
            for (auto [x, y, code] : expected.view.cells) grid.at(x, y) = code;
            ASSERT_EQ(v.grid, grid) << "round " << round;
        }
    }
    // The generator must exercise all three answers.
    EXPECT_GT(seen[LookupResult::none], 200);
    EXPECT_GT(seen[LookupResult::attack], 200);
    EXPECT_GT(seen[LookupResult::defence], 200);
}

}  // namespace
}  // namespace quintor
