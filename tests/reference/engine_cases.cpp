/*
 * Builds random test cases for the engine and checks that the quintor functions and the reference
 * ones agree on them. CaseGenerator draws from random_ to make boards and three kinds of error
 * patterns: line-shaped ones with an empty key cell, ones cut from a board under a symmetry, and
 * deliberately corrupted ones; fillTable sorts them by level into a table.
 * LookupComparison::compare and the compare functions run both versions on identical inputs and
 * copies. They return an empty string when the two agree, otherwise a short text naming the first
 * difference. positionsBeforeRedMoves replays a move list to produce boards to test on.
 */
#include "engine_cases.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace quintor::reference {

namespace {

// Step vectors for the four line directions: horizontal, vertical, and the (1,1) and (1,-1)
// diagonals.
constexpr int directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

// Formats a match as origin, box end and move cell, each as x,y, for the mismatch text.
std::string text(const MatchResult& m) {
    std::ostringstream out;
    out << int(m.originX) << ',' << int(m.originY) << ' ' << int(m.boxEndX) << ',' << int(m.boxEndY)
        << ' ' << int(m.moveX) << ',' << int(m.moveY);
    return out.str();
}

// Encodes a grid with its box found from the non-any cells and the counts made here.
ErrorPattern encodeGrid(CodeGrid grid, Cell key, unsigned level) {
    // The 8s and 0s start the box inverted, so the first non-any cell sets both ends of each
    // extent.
    BoxHeader h{1, 8, 8, 0, 0, key.x, key.y, std::uint16_t(level), 0, 0, 0};
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const std::uint8_t c = grid.at(x, y);
            if (c == codeAny) continue;
            h.minX = std::min<std::uint8_t>(h.minX, x), h.maxX = std::max<std::uint8_t>(h.maxX, x);
            h.minY = std::min<std::uint8_t>(h.minY, y), h.maxY = std::max<std::uint8_t>(h.maxY, y);
            // Cells coded as stones are counted into blueCount.
            h.emptyCount += c == codeEmpty;
            h.redCount += c == codeRed;
            h.blueCount += c == codeStone;
        }
    }
    // encodePattern is fed from h after normaliseBox, so whatever it changes in the box or the
    // move cell carries into the pattern.
    normaliseBox(grid, h);
    return encodePattern(grid, PatternHeader{h.maxX, h.maxY, h.moveX, h.moveY, h.level,
                                             h.emptyCount, h.redCount, h.blueCount, 0});
}

}  // namespace

Board CaseGenerator::board() {
    Board b;
    // Each board has its own empty share of 25 to 94 percent, ranging from crowded to sparse;
    // every other cell is 1 or 2 with equal odds.
    const std::uint32_t emptyShare = 25 + random_.below(70);
    for (int i = 0; i < cellCount; ++i)
        b.setIndex(
            i, random_.below(100) < emptyShare ? cellEmpty : std::uint8_t(1 + random_.below(2)));
    return b;
}

ErrorPattern CaseGenerator::learnedShaped(unsigned level) {
    CodeGrid grid;
    grid.codes.fill(codeAny);
    auto inside = [](int x, int y) { return x >= 0 && x < 9 && y >= 0 && y < 9; };
    int dir = int(random_.below(4));
    int dx = directions[dir][0], dy = directions[dir][1];
    // The start is limited so that all five cells fit: x0 stays in 0..4 when dx is 1, and y0 stays
    // in 4..8 when dy is -1. For example, direction (1,-1) from (2,6) with keyAt 1 gives (2,6),
    // key (3,5), (4,4), (5,3) and (6,2).
    const int x0 = int(random_.below(dx ? 5 : 9));
    const int y0 = dy > 0   ? int(random_.below(5))
                   : dy < 0 ? 4 + int(random_.below(5))
                            : int(random_.below(9));
    const int keyAt = int(random_.below(5));
    Cell key{};
    for (int k = 0; k < 5; ++k) {
        const int x = x0 + k * dx, y = y0 + k * dy;
        grid.at(x, y) = k == keyAt ? codeEmpty : codeStone;
        if (k == keyAt) key = Cell{std::uint8_t(x), std::uint8_t(y)};
    }
    // Every level above 1 adds one four-cell fragment with one gap, starting within 2 of the line
    // start. Fragments are written only inside the grid and on cells still any, so they never
    // overwrite the main line or the key; a level-1 pattern gets none.
    for (unsigned extra = 1; extra < level; ++extra) {
        dir = int(random_.below(4));
        dx = directions[dir][0];
        dy = directions[dir][1];
        const int sx = x0 + int(random_.below(5)) - 2, sy = y0 + int(random_.below(5)) - 2;
        const int gap = int(random_.below(4));
        for (int k = 0; k < 4; ++k) {
            const int x = sx + k * dx, y = sy + k * dy;
            if (inside(x, y) && grid.at(x, y) == codeAny)
                grid.at(x, y) = k == gap ? codeEmpty : codeStone;
        }
        const int ex = int(random_.below(9)), ey = int(random_.below(9));
        // The extra empty cell is kept only within 3 of the line start in both axes and only if
        // that cell is still any.
        if (std::abs(ex - x0) <= 3 && std::abs(ey - y0) <= 3 && grid.at(ex, ey) == codeAny)
            grid.at(ex, ey) = codeEmpty;
    }
    return encodeGrid(grid, key, level);
}

