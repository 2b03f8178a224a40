/*
 * Holds the step-by-step reference for the fast engine. Matcher turns a stored pattern into a view
 * for one of eight symmetries and slides its box over every origin, combining cell pairs through a
 * 16-entry table. findPatternMove walks the table in order and keeps the found result, the matched
 * pattern, the mode and the view as state. prunePatterns lays older patterns out as boards and
 * matches the new pattern on them. The strategy scores trial red stones on blue-free lines,
 * findWinLine scans the four directions for five in a row, and botMove picks among winning,
 * blocking or line-building cells.
 */
#include "reference_engine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace quintor::reference {

namespace {

// Indexed by the board value plus 4 times the pattern code; 0 means the cell fits without
// deciding, 1 a red stone under a pattern stone (attack), 2 a blue one (defence), 3 no fit.
// Results are ORed over the box, so a box with red and blue under its stones gives 1 | 2 = 3 and
// fails.
constexpr std::array<std::uint8_t, 16> matchTableBoth = {
    0, 3, 3, 3,  // pattern 0 (empty) on board 0, 1, 2, 3
    3, 3, 3, 3,  // pattern 1 (red)
    3, 1, 2, 3,  // pattern 2 (stone): red stone 1, blue stone 2
    0, 0, 0, 0,  // pattern 3 (any)
};
// Index 10, a blue board stone under a pattern stone; attack-only mode sets it to 3 so that only
// red stones can fill the stones.
constexpr int blueOnBlue = 2 + 4 * 2;

// Counts a run along one scan; returns true when the run has just reached five.
struct RunCounter {
    // The colour whose run is counted; any other value, an empty cell included, resets the run to
    // 0.
    std::uint8_t colour;
    int run = 0;
    // True only at the step where the run becomes exactly 5; callers return at that first step, so
    // a sixth stone is never reached.
    bool add(std::uint8_t value) {
        run = (value == colour) ? run + 1 : 0;
        return run == 5;
    }
};

// Start cell first, end cell second, each coordinate narrowed to a byte.
WinLine makeLine(int sx, int sy, int ex, int ey) {
    return WinLine{static_cast<std::uint8_t>(sx), static_cast<std::uint8_t>(sy),
                   static_cast<std::uint8_t>(ex), static_cast<std::uint8_t>(ey)};
}

// Cells where a stone of `colour` completes five.
int collectWinningCells(const Board& board, const LineTable& lines, std::uint8_t colour,
                        std::array<Cell, cellCount>& cells) {
    // Stops a cell that completes several lines from being listed twice.
    std::array<bool, cellCount> seen{};
    int count = 0;
    for (int n = 1; n <= lines.lineCount; ++n) {
        int own = 0;
        const Cell* gap = nullptr;
        int gaps = 0;
        for (const Cell& c : lines.line(n)) {
            if (board.at(c) == colour)
                ++own;
            else if (board.at(c) == cellEmpty) {
                // With gaps == 1 checked below, this last empty cell seen is the only one on the
                // line.
                gap = &c;
                ++gaps;
            }
        }
        // A line counts only with four stones of the colour and exactly one empty cell.
        if (own == 4 && gaps == 1 && !seen[cellIndex(gap->x, gap->y)]) {
            seen[cellIndex(gap->x, gap->y)] = true;
            cells[count++] = *gap;
        }
    }
    return count;
}

// Red stones summed over all lines without a blue stone; 8-bit wrapping addition.
std::uint8_t evaluateLines(const Board::Cells& cells, const LineTable& lines) {
    std::uint8_t redScore = 0;
    for (int n = 1; n <= lines.lineCount; ++n) {
        std::uint8_t r = 0;
        std::uint8_t b = 0;
        for (Cell c : lines.line(n)) {
            const std::uint8_t v = cells[cellIndex(c.x, c.y)];
            if (v == cellRed)
                ++r;
            else if (v == cellBlue)
                ++b;
        }
        // Wraps modulo 256, e.g. a score of 200 plus 60 gives 4; lines holding any blue stone add
        // nothing.
        if (b == 0) redScore = static_cast<std::uint8_t>(redScore + r);
    }
    return redScore;
}

// Usable only if the box fits the 9x9 grid, the key cell lies inside the box, and the stored code
// at the key is empty.
bool usablePattern(const ErrorPattern& p, const PatternHeader& h) {
    return h.extentX <= 8 && h.extentY <= 8 && h.moveX <= h.extentX && h.moveY <= h.extentY &&
           decodeCells(p).at(h.moveX, h.moveY) == codeEmpty;
}

}  // namespace

