/*
 * Decodes stored patterns into views and finds where they fit on the board. loadPatternView turns
 * a pattern's header and cells by one symmetry and moves its box to (0, 0) in view_, and
 * findPlacement slides that view over the board. The lookups first bring compiled_ in step with
 * the knowledge. search then runs the bit-parallel searchPatterns and reloads views from its
 * outcome, so view_, saved_, matchedPattern_ and found_ end as a step-by-step search would leave
 * them.
 */
#include "learn/match.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <utility>

namespace quintor {

namespace {

// Combined match value of one cell: index board code + 4 * pattern code. Board code 3 only
// occurs while pruning lays a pattern out on the board.
constexpr std::array<std::uint8_t, 16> matchTableBoth = {
    0, 3, 3, 3,  // pattern 0 (empty) on board 0, 1, 2, 3
    3, 3, 3, 3,  // pattern 1 (red)
    3, 1, 2, 3,  // pattern 2 (stone): red stone 1, blue stone 2
    0, 0, 0, 0,  // pattern 3 (any)
};

}  // namespace

// Copies in row-major order, so each write lands on a cell whose content an earlier step already
// read; the move therefore works in place even where old and new box overlap. A box (2, 1)-(4, 3)
// with key cell (3, 2) becomes (0, 0)-(2, 2) with key cell (1, 1).
void normaliseBox(CodeGrid& grid, BoxHeader& h) {
    if (h.minX == 0 && h.minY == 0) return;
    for (int dy = 0; dy <= h.maxY - h.minY; ++dy) {
        for (int dx = 0; dx <= h.maxX - h.minX; ++dx) {
            grid.at(dx, dy) = grid.at(h.minX + dx, h.minY + dy);
            grid.at(h.minX + dx, h.minY + dy) = codeAny;
        }
    }
    h.maxX = static_cast<std::uint8_t>(h.maxX - h.minX);
    h.moveX = static_cast<std::uint8_t>(h.moveX - h.minX);
    h.maxY = static_cast<std::uint8_t>(h.maxY - h.minY);
    h.moveY = static_cast<std::uint8_t>(h.moveY - h.minY);
    h.minX = 0;
    h.minY = 0;
}

void PatternMatcher::loadPatternView(const KnowledgeTable& table, int n, int s) {
    assert(n >= 1 && n <= knowledgeCapacity);
    loadPatternView(table.pattern(n), s);
}

void PatternMatcher::loadPatternView(const ErrorPattern& p, int s) {
    const PatternHeader ph = decodeHeader(p);
    BoxHeader& h = view_.header;
    // Extents and key cell are kept on the grid whatever the stored header says.
    auto onGrid = [](std::uint8_t v) { return std::min<std::uint8_t>(v, boardLast); };
    // The box starts at (0, 0)-(extentX, extentY) in stored orientation; the clamping also keeps
    // boardLast - v in applySymmetry from wrapping round the uint8_t.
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
    // Only the two corners and the key cell are mapped. With L for boardLast, a half turn (s = 2)
    // of extents (2, 1) maps (0, 0) to (L, L) and (2, 1) to (L - 2, L - 1).
    const Cell lo = applySymmetry(s, {h.minX, h.minY});
    const Cell hi = applySymmetry(s, {h.maxX, h.maxY});
    const Cell key = applySymmetry(s, {h.moveX, h.moveY});
    h.minX = lo.x;
    h.minY = lo.y;
    h.maxX = hi.x;
    h.maxY = hi.y;
    h.moveX = key.x;
    h.moveY = key.y;
    // Turns and mirrors can swap which corner is low: quarter turn s = 1 sends (0, 0) to (0, L)
    // and (3, 2) to (2, L - 3), so the y bounds are swapped back.
    if (h.minX > h.maxX) std::swap(h.minX, h.maxX);
    if (h.minY > h.maxY) std::swap(h.minY, h.maxY);
    const CodeGrid stored = decodeCells(p);
    // Every board cell is mapped, not only the box, and each symmetry maps the square grid one to
    // one, so every cell of view_.grid is rewritten.
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            const Cell to = applySymmetry(s, {std::uint8_t(x), std::uint8_t(y)});
            view_.grid.at(to.x, to.y) = stored.at(x, y);
        }
    }
    normaliseBox(view_.grid, h);
}

