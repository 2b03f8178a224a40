#include "learn/learning.h"

#include <algorithm>

#include "learn/fast_match.h"

namespace quintor {

namespace {

int sign(int v) {
    return (v > 0) - (v < 0);
}

// Sets a cell of the record to "must be empty". The box grows over it, so that every non-3
// cell and the key cell lie inside the box even when the walk-back reaches outside the five
// and the merged patterns.
void clearCellInBox(LossRecord& record, const MoveEntry& move) {
    record.grid.at(move.x, move.y) = codeEmpty;
    extendLossBox(record, move.x, move.y, move.x, move.y);
}

// Pruning's comparison surface: every cell of the pattern on the Board, code 3 included.
void layOutOnBoard(LearnContext& ctx, const ErrorPattern& pattern) {
    const PatternHeader h = decodeHeader(pattern);
    ctx.board.assign(decodeCells(pattern).codes);
    ctx.census = BoardCensus{h.emptyCount, h.redCount, h.blueCount};
}

// The pattern turned by each of the eight symmetries, stored as learning stores a pattern (its
// box at (0, 0), no removal mark): the words an identical copy of it has.
std::array<ErrorPattern, 8> turnedForms(const ErrorPattern& pattern) {
    std::array<ErrorPattern, 8> forms{};
    PatternMatcher turner;
    for (int s = 0; s <= 7; ++s) {
        turner.loadPatternView(pattern, s);
        const BoxHeader& h = turner.view().header;
        forms[s] = encodePattern(turner.view().grid,
                                 PatternHeader{h.maxX, h.maxY, h.moveX, h.moveY, h.level,
                                               h.emptyCount, h.redCount, h.blueCount, 0});
    }
    return forms;
}

bool isOneOf(const ErrorPattern& pattern, const std::array<ErrorPattern, 8>& forms) {
    ErrorPattern unmarked = pattern;
    setPatternPruneMark(unmarked, 0);
    return std::find(forms.begin(), forms.end(), unmarked) != forms.end();
}

}  // namespace

Message mutationMessage(const Mutation& mutation) {
    const TextId id =
        mutation.kind == MutationKind::added ? TextId::patternAdded : TextId::patternRemoved;
    return Message{id, mutation.number, patternLevel(mutation.pattern)};
}

void markWinningLine(LossRecord& record, const WinLine& line) {
    const int sx = sign(line.endX - line.startX);
    const int sy = sign(line.endY - line.startY);
    for (int k = 0; k < 5; ++k)
        record.grid.at(line.startX + k * sx, line.startY + k * sy) = codeStone;
    extendLossBox(record, std::min(line.startX, line.endX), std::min(line.startY, line.endY),
                  std::max(line.startX, line.endX), std::max(line.startY, line.endY));
}

int addLossPattern(LearnContext& ctx) {
    if (ctx.table.patternCount >= knowledgeCapacity) return 0;
    LossRecord& loss = ctx.loss;
    int i = ctx.moves.moveCount;
    std::uint16_t level = 0;
    // Walk back over the forced sequence: each blue move, and each red answer on a defence
    // before it, stood on a cell that was empty when the sequence began.
    for (;;) {
        ++level;
        clearCellInBox(loss, ctx.moves.move(i));
        if (i > 2 && ctx.moves.move(i - 1).mark == markDefence) {
            clearCellInBox(loss, ctx.moves.move(i - 1));
            i -= 2;
            continue;
        }
        break;
    }
    BoxHeader& h = loss.header;
    h.moveX = ctx.moves.move(i).x;
    h.moveY = ctx.moves.move(i).y;
    h.level = level;
    h.emptyCount = h.redCount = h.blueCount = 0;
    for (std::uint8_t code : loss.grid.codes) {
        if (code == codeEmpty)
            ++h.emptyCount;
        else if (code == codeRed)
            ++h.redCount;
        else if (code == codeStone)
            ++h.blueCount;
    }
    normaliseBox(loss.grid, h);
    const int n = findInsertPosition(ctx.table, level);
    insertPatternSlot(ctx.table, n);
    ctx.table.pattern(n) =
        encodePattern(loss.grid, PatternHeader{h.maxX, h.maxY, h.moveX, h.moveY, h.level,
                                               h.emptyCount, h.redCount, h.blueCount, 0});
    return n;
}

void prunePatterns(LearnContext& ctx, int n, LearnOutcome& outcome) {
    KnowledgeTable& table = ctx.table;
    const PatternHeader added = decodeHeader(table.pattern(n));
    const Board savedBoard = ctx.board;
    const BoardCensus savedCensus = ctx.census;

    CompiledPattern compiled;
    compilePattern(table.pattern(n), compiled);
    // An older copy of the new pattern goes whatever the lookup makes of it: a pattern without
    // a stone fits only as an attack, so the search below never finds it contained.
    std::array<ErrorPattern, 8> forms{};
    if (compiled.boxOnGrid) forms = turnedForms(table.pattern(n));
    for (int m = 1; m <= table.patternCount; ++m) {
        ErrorPattern& candidate = table.pattern(m);
        const PatternHeader h = decodeHeader(candidate);
        if (m == n || h.pruneMark == pruneMarked) continue;
        if (compiled.boxOnGrid && h.level == added.level && isOneOf(candidate, forms)) {
            setPatternPruneMark(candidate, pruneMarked);
            continue;
        }
        if (h.level <= 1 || h.emptyCount < added.emptyCount || h.blueCount < added.blueCount)
            continue;
        // Pattern m laid out as a board, searched for the new pattern in eight symmetries. A
        // new pattern whose box does not fit the grid has no bit planes: it is compared cell
        // by cell. Learning never builds one, but a table loaded from a file may hold one.
        if (!compiled.boxOnGrid) {
            layOutOnBoard(ctx, candidate);
            for (int s = 0; s <= 7; ++s) {
                ctx.matcher.loadPatternView(table, n, s);
                if (ctx.matcher.findPlacement(ctx.board).result == LookupResult::defence) {
                    setPatternPruneMark(candidate, pruneMarked);
                    break;
                }
            }
            continue;
        }
        const ShiftedPlanes planes(planesOf(candidate));
        bool contained = false;
        for (int s = 0; s <= 7 && !contained; ++s)
            contained = firstFit(compiled, s, planes).result == LookupResult::defence;
        if (contained) setPatternPruneMark(candidate, pruneMarked);
    }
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
    ctx.board = savedBoard;
    ctx.census = savedCensus;
}

LearnOutcome learnFromLoss(LearnContext& ctx, const WinLine& line, bool learningAllowed) {
    LearnOutcome outcome;
    markWinningLine(ctx.loss, line);
    outcome.level = ctx.table.patternCount;
    if (!learningAllowed) return outcome;
    const int n = addLossPattern(ctx);
    if (n == 0) {
        outcome.tableFull = true;
        return outcome;
    }
    outcome.add(MutationKind::added, n, ctx.table.pattern(n));
    prunePatterns(ctx, n, outcome);
    outcome.level = ctx.table.patternCount;
    return outcome;
}

}  // namespace quintor