ErrorPattern CaseGenerator::cutFrom(const Board& source, unsigned level) {
    // w and h are 0..5 and ox < 9 - w, so the rectangle of 1 to 6 cells per side always ends at 8
    // or less.
    const std::uint8_t own = random_.below(2) ? cellBlue : cellRed;
    const int w = int(random_.below(6)), h = int(random_.below(6));
    const int ox = int(random_.below(9 - w)), oy = int(random_.below(9 - h));
    const int s = int(random_.below(8));
    CodeGrid grid;
    grid.codes.fill(codeAny);
    std::vector<Cell> empties;
    bool stone = false;
    for (int y = oy; y <= oy + h; ++y) {
        for (int x = ox; x <= ox + w; ++x) {
            const Cell to = applySymmetry(s, {std::uint8_t(x), std::uint8_t(y)});
            const std::uint8_t v = source.at(x, y);
            std::uint8_t code = codeAny;
            // 80 percent of cells copy the board: empty becomes empty, the chosen own colour
            // becomes a stone and the other colour becomes any. The rest are random: of 40 draws,
            // 12 give empty, 8 give stone, 1 gives red and 19 give any.
            if (random_.below(100) < 80) {
                if (v == cellEmpty)
                    code = codeEmpty;
                else if (v == own)
                    code = codeStone;
            } else {
                const std::uint32_t r = random_.below(40);
                code = r < 12 ? codeEmpty : r < 20 ? codeStone : r < 21 ? codeRed : codeAny;
            }
            grid.at(to.x, to.y) = code;
            if (code == codeEmpty) empties.push_back(to);
            stone = stone || code == codeStone;
        }
    }
    // With no empty cell the origin's image is forced empty, so a key always exists.
    if (empties.empty()) {
        const Cell to = applySymmetry(s, {std::uint8_t(ox), std::uint8_t(oy)});
        grid.at(to.x, to.y) = codeEmpty;
        empties.push_back(to);
    }
    const Cell key = empties[random_.below(std::uint32_t(empties.size()))];
    if (!stone && random_.below(4) != 0) {
        // Mostly a stone somewhere: a pattern of empty cells alone is an attack wherever it fits.
        const Cell to = applySymmetry(s, {std::uint8_t(ox + w), std::uint8_t(oy + h)});
        // The corner stone is skipped when it lands on the key, which must stay empty; in a
        // quarter of the stoneless cases no stone is added.
        if (!(to == key)) grid.at(to.x, to.y) = codeStone;
    }
    return encodeGrid(grid, key, level);
}

ErrorPattern CaseGenerator::broken(unsigned level) {
    // Half of the bases are line-shaped; the other half are grids with every cell drawn from codes
    // 0..3 and a key anywhere on the board.
    ErrorPattern p =
        random_.below(2)
            ? learnedShaped(level)
            : encodeGrid(
                  [this] {
                      CodeGrid g;
                      for (auto& c : g.codes) c = std::uint8_t(random_.below(4));
                      return g;
                  }(),
                  Cell{std::uint8_t(random_.below(9)), std::uint8_t(random_.below(9))}, level);
    switch (random_.below(5)) {
        case 0:  // extents beyond the grid
            p[random_.below(2)] = (p[0] & 0x00FFFFFFu) | ((9 + random_.below(247)) << 24);
            break;
        case 1:  // key cell anywhere
            p[2] = (p[2] & 0x00FFFFFFu) | (random_.below(12) << 24);
            p[3] = (p[3] & 0x00FFFFFFu) | (random_.below(12) << 24);
            break;
        case 2:  // counts that say nothing true
            for (int w = 5; w <= 7; ++w) p[w] = (p[w] & 0x00FFFFFFu) | (random_.below(90) << 24);
            break;
        case 3:  // a cell turned red
            p[random_.below(9)] |= 1u << (2 * random_.below(9));
            break;
        default:  // a cell anywhere in the grid flipped, the header kept
            // XOR with 3 flips both bits of one two-bit cell, while case 3's OR only sets the
            // lower one.
            p[random_.below(9)] ^= 3u << (2 * random_.below(9));
            break;
    }
    // The level stays as sorted.
    p[4] = (p[4] & 0x000FFFFFu) | (std::uint32_t(level & 0xFFFu) << 20);
    return p;
}