// Each cell's entry from matchTableBoth is ORed into one value. 0 means only empty or code-3
// cells, 1 means red stones under pattern stones and 2 blue ones. 3 is a mismatch, which includes
// stones of both colours since 1 | 2 = 3. Origins stop where the box still ends on the board, and
// a mismatch ends the scan of that origin at once. A fit with value 0 is reported as an attack.
Placement PatternMatcher::findPlacement(const Board& board) const {
    const std::array<std::uint8_t, 16>& table = matchTableBoth;
    const BoxHeader& h = view_.header;
    for (int oy = 0; oy <= boardLast - h.maxY; ++oy) {
        for (int ox = 0; ox <= boardLast - h.maxX; ++ox) {
            std::uint8_t value = 0;
            for (int py = 0; py <= h.maxY && value < 3; ++py) {
                for (int px = 0; px <= h.maxX; ++px) {
                    value |= table[(board.at(ox + px, oy + py) & 3) + 4 * view_.grid.at(px, py)];
                    if (value >= 3) break;
                }
            }
            if (value < 3) {
                return Placement{std::uint8_t(ox), std::uint8_t(oy),
                                 static_cast<LookupResult>(value == 0 ? 1 : value)};
            }
        }
    }
    return Placement{};
}

PatternLookup PatternMatcher::lookUp(const KnowledgeTable& table, const Board& board,
                                     const BoardCensus& census) {
    // beginLookup comes first because searchPatterns works on compiled_.
    compiled_.beginLookup(table);
    return search(table, board, census);
}

PatternLookup PatternMatcher::lookUp(const Knowledge& knowledge, const Board& board,
                                     const BoardCensus& census) {
    compiled_.beginLookup(knowledge);
    return search(knowledge.table(), board, census);
}

PatternLookup PatternMatcher::search(const KnowledgeTable& table, const Board& board,
                                     const BoardCensus& census) {
    const LookupOutcome o = searchPatterns(compiled_, table, board, census);
    PatternLookup answer;
    const LookupResult found = o.found;
    answer.result = found;
    // Outcome origins are flat cell indices, so an origin of 2 * boardSize + 5 becomes (5, 2).
    auto placement = [](int origin, LookupResult result) {
        return Placement{std::uint8_t(origin % boardSize), std::uint8_t(origin / boardSize),
                         result};
    };
    Placement last{};
    Placement defence{};
    // Reset so that a lookup finding nothing answers pattern 0.
    matchedPattern_ = 0;
    // The views a step-by-step search over every pattern would leave: the defending pattern
    // saved, then the attacking one, or the last pattern examined in its last symmetry. The
    // view decides the box of the reported MatchResult, which the debug view draws, even when
    // no pattern fits.
    if (o.defencePattern) {
        // The defence is loaded and copied to saved_ first, because an attack found in the same
        // search reloads view_ and takes over matchedPattern_, while saved_ keeps the defence.
        loadPatternView(table, o.defencePattern, o.defenceSymmetry);
        saved_ = view_;
        defence = placement(o.defenceOrigin, LookupResult::defence);
        matchedPattern_ = o.defencePattern;
    }
    if (found == LookupResult::attack) {
        loadPatternView(table, o.attackPattern, o.attackSymmetry);
        last = placement(o.attackOrigin, LookupResult::attack);
        matchedPattern_ = o.attackPattern;
    } else if (found == LookupResult::none && o.lastExamined) {
        // Symmetry 7 is the last one tried.
        loadPatternView(table, o.lastExamined, 7);
    }
    // After none, `last` stays at origin (0, 0), so the reported box is the extent of whatever
    // view_ holds.
    const PatternView& v = (found == LookupResult::defence) ? saved_ : view_;
    const Placement& at = (found == LookupResult::defence) ? defence : last;
    MatchResult& result = answer.match;
    result.originX = at.originX;
    result.originY = at.originY;
    result.boxEndX = static_cast<std::uint8_t>(at.originX + v.header.maxX);
    result.boxEndY = static_cast<std::uint8_t>(at.originY + v.header.maxY);
    result.moveX = static_cast<std::uint8_t>(at.originX + v.header.moveX);
    result.moveY = static_cast<std::uint8_t>(at.originY + v.header.moveY);
    if (found == LookupResult::defence) {
        view_ = saved_;
        answer.defence = saved_;
    }
    // found_ must be set before attackLevel reads it.
    found_ = found;
    answer.pattern = matchedPattern_;
    answer.attackLevel = attackLevel(table);
    return answer;
}

LookupResult PatternMatcher::findPatternMove(const KnowledgeTable& table, const Board& board,
                                             const BoardCensus& census, MatchResult& result) {
    const PatternLookup answer = lookUp(table, board, census);
    result = answer.match;
    return answer.result;
}

LookupResult PatternMatcher::findPatternMove(const Knowledge& knowledge, const Board& board,
                                             const BoardCensus& census, MatchResult& result) {
    const PatternLookup answer = lookUp(knowledge, board, census);
    result = answer.match;
    return answer.result;
}

}  // namespace quintor