// Leaves the symmetry-s view of pattern n in view_, which findPlacement reads and findPatternMove
// later copies or restores.
void Matcher::loadPatternView(const KnowledgeTable& table, int n, int s) {
    const ErrorPattern& p = table.pattern(n);
    const PatternHeader ph = decodeHeader(p);
    BoxHeader& h = view_.header;
    // Clamps header values to 8, so a broken extent of 12 still gives a box inside the grid.
    auto onGrid = [](std::uint8_t v) { return std::min<std::uint8_t>(v, 8); };
    h = BoxHeader{1,
                  0,
                  0,
                  onGrid(ph.extentX),
                  onGrid(ph.extentY),
                  onGrid(ph.moveX),
                  onGrid(ph.moveY),
                  ph.level,
                  ph.emptyCount,
                  ph.redCount,
                  ph.blueCount};
    // The box corners and the key are moved by the same symmetry as every grid cell below.
    const Cell lo = applySymmetry(s, {h.minX, h.minY});
    const Cell hi = applySymmetry(s, {h.maxX, h.maxY});
    const Cell key = applySymmetry(s, {h.moveX, h.moveY});
    h.minX = lo.x;
    h.minY = lo.y;
    h.maxX = hi.x;
    h.maxY = hi.y;
    h.moveX = key.x;
    h.moveY = key.y;
    // A mirror can send the corners (0,0) and (3,2) to (8,0) and (5,2); the swap makes x run from
    // 5 to 8.
    if (h.minX > h.maxX) std::swap(h.minX, h.maxX);
    if (h.minY > h.maxY) std::swap(h.minY, h.maxY);
    const CodeGrid stored = decodeCells(p);
    // All 81 cells are moved, not just the box, so the view's grid matches cell for cell between
    // two views.
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const Cell to = applySymmetry(s, {std::uint8_t(x), std::uint8_t(y)});
            view_.grid.at(to.x, to.y) = stored.at(x, y);
        }
    }
    normaliseBox(view_.grid, h);
}

// Tries origins row by row, x inside y, and returns the first that fits; with maxX 4 the origin x
// runs from 0 to 4.
Placement Matcher::findPlacement(const Board& board) const {
    std::array<std::uint8_t, 16> table = matchTableBoth;
    if (mode_ == MatchMode::attackOnly) table[blueOnBlue] = 3;
    const BoxHeader& h = view_.header;
    for (int oy = 0; oy <= 8 - h.maxY; ++oy) {
        for (int ox = 0; ox <= 8 - h.maxX; ++ox) {
            std::uint8_t value = 0;
            // The inner break leaves the row loop and the value < 3 test leaves the column loop,
            // so a box stops at its first failing cell.
            for (int py = 0; py <= h.maxY && value < 3; ++py) {
                for (int px = 0; px <= h.maxX; ++px) {
                    // Only the low two bits of a board byte are read, so values above 3 act as 0
                    // to 3.
                    value |= table[(board.at(ox + px, oy + py) & 3) + 4 * view_.grid.at(px, py)];
                    if (value >= 3) break;
                }
            }
            if (value < 3) {
                // A fit with no stone decided (value 0) is reported as an attack, the same as
                // value 1.
                return Placement{std::uint8_t(ox), std::uint8_t(oy),
                                 static_cast<LookupResult>(value == 0 ? 1 : value)};
            }
        }
    }
    return Placement{};
}