void CaseGenerator::fillTable(KnowledgeTable& table, int count, const Board& source) {
    std::vector<ErrorPattern> patterns;
    // The shares are drawn once per table, so tables vary from line-shaped-heavy to mostly cut
    // patterns; corrupted ones stay below 10 percent.
    const std::uint32_t cutShare = random_.below(80), brokenShare = random_.below(10);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t r = random_.below(100);
        // Half the patterns get level 1 or 2, the rest level 1 to 5.
        const unsigned level = 1 + random_.below(r < 50 ? 2 : 5);
        const std::uint32_t kind = random_.below(100);
        patterns.push_back(kind < cutShare                 ? cutFrom(source, level)
                           : kind < cutShare + brokenShare ? broken(level)
                                                           : learnedShaped(level));
    }
    // A stable sort keeps the generation order within each level.
    std::stable_sort(patterns.begin(), patterns.end(), [](const auto& a, const auto& b) {
        return patternLevel(a) < patternLevel(b);
    });
    table.patternCount = 0;
    for (const ErrorPattern& p : patterns) table.patterns[table.patternCount++] = p;
}

std::string LookupComparison::compare(const KnowledgeTable& table, const Board& board,
                                      const BoardCensus& census) {
    // Both results start from the same values 1..6, so a field that only one side writes shows up
    // as a match difference.
    MatchResult fastMatch{1, 2, 3, 4, 5, 6}, slowMatch{1, 2, 3, 4, 5, 6};
    const LookupResult fast = fast_.findPatternMove(table, board, census, fastMatch);
    const LookupResult slow = slow_.findPatternMove(table, board, census, slowMatch);
    ++lookups_;
    // The slow side's result is tallied modulo 3.
    ++found_[int(slow) % 3];
    std::ostringstream out;
    if (fast != slow) {
        out << "result " << int(fast) << " instead of " << int(slow);
    } else if (!(fastMatch == slowMatch)) {
        out << "match " << text(fastMatch) << " instead of " << text(slowMatch);
    } else if (fast_.matchedPattern() != slow_.matchedPattern()) {
        out << "pattern " << fast_.matchedPattern() << " instead of " << slow_.matchedPattern();
    } else if (fast_.attackLevel(table) != slow_.attackLevel(table)) {
        out << "attack level differs";
    } else if (!(fast_.view().header == slow_.view().header)) {
        out << "view header differs";
    } else if (!(fast_.view().grid == slow_.view().grid)) {
        out << "view grid differs";
    }
    return out.str();
}

namespace {

// Each run owns a heap copy of the table, its own board and a census recounted from it, so the two
// prunes never share state.
struct PruneRun {
    PruneRun(const KnowledgeTable& t, const Board& b) : table(std::make_unique<KnowledgeTable>(t)) {
        board = b;
        recountBoard(board, census);
    }
    LearnContext context() { return LearnContext{*table, matcher, loss, board, census, moves}; }
    std::unique_ptr<KnowledgeTable> table;
    PatternMatcher matcher;
    LossRecord loss;
    Board board;
    BoardCensus census;
    MoveRecord moves;
    LearnOutcome outcome;
    // The numbers of the removed patterns, in the order of removal.
    std::vector<int> removed() const {
        std::vector<int> numbers;
        for (int i = 0; i < outcome.mutationCount; ++i)
            numbers.push_back(outcome.mutations[std::size_t(i)].number);
        return numbers;
    }
};

}  // namespace

