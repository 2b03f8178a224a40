#include "learn/fast_match.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <unordered_map>

#include "learn/match.h"

namespace quintor {

namespace {

// Four 2-bit codes (a byte of a pattern row) as three 4-bit masks: the cells of code 0 in
// bits 0-3, of code 1 in bits 4-7, of code 2 in bits 8-11.
constexpr std::array<std::uint16_t, 256> codeMasks = [] {
    std::array<std::uint16_t, 256> masks{};
    for (int byte = 0; byte < 256; ++byte) {
        for (int cell = 0; cell < 4; ++cell) {
            const int code = (byte >> (2 * cell)) & 3;
            if (code < 3) masks[byte] |= std::uint16_t(1u << (4 * code + cell));
        }
    }
    return masks;
}();

std::uint8_t storedCode(const ErrorPattern& p, int x, int y) {
    return (p[y] >> (2 * x)) & 3u;
}

}  // namespace

BoardPlanes planesOf(const ErrorPattern& pattern) {
    // Rows 0..6 fill bits 0..62, rows 7 and 8 the bits from 63 on.
    std::uint64_t low[3] = {}, high[3] = {};
    for (int y = 0; y < boardSize; ++y) {
        const std::uint32_t w = pattern[y];
        const std::uint32_t a = codeMasks[w & 0xFF], b = codeMasks[(w >> 8) & 0xFF];
        const std::uint32_t last = (w >> 16) & 3;
        for (int code = 0; code < 3; ++code) {
            const std::uint64_t row = ((a >> (4 * code)) & 15) | (((b >> (4 * code)) & 15) << 4) |
                                      (std::uint64_t(last == std::uint32_t(code)) << 8);
            if (y < 7)
                low[code] |= row << (9 * y);
            else
                high[code] |= row << (9 * (y - 7));
        }
    }
    auto plane = [&](int code) { return Plane(low[code]) | (Plane(high[code]) << 63); };
    return BoardPlanes{plane(codeEmpty), plane(codeRed), plane(codeStone)};
}

void compilePattern(const ErrorPattern& p, CompiledPattern& c) {
    const PatternHeader h = decodeHeader(p);
    c.boxOnGrid = h.extentX <= boardLast && h.extentY <= boardLast;
    // A pattern from a file may carry any header. One whose box leaves the grid, or whose key
    // cell lies outside its box or is not a must-be-empty cell, never applies to a lookup.
    c.usable = c.boxOnGrid && h.moveX <= h.extentX && h.moveY <= h.extentY &&
               storedCode(p, h.moveX, h.moveY) == codeEmpty;
    c.neverFits = false;
    c.stoneCount = 0;
    c.emptyCount = 0;
    c.reads.clear();
    c.distinctCount = 0;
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
    c.reads.reserve(8 * (c.stoneCount + c.emptyCount));
    for (int s = 0; s < 8; ++s) {
        // The box exactly as loadPatternView turns and normalises it.
        const Cell lo = applySymmetry(s, {0, 0});
        const Cell hi = applySymmetry(s, {h.extentX, h.extentY});
        const std::uint8_t minX = std::min(lo.x, hi.x), maxX = std::max(lo.x, hi.x);
        const std::uint8_t minY = std::min(lo.y, hi.y), maxY = std::max(lo.y, hi.y);
        CompiledPattern::Symmetry& sym = c.symmetries[s];
        sym.maxX = std::uint8_t(maxX - minX);
        sym.maxY = std::uint8_t(maxY - minY);
        sym.narrow = (originRectangle(sym.maxX, sym.maxY) >> 64) == 0;
        auto shift = [&](Cell cell) {
            const Cell to = applySymmetry(s, cell);
            c.reads.push_back(ShiftedPlanes::readOffset(planeShift(to.x - minX, to.y - minY)));
        };
        // Each list sorted, so that a symmetry with the same cells as an earlier one is seen.
        const std::size_t cells = c.stoneCount + c.emptyCount;
        std::for_each(stones.begin(), stones.begin() + c.stoneCount, shift);
        std::sort(c.reads.begin() + s * cells, c.reads.begin() + s * cells + c.stoneCount);
        std::for_each(empties.begin(), empties.begin() + c.emptyCount, shift);
        std::sort(c.reads.begin() + s * cells + c.stoneCount, c.reads.end());
        sym.repeats = false;
        for (int earlier = 0; earlier < s && !sym.repeats; ++earlier) {
            const CompiledPattern::Symmetry& e = c.symmetries[earlier];
            sym.repeats =
                e.maxX == sym.maxX && e.maxY == sym.maxY &&
                std::equal(c.reads.begin() + earlier * cells,
                           c.reads.begin() + (earlier + 1) * cells, c.reads.begin() + s * cells);
        }
        if (!sym.repeats) c.distinct[c.distinctCount++] = std::uint8_t(s);
    }
}

namespace {

// The chains over Word, a whole plane or, when every origin lies in the low 64 bits, that half.
// Every origin where pattern symmetry s fits with all its stone cells on red stones (attack)
// and, when defences count, on blue stones. Without stone cells every fitting origin is an
// attack. With stone cells the two sets never share an origin.
struct FittingOrigins {
    Plane attack = 0;
    Plane defence = 0;
};

template <class Word, class Shifted>
[[gnu::always_inline]] inline FittingOrigins fitIn(const CompiledPattern& c, int s,
                                                   const Shifted& board, bool defences) {
    const std::uint8_t* read = c.reads.data() + s * (c.stoneCount + c.emptyCount);
    const CompiledPattern::Symmetry& sym = c.symmetries[s];
    const Word origins = Word(originRectangle(sym.maxX, sym.maxY));
    if (c.stoneCount == 0) {
        // No stone compared: the placement's value stays 0, which counts as an attack.
        Word fit = origins;
        for (int i = 0; i < c.emptyCount && fit; ++i) fit &= board.template empty<Word>(read[i]);
        return {Plane(fit), 0};
    }
    // Stones are the scarcer cells on a real board: after three of them almost every chain is
    // empty, so those three run without a test in between.
    Word attack = origins;
    Word defence = defences ? origins : 0;
    int head = 3;
    if (c.stoneCount >= 3) {
        attack &= board.template red<Word>(read[0]) & board.template red<Word>(read[1]) &
                  board.template red<Word>(read[2]);
        defence &= board.template blue<Word>(read[0]) & board.template blue<Word>(read[1]) &
                   board.template blue<Word>(read[2]);
    } else {
        for (head = 0; head < c.stoneCount; ++head) {
            attack &= board.template red<Word>(read[head]);
            defence &= board.template blue<Word>(read[head]);
        }
    }
    if (!(attack | defence)) return {};
    for (int i = head; i < c.stoneCount; ++i) {
        attack &= board.template red<Word>(read[i]);
        defence &= board.template blue<Word>(read[i]);
        if (!(attack | defence)) return {};
    }
    read += c.stoneCount;
    Word either = attack | defence;
    for (int i = 0; i < c.emptyCount; ++i) {
        either &= board.template empty<Word>(read[i]);
        if (!either) return {};
    }
    return {Plane(attack & either), Plane(defence & either)};
}

template <class Shifted>
[[gnu::always_inline]] inline FittingOrigins fit(const CompiledPattern& c, int s,
                                                 const Shifted& board, bool defences) {
    return c.symmetries[s].narrow ? fitIn<std::uint64_t>(c, s, board, defences)
                                  : fitIn<Plane>(c, s, board, defences);
}

}  // namespace

FirstFit firstFit(const CompiledPattern& c, int s, const ShiftedPlanes& board) {
    if (c.neverFits || c.symmetries[s].repeats) return {};
    const FittingOrigins f = fit(c, s, board, true);
    const Plane any = f.attack | f.defence;
    if (!any) return {};
    const int origin = lowestBit(any);
    const bool attack = (f.attack >> origin) & 1;
    return {attack ? LookupResult::attack : LookupResult::defence, origin};
}

namespace {

template <class Shifted>
LookupOutcome search(CompiledTable& compiled, const KnowledgeTable& table, const Shifted& planes,
                     const BoardCensus& census) {
    LookupOutcome out;
    unsigned defenceLevel = 0;
    for (int n = 1; n <= table.patternCount; ++n) {
        const ErrorPattern& p = table.pattern(n);
        const unsigned level = patternLevel(p);
        // After a defence only patterns of its level are searched, for attacks only.
        const bool defenceFound = out.found == LookupResult::defence;
        if (defenceFound && level != defenceLevel) break;
        // Only saves work: a pattern with more cells of a kind than the board can never fit.
        const unsigned empties = p[5] >> 24, reds = p[6] >> 24, blues = p[7] >> 24;
        if (!(census.emptyCount >= empties &&
              (census.redCount >= reds || census.blueCount >= blues))) {
            continue;
        }
        const CompiledPattern& c = compiled.pattern(n);
        if (!c.usable) continue;
        out.lastExamined = n;
        if (c.neverFits) continue;
        for (int k = 0; k < c.distinctCount; ++k) {
            const int s = c.distinct[k];
            if (!compiled.firstVisit(c.symmetries[s].shape)) continue;
            const FittingOrigins fit =
                quintor::fit(c, s, planes, out.found != LookupResult::defence);
            if (out.found != LookupResult::defence && (fit.attack | fit.defence)) {
                const int origin = lowestBit(fit.attack | fit.defence);
                if (!((fit.attack >> origin) & 1)) {
                    // A defence: the same symmetry is searched again for an attack only.
                    out.found = LookupResult::defence;
                    out.defencePattern = n;
                    out.defenceSymmetry = s;
                    out.defenceOrigin = origin;
                    defenceLevel = level;
                }
            }
            if (fit.attack) {
                out.found = LookupResult::attack;
                out.attackPattern = n;
                out.attackSymmetry = s;
                out.attackOrigin = lowestBit(fit.attack);
                return out;
            }
        }
    }
    return out;
}

}  // namespace

void CompiledTable::prepare(const ErrorPattern& words, CompiledPattern& c) {
    compilePattern(words, c);
    if (!c.boxOnGrid) return;
    const std::size_t cells = c.stoneCount + c.emptyCount;
    for (int s = 0; s < 8; ++s) {
        CompiledPattern::Symmetry& sym = c.symmetries[s];
        std::string key{char(sym.maxX), char(sym.maxY), char(c.stoneCount), char(c.neverFits)};
        key.append(c.reads.begin() + s * cells, c.reads.begin() + (s + 1) * cells);
        sym.shape = shapes_.emplace(std::move(key), std::uint32_t(shapes_.size())).first->second;
    }
    visited_.resize(shapes_.size(), 0);  // rounds count from 1
}

void CompiledTable::beginLookup(const KnowledgeTable& table) {
    const std::size_t count = table.patternCount;
    if (count != words_.size() || (count > 0 && std::memcmp(words_.data(), table.patterns.data(),
                                                            count * sizeof(ErrorPattern)) != 0)) {
        resync(table);
    }
    if (++round_ == 0) {
        // After 2^32 lookups the rounds start again from a clean slate.
        std::fill(visited_.begin(), visited_.end(), 0);
        round_ = 1;
    }
}

void CompiledTable::resync(const KnowledgeTable& table) {
    // Shapes of patterns no longer in the table pile up in the numbering: when there are many,
    // the numbering starts afresh and every pattern is prepared again.
    const bool renumber = shapes_.size() > std::size_t(64) * knowledgeCapacity;
    if (renumber) {
        shapes_.clear();
        visited_.clear();
        words_.clear();
    }
    // Where each old pattern stood, by its words: an insertion or removal shifts the rest.
    std::unordered_multimap<std::string, std::size_t> before;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const char* bytes = reinterpret_cast<const char*>(words_[i].data());
        before.emplace(std::string(bytes, sizeof(ErrorPattern)), i);
    }
    std::vector<CompiledPattern> old = std::move(slots_);
    slots_.assign(table.patternCount, CompiledPattern{});
    words_.assign(table.patterns.begin(), table.patterns.begin() + table.patternCount);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        const char* bytes = reinterpret_cast<const char*>(words_[i].data());
        const auto found = before.find(std::string(bytes, sizeof(ErrorPattern)));
        if (found != before.end()) {
            slots_[i] = std::move(old[found->second]);
            before.erase(found);
        } else {
            prepare(words_[i], slots_[i]);
        }
    }
}

LookupOutcome searchPatterns(CompiledTable& compiled, const KnowledgeTable& table,
                             const Board& board, const BoardCensus& census) {
    compiled.beginLookup(table);
    return search(compiled, table, ShiftedPlanes(board.planes()), census);
}

}  // namespace quintor