// A defence does not end the search: it switches to attack-only mode and keeps looking through the
// same level for an attack. The first attack ends it, and the first pattern of another level after
// a defence ends it too.
LookupResult Matcher::findPatternMove(const KnowledgeTable& table, const Board& board,
                                      const BoardCensus& census, MatchResult& result) {
    setMatchMode(MatchMode::both);
    LookupResult found = LookupResult::none;
    unsigned defenceLevel = 0;
    bool going = true;
    Placement last{};
    Placement defence{};
    matchedPattern_ = 0;
    for (int n = 1; n <= table.patternCount && going; ++n) {
        const ErrorPattern& p = table.pattern(n);
        const unsigned level = patternLevel(p);
        // Set before the census and usability checks, so a pattern of another level after a
        // defence stops the for loop even when it is skipped.
        going = !(found == LookupResult::defence && level != defenceLevel);
        const PatternHeader ph = decodeHeader(p);
        if (!(census.emptyCount >= ph.emptyCount &&
              (census.redCount >= ph.redCount || census.blueCount >= ph.blueCount))) {
            continue;
        }
        if (!usablePattern(p, ph)) continue;
        int s = 0;
        // After a defence s is not advanced: the same symmetry is tried again in attack-only mode,
        // where value 2 can no longer occur, so it yields an attack or moves on.
        while (going && s <= 7) {
            loadPatternView(table, n, s);
            const Placement pl = findPlacement(board);
            if (pl.result == LookupResult::none) {
                ++s;
            } else if (pl.result == LookupResult::attack) {
                last = pl;
                found = LookupResult::attack;
                going = false;
                matchedPattern_ = n;
            } else {
                setMatchMode(MatchMode::attackOnly);
                found = LookupResult::defence;
                defenceLevel = level;
                defence = pl;
                // Kept because the views loaded for later symmetries overwrite view_.
                saved_ = view_;
                matchedPattern_ = n;
            }
        }
    }
    // With nothing found, the result is built from the default placement and whatever view was
    // loaded last.
    const PatternView& v = (found == LookupResult::defence) ? saved_ : view_;
    const Placement& at = (found == LookupResult::defence) ? defence : last;
    result.originX = at.originX;
    result.originY = at.originY;
    result.boxEndX = static_cast<std::uint8_t>(at.originX + v.header.maxX);
    result.boxEndY = static_cast<std::uint8_t>(at.originY + v.header.maxY);
    result.moveX = static_cast<std::uint8_t>(at.originX + v.header.moveX);
    result.moveY = static_cast<std::uint8_t>(at.originY + v.header.moveY);
    // Leaves the defence's view behind, as it was when the defence was found.
    if (found == LookupResult::defence) view_ = saved_;
    found_ = found;
    return found;
}

