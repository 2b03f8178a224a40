#include "learn/fast_match.h"

#include <algorithm>

#include "learn/match.h"

namespace quintor {

namespace {

std::uint8_t storedCode(const ErrorPattern& p, int x, int y) {
    return (p[y] >> (2 * x)) & 3u;
}

}  // namespace

void compilePattern(const ErrorPattern& p, CompiledPattern& c) {
    const PatternHeader h = decodeHeader(p);
    c.words = p;
    c.prepared = true;
    c.boxOnGrid = h.extentX <= 8 && h.extentY <= 8;
    // A pattern from a file may carry any header. One whose box leaves the grid, or whose key
    // cell lies outside its box or is not a must-be-empty cell, never applies to a lookup.
    c.usable = c.boxOnGrid && h.moveX <= h.extentX && h.moveY <= h.extentY &&
               storedCode(p, h.moveX, h.moveY) == codeEmpty;
    c.neverFits = false;
    c.stoneCount = 0;
    c.emptyCount = 0;
    c.shifts.clear();
    if (!c.boxOnGrid) return;

    std::array<Cell, cellCount> stones{}, empties{};
    for (int y = 0; y <= h.extentY; ++y) {
        for (int x = 0; x <= h.extentX; ++x) {
            const Cell cell{std::uint8_t(x), std::uint8_t(y)};
            switch (storedCode(p, x, y)) {
                case codeEmpty:
                    empties[c.emptyCount++] = cell;
                    break;
                case codeRed:
                    c.neverFits = true;
                    break;
                case codeStone:
                    stones[c.stoneCount++] = cell;
                    break;
                default:
                    break;
            }
        }
    }
    c.shifts.reserve(8 * (c.stoneCount + c.emptyCount));
    const std::uint8_t keyX = std::min<std::uint8_t>(h.moveX, 8);
    const std::uint8_t keyY = std::min<std::uint8_t>(h.moveY, 8);
    for (int s = 0; s < 8; ++s) {
        // The box and key cell exactly as loadPatternView turns and normalises them.
        const Cell lo = applySymmetry(s, {0, 0});
        const Cell hi = applySymmetry(s, {h.extentX, h.extentY});
        const Cell key = applySymmetry(s, {keyX, keyY});
        const std::uint8_t minX = std::min(lo.x, hi.x), maxX = std::max(lo.x, hi.x);
        const std::uint8_t minY = std::min(lo.y, hi.y), maxY = std::max(lo.y, hi.y);
        CompiledPattern::Symmetry& sym = c.symmetries[s];
        sym.maxX = std::uint8_t(maxX - minX);
        sym.maxY = std::uint8_t(maxY - minY);
        sym.moveX = std::uint8_t(key.x - minX);
        sym.moveY = std::uint8_t(key.y - minY);
        sym.origins = originRectangle(sym.maxX, sym.maxY);
        auto shift = [&](Cell cell) {
            const Cell to = applySymmetry(s, cell);
            c.shifts.push_back(std::uint8_t(planeShift(to.x - minX, to.y - minY)));
        };
        std::for_each(stones.begin(), stones.begin() + c.stoneCount, shift);
        std::for_each(empties.begin(), empties.begin() + c.emptyCount, shift);
    }
}

FittingOrigins fittingOrigins(const CompiledPattern& c, int s, const BoardPlanes& board,
                              bool defences) {
    if (c.neverFits) return {};
    const std::uint8_t* shift = c.shifts.data() + s * (c.stoneCount + c.emptyCount);
    const Plane origins = c.symmetries[s].origins;
    if (c.stoneCount == 0) {
        // No stone compared: the placement's value stays 0, which counts as an attack.
        Plane fit = origins;
        for (int i = 0; i < c.emptyCount && fit; ++i) fit &= board.empty >> shift[i];
        return {fit, 0};
    }
    // Stones are the scarcer cells on a real board, so their chain empties first.
    Plane attack = origins;
    Plane defence = defences ? origins : 0;
    for (int i = 0; i < c.stoneCount; ++i) {
        attack &= board.red >> shift[i];
        defence &= board.blue >> shift[i];
        if (!(attack | defence)) return {};
    }
    shift += c.stoneCount;
    Plane either = attack | defence;
    for (int i = 0; i < c.emptyCount; ++i) {
        either &= board.empty >> shift[i];
        if (!either) return {};
    }
    return {attack & either, defence & either};
}

FirstFit firstFit(const CompiledPattern& c, int s, const BoardPlanes& board) {
    const FittingOrigins fit = fittingOrigins(c, s, board, true);
    const Plane any = fit.attack | fit.defence;
    if (!any) return {};
    const int origin = lowestBit(any);
    const bool attack = (fit.attack >> origin) & 1;
    return {attack ? lookupAttack : lookupDefence, origin};
}

const CompiledPattern& CompiledTable::pattern(const KnowledgeTable& table, int n) {
    if (slots_.size() < std::size_t(knowledgeCapacity)) slots_.resize(knowledgeCapacity);
    CompiledPattern& c = slots_[n - 1];
    const ErrorPattern& words = table.pattern(n);
    if (!c.prepared || c.words != words) compilePattern(words, c);
    return c;
}

LookupOutcome searchPatterns(CompiledTable& compiled, const KnowledgeTable& table,
                             const Board& board, const BoardCensus& census) {
    LookupOutcome out;
    const BoardPlanes planes = planesOf(board);
    unsigned defenceLevel = 0;
    for (int n = 1; n <= table.patternCount; ++n) {
        const ErrorPattern& p = table.pattern(n);
        const unsigned level = patternLevel(p);
        // After a defence only patterns of its level are searched, for attacks only.
        const bool defenceFound = out.found == lookupDefence;
        if (defenceFound && level != defenceLevel) break;
        // Only saves work: a pattern with more cells of a kind than the board can never fit.
        const unsigned empties = p[5] >> 24, reds = p[6] >> 24, blues = p[7] >> 24;
        if (!(census.emptyCount >= empties &&
              (census.redCount >= reds || census.blueCount >= blues))) {
            continue;
        }
        const CompiledPattern& c = compiled.pattern(table, n);
        if (!c.usable) continue;
        out.lastExamined = n;
        for (int s = 0; s < 8; ++s) {
            const FittingOrigins fit = fittingOrigins(c, s, planes, out.found != lookupDefence);
            if (out.found != lookupDefence && (fit.attack | fit.defence)) {
                const int origin = lowestBit(fit.attack | fit.defence);
                if (!((fit.attack >> origin) & 1)) {
                    // A defence: the same symmetry is searched again for an attack only.
                    out.found = lookupDefence;
                    out.defencePattern = n;
                    out.defenceSymmetry = s;
                    out.defenceOrigin = origin;
                    defenceLevel = level;
                }
            }
            if (fit.attack) {
                out.found = lookupAttack;
                out.attackPattern = n;
                out.attackSymmetry = s;
                out.attackOrigin = lowestBit(fit.attack);
                return out;
            }
        }
    }
    return out;
}

}  // namespace quintor