// Returns the first difference: in the numbers removed and their order, in the resulting tables,
// in how the board and census were restored, or in the mutation count. The reference's removal
// count is written to removed when that pointer is not null.
std::string comparePrune(const KnowledgeTable& table, int n, const Board& board, int* removed) {
    PruneRun fast(table, board), slow(table, board);
    // Both matchers start from the same view, as a lookup left it.
    fast.matcher.loadPatternView(table, 1, 3);
    slow.matcher.loadPatternView(table, 1, 3);
    LearnContext fastContext = fast.context(), slowContext = slow.context();
    quintor::prunePatterns(fastContext, n, fast.outcome);
    reference::prunePatterns(slowContext, n, slow.outcome);
    if (removed) *removed = int(slow.removed().size());
    if (fast.removed() != slow.removed()) return "other patterns removed";
    if (fast.table->patternCount != slow.table->patternCount ||
        fast.table->patterns != slow.table->patterns)
        return "tables differ";
    if (fast.board != slow.board || !(fast.census == slow.census))
        return "board not restored alike";
    if (fast.outcome.mutationCount != slow.outcome.mutationCount) return "mutations differ";
    return {};
}

std::string compareStrategy(const Board& board, const LineTable& lines, std::uint8_t moveCount,
                            std::uint32_t seed) {
    Board fastBoard = board, slowBoard = board;
    StrategyAnalysis fast, slow;
    quintor::analyseStrategy(fastBoard, lines, moveCount, fast);
    reference::analyseStrategy(slowBoard, lines, moveCount, slow);
    // Scores and availability are compared for all cells before the best cell and the candidate
    // prefix of the given length.
    for (int i = 0; i < cellCount; ++i) {
        if (fast.scores.entries[i].score != slow.scores.entries[i].score ||
            fast.scores.entries[i].available != slow.scores.entries[i].available)
            return "score of cell " + std::to_string(i) + " differs";
    }
    if (fast.best != slow.best) return "best differs";
    if (fast.candidates.length != slow.candidates.length ||
        !std::equal(fast.candidates.cells.begin(),
                    fast.candidates.cells.begin() + fast.candidates.length,
                    slow.candidates.cells.begin()))
        return "candidates differ";
    // With no candidates the comparison ends before chooseStrategyMove.
    if (fast.candidates.length == 0) return {};
    SeededRandom fastRandom(seed), slowRandom(seed);
    const Cell a = quintor::chooseStrategyMove(fastBoard, lines, moveCount, fastRandom);
    const Cell b = reference::chooseStrategyMove(slowBoard, lines, moveCount, slowRandom);
    if (!(a == b)) return "move differs";
    // With the same seed, one further equal draw shows both sides took the same number of draws.
    if (fastRandom.below(1000000) != slowRandom.below(1000000)) return "random draws differ";
    if (fastBoard != board) return "board changed";
    return {};
}

std::string compareWinLine(const Board& board) {
    for (std::uint8_t colour : {cellRed, cellBlue}) {
        // The 9s lie outside the 0..8 range, so a line written by only one side makes the two
        // lines differ.
        WinLine fast{9, 9, 9, 9}, slow{9, 9, 9, 9};
        const bool a = quintor::findWinLine(board, colour, fast);
        const bool b = reference::findWinLine(board, colour, slow);
        if (a != b || !(fast == slow)) return "win line of colour " + std::to_string(colour);
    }
    return {};
}

std::string compareBot(const Board& board, const LineTable& lines, std::uint32_t seed) {
    // A full board is skipped, since no bot move could be chosen.
    if (std::none_of(board.cells().begin(), board.cells().end(),
                     [](std::uint8_t v) { return v == cellEmpty; }))
        return {};
    for (lab::Opponent opponent : {lab::Opponent::greedy, lab::Opponent::random}) {
        SeededRandom fastRandom(seed), slowRandom(seed);
        const Cell a = lab::botMove(opponent, board, lines, fastRandom);
        const Cell b = reference::botMove(opponent, board, lines, slowRandom);
        if (!(a == b) || fastRandom.below(1000) != slowRandom.below(1000))
            return "bot move differs";
    }
    return {};
}

// Replays the moves on an empty board and saves the position before every move not marked blue;
// such moves, defences included, are then placed as red. For example, blue, red, blue gives one
// board holding the first blue stone.
std::vector<Board> positionsBeforeRedMoves(const std::vector<MoveEntry>& moves) {
    std::vector<Board> positions;
    Board board;
    for (const MoveEntry& m : moves) {
        if (m.mark != markBlue) positions.push_back(board);
        board.set(m.x, m.y, m.mark == markBlue ? cellBlue : cellRed);
    }
    return positions;
}

}  // namespace quintor::reference