// Marks first and removes second. A pattern is marked when it equals the new pattern n in some
// symmetry, or when it is above level 1, has at least the new pattern's empty and blue counts, and
// the new pattern fits it as a defence. ctx.board and ctx.census are restored at the end;
// ctx.matcher keeps the last view it loaded.
void prunePatterns(LearnContext& ctx, int n, LearnOutcome& outcome) {
    KnowledgeTable& table = ctx.table;
    const PatternHeader added = decodeHeader(table.pattern(n));
    const Board savedBoard = ctx.board;
    const BoardCensus savedCensus = ctx.census;

    auto onGrid = [](const PatternHeader& h) { return h.extentX <= 8 && h.extentY <= 8; };
    for (int m = 1; m <= table.patternCount; ++m) {
        ErrorPattern& candidate = table.pattern(m);
        const PatternHeader h = decodeHeader(candidate);
        // Patterns that are already marked and the new pattern itself are never tested.
        if (m == n || h.pruneMark == pruneMarked) continue;
        // A copy of the new pattern in some symmetry: the same view, cell for cell.
        bool copy = false;
        if (onGrid(added) && onGrid(h)) {
            Matcher older, turned;
            // The older pattern stays unturned while the new one goes through all eight
            // symmetries; header and grid must both be equal.
            older.loadPatternView(table, m, 0);
            for (int s = 0; s <= 7 && !copy; ++s) {
                turned.loadPatternView(table, n, s);
                copy = older.view().grid == turned.view().grid &&
                       older.view().header == turned.view().header;
            }
        }
        if (copy) {
            setPatternPruneMark(candidate, pruneMarked);
            continue;
        }
        if (h.level <= 1 || h.emptyCount < added.emptyCount || h.blueCount < added.blueCount)
            continue;
        const CodeGrid cells = decodeCells(candidate);
        // The pattern's codes become board values: by the match table, stones read as blue, red as
        // red, and "any" as 3, which only a pattern's "any" accepts.
        ctx.board.assign(cells.codes);
        ctx.census = BoardCensus{h.emptyCount, h.redCount, h.blueCount};
        for (int s = 0; s <= 7; ++s) {
            ctx.matcher.loadPatternView(table, n, s);
            if (ctx.matcher.findPlacement(ctx.board).result == LookupResult::defence) {
                setPatternPruneMark(candidate, pruneMarked);
                break;
            }
        }
    }
    // m advances only when nothing was removed, since removePattern moves later patterns down;
    // each removal is reported with its index at that moment.
    for (int m = 1; m <= table.patternCount;) {
        if (patternPruneMark(table.pattern(m)) == pruneMarked) {
            // Shown as it was stored, without the removal mark.
            ErrorPattern removed = table.pattern(m);
            setPatternPruneMark(removed, 0);
            outcome.add(MutationKind::removed, m, removed);
            removePattern(table, m);
        } else {
            ++m;
        }
    }
    // The board and census hold a laid-out pattern at this point, so they are put back for the
    // caller.
    ctx.board = savedBoard;
    ctx.census = savedCensus;
}

// Occupied cells get score 0 and are unavailable. In the opening every empty cell gets
// openingScore. Otherwise each empty cell is scored with a red trial stone placed on it.
void fillScoreTable(const Board& board, const LineTable& lines, bool opening, ScoreTable& scores) {
    // Trial stones go on a copy of the cells, which knows nothing of lines.
    Board::Cells cells = board.cells();
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            ScoreEntry& e = scores.at(x, y);
            std::uint8_t& cell = cells[cellIndex(x, y)];
            if (cell != cellEmpty) {
                e = ScoreEntry{0, 0};
            } else if (opening) {
                e = ScoreEntry{openingScore, 1};
            } else {
                cell = cellRed;
                e = ScoreEntry{evaluateLines(cells, lines), 1};
                // The trial stone is taken off again, so each cell is scored against the unchanged
                // position.
                cell = cellEmpty;
            }
        }
    }
}

void analyseStrategy(const Board& board, const LineTable& lines, std::uint8_t moveCount,
                     StrategyAnalysis& analysis) {
    // The opening holds while moveCount is below openingMoves.
    reference::fillScoreTable(board, lines, moveCount < openingMoves, analysis.scores);
    analysis.best = 0;
    for (const ScoreEntry& e : analysis.scores.entries) {
        if (e.available && e.score > analysis.best) analysis.best = e.score;
    }
    analysis.candidates.length = 0;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const ScoreEntry& e = analysis.scores.at(x, y);
            // Every available cell scoring exactly the best is listed in row order; if best stays
            // 0, every available cell qualifies.
            if (e.available && e.score == analysis.best) {
                analysis.candidates.cells[analysis.candidates.length++] =
                    Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
            }
        }
    }
}

