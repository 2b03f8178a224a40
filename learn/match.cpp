#include "learn/match.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace quintor {

namespace {

// Combined match value of one cell: index board code + 4 * pattern code. Board code 3 only
// occurs while pruning lays a pattern out on the board. The blue-on-blue entry depends on the
// mode and is patched in by the lookup.
constexpr std::array<std::uint8_t, 16> matchTableBoth = {
    0, 3, 3, 3,  // pattern 0 (empty) on board 0, 1, 2, 3
    3, 3, 3, 3,  // pattern 1 (red)
    3, 1, 2, 3,  // pattern 2 (stone): red stone 1, blue stone 2
    0, 0, 0, 0,  // pattern 3 (any)
};
constexpr int blueOnBlue = 2 + 4 * 2;

// A pattern from a file may carry any header. Matching one whose box leaves the grid, or whose
// key cell lies outside its box or is not a must-be-empty cell, would read outside the grids or
// put the computer's stone off the board or on a stone; such a pattern never applies.
bool usablePattern(const ErrorPattern& p, const PatternHeader& h) {
    return h.extentX <= boardLast && h.extentY <= boardLast && h.moveX <= h.extentX &&
           h.moveY <= h.extentY && decodeCells(p).at(h.moveX, h.moveY) == codeEmpty;
}

}  // namespace

Cell applySymmetry(int s, Cell c) {
    const std::uint8_t x = c.x, y = c.y;
    const std::uint8_t rx = boardLast - x, ry = boardLast - y;
    switch (s) {
        case 0:
            return {x, y};
        case 1:
            return {y, rx};
        case 2:
            return {rx, ry};
        case 3:
            return {ry, x};
        case 4:
            return {rx, y};
        case 5:
            return {ry, rx};
        case 6:
            return {x, ry};
        default:
            return {y, x};
    }
}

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
    const ErrorPattern& p = table.pattern(n);
    const PatternHeader ph = decodeHeader(p);
    BoxHeader& h = view_.header;
    // Extents and key cell are kept on the grid whatever the stored header says.
    auto onGrid = [](std::uint8_t v) { return std::min<std::uint8_t>(v, boardLast); };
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
    const Cell lo = applySymmetry(s, {h.minX, h.minY});
    const Cell hi = applySymmetry(s, {h.maxX, h.maxY});
    const Cell key = applySymmetry(s, {h.moveX, h.moveY});
    h.minX = lo.x;
    h.minY = lo.y;
    h.maxX = hi.x;
    h.maxY = hi.y;
    h.moveX = key.x;
    h.moveY = key.y;
    if (h.minX > h.maxX) std::swap(h.minX, h.maxX);
    if (h.minY > h.maxY) std::swap(h.minY, h.maxY);
    const CodeGrid stored = decodeCells(p);
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            const Cell to = applySymmetry(s, {std::uint8_t(x), std::uint8_t(y)});
            view_.grid.at(to.x, to.y) = stored.at(x, y);
        }
    }
    normaliseBox(view_.grid, h);
}

Placement PatternMatcher::findPlacement(const Board& board) const {
    std::array<std::uint8_t, 16> table = matchTableBoth;
    if (mode_ == MatchMode::attackOnly) table[blueOnBlue] = 3;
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

LookupResult PatternMatcher::findPatternMove(const KnowledgeTable& table, const Board& board,
                                             const BoardCensus& census, MatchResult& result,
                                             ViewPort* view) {
    setMatchMode(MatchMode::both);
    if (view) view->setText(Field::xlabel, "");
    LookupResult found = LookupResult::none;
    unsigned defenceLevel = 0;
    bool going = true;
    Placement last{};
    Placement defence{};
    matchedPattern_ = 0;
    for (int n = 1; n <= table.patternCount && going; ++n) {
        const ErrorPattern& p = table.pattern(n);
        const unsigned level = patternLevel(p);
        going = !(found == LookupResult::defence && level != defenceLevel);
        const PatternHeader ph = decodeHeader(p);
        // Only saves work: a pattern with more cells of a kind than the board can never fit.
        if (!(census.emptyCount >= ph.emptyCount &&
              (census.redCount >= ph.redCount || census.blueCount >= ph.blueCount))) {
            continue;
        }
        if (!usablePattern(p, ph)) continue;
        int s = 0;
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
                if (view) {
                    char text[8];
                    auto end = std::to_chars(text, text + sizeof text, level).ptr;
                    view->setText(Field::xlabel, std::string_view(text, end - text));
                }
            } else {
                // A defence: remember it and search the same pattern and symmetry again for an
                // attack only.
                setMatchMode(MatchMode::attackOnly);
                found = LookupResult::defence;
                defenceLevel = level;
                defence = pl;
                saved_ = view_;
                matchedPattern_ = n;
            }
        }
    }
    const PatternView& v = (found == LookupResult::defence) ? saved_ : view_;
    const Placement& at = (found == LookupResult::defence) ? defence : last;
    result.originX = at.originX;
    result.originY = at.originY;
    result.boxEndX = static_cast<std::uint8_t>(at.originX + v.header.maxX);
    result.boxEndY = static_cast<std::uint8_t>(at.originY + v.header.maxY);
    result.moveX = static_cast<std::uint8_t>(at.originX + v.header.moveX);
    result.moveY = static_cast<std::uint8_t>(at.originY + v.header.moveY);
    if (found == LookupResult::defence) view_ = saved_;
    return found;
}

}  // namespace quintor