Cell chooseStrategyMove(const Board& board, const LineTable& lines, std::uint8_t moveCount,
                        RandomSource& random) {
    StrategyAnalysis analysis;
    reference::analyseStrategy(board, lines, moveCount, analysis);
    random.seedFromClock();
    // Draws from the source after seedFromClock is called on it, picking uniformly among the best
    // cells.
    return analysis.candidates.cells[random.below(analysis.candidates.length)];
}

// Checks rows, then columns, then down-right diagonals, then down-left ones, and returns the first
// five found with its start four cells back.
bool findWinLine(const Board& board, std::uint8_t colour, WinLine& line) {
    for (int y = 0; y < 9; ++y) {
        RunCounter run{colour};
        for (int x = 0; x < 9; ++x) {
            if (run.add(board.at(x, y))) return line = makeLine(x - 4, y, x, y), true;
        }
    }
    for (int x = 0; x < 9; ++x) {
        RunCounter run{colour};
        for (int y = 0; y < 9; ++y) {
            if (run.add(board.at(x, y))) return line = makeLine(x, y - 4, x, y), true;
        }
    }
    // Cells off the board are skipped without restarting the run.
    for (int d = -4; d <= 4; ++d) {
        RunCounter run{colour};
        for (int y = 0; y < 9; ++y) {
            int x = d + y;
            if (x < 0 || x > 8) continue;
            if (run.add(board.at(x, y))) return line = makeLine(x - 4, y - 4, x, y), true;
        }
    }
    // x + y = s; sums 4 to 12 cover every anti-diagonal with at least five cells.
    for (int s = 4; s <= 12; ++s) {
        RunCounter run{colour};
        for (int y = 0; y < 9; ++y) {
            int x = s - y;
            if (x < 0 || x > 8) continue;
            if (run.add(board.at(x, y))) return line = makeLine(x + 4, y - 4, x, y), true;
        }
    }
    return false;
}

// The greedy bot prefers blue's winning cells, then cells that stop red's five, then empty cells
// of the red-free lines richest in blue. Any other opponent, or greedy with nothing found, takes
// any empty cell. The choice is drawn uniformly from the list.
Cell botMove(lab::Opponent opponent, const Board& board, const LineTable& lines,
             RandomSource& random) {
    std::array<Cell, cellCount> cells{};
    int count = 0;
    if (opponent == lab::Opponent::greedy) {
        count = collectWinningCells(board, lines, cellBlue, cells);
        if (count == 0) count = collectWinningCells(board, lines, cellRed, cells);
        if (count == 0) {
            // Cells on the red-free lines that hold the most blue stones.
            int best = -1;
            std::array<bool, cellCount> chosen{};
            for (int n = 1; n <= lines.lineCount; ++n) {
                int blue = 0, red = 0, empty = 0;
                for (const Cell& c : lines.line(n)) {
                    const std::uint8_t v = board.at(c);
                    blue += v == cellBlue;
                    red += v == cellRed;
                    empty += v == cellEmpty;
                }
                // Lines holding red, full lines and lines with fewer blue stones than the best are
                // skipped; a higher count clears the earlier choices, and an equal count adds to
                // them.
                if (red > 0 || empty == 0 || blue < best) continue;
                if (blue > best) {
                    best = blue;
                    chosen.fill(false);
                }
                for (const Cell& c : lines.line(n))
                    if (board.at(c) == cellEmpty) chosen[cellIndex(c.x, c.y)] = true;
            }
            for (std::uint8_t y = 0; y < 9; ++y)
                for (std::uint8_t x = 0; x < 9; ++x)
                    if (chosen[cellIndex(x, y)]) cells[count++] = Cell{x, y};
        }
    }
    if (count == 0) {
        for (std::uint8_t y = 0; y < 9; ++y)
            for (std::uint8_t x = 0; x < 9; ++x)
                if (board.at(x, y) == cellEmpty) cells[count++] = Cell{x, y};
    }
    return cells[random.below(static_cast<std::uint32_t>(count))];
}

}  // namespace quintor::reference
