#include "learn/fast_match.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <unordered_map>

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

// Above this many stones the tree of stone layouts is not walked (see searchPatterns).
constexpr int crowdedStones = 32;

// Only saves work: a pattern whose header asks for more cells of a kind than the board has is
// passed over (whether or not it would fit).
bool passesCensus(const ErrorPattern& p, const BoardCensus& census) {
    const unsigned empties = p[5] >> 24, reds = p[6] >> 24, blues = p[7] >> 24;
    return census.emptyCount >= empties && (census.redCount >= reds || census.blueCount >= blues);
}

// Takes the answer of symmetry s of pattern n, tested for attacks and, until a defence has been
// found, for defences; true when it is an attack, which ends the search.
bool takeAnswer(LookupOutcome& out, const FittingOrigins& fit, int n, int s) {
    if (out.found != LookupResult::defence && (fit.attack | fit.defence)) {
        const int origin = lowestBit(fit.attack | fit.defence);
        if (!((fit.attack >> origin) & 1)) {
            // A defence: the same symmetry is searched again for an attack only.
            out.found = LookupResult::defence;
            out.defencePattern = n;
            out.defenceSymmetry = s;
            out.defenceOrigin = origin;
        }
    }
    if (!fit.attack) return false;
    out.found = LookupResult::attack;
    out.attackPattern = n;
    out.attackSymmetry = s;
    out.attackOrigin = lowestBit(fit.attack);
    out.lastExamined = n;
    return true;
}

// Tests every pattern's symmetries in order until the first attack.
LookupOutcome searchEveryPattern(CompiledTable& compiled, const KnowledgeTable& table,
                                 const ShiftedPlanes& planes, const BoardCensus& census) {
    LookupOutcome out;
    for (int n = 1; n <= table.patternCount; ++n) {
        const ErrorPattern& p = table.pattern(n);
        // After a defence only patterns of its level are searched, for attacks only.
        if (out.found == LookupResult::defence &&
            patternLevel(p) != patternLevel(table.pattern(out.defencePattern))) {
            break;
        }
        if (!passesCensus(p, census)) continue;
        const CompiledPattern& c = compiled.pattern(n);
        if (!c.usable) continue;
        out.lastExamined = n;
        if (c.neverFits) continue;
        for (int k = 0; k < c.distinctCount; ++k) {
            const int s = c.distinct[k];
            if (!compiled.firstVisit(c.symmetries[s].shape)) continue;
            const bool defences = out.found != LookupResult::defence;
            if (takeAnswer(out, quintor::fit(c, s, planes, defences), n, s)) return out;
        }
    }
    return out;
}

// Walks the patterns in order as the step-by-step search does, but tests only the occurrences
// the shared chains marked: every other one fits nowhere, so passing it over changes nothing.
LookupOutcome searchCandidates(CompiledTable& compiled, const KnowledgeTable& table,
                               const ShiftedPlanes& planes, const BoardCensus& census) {
    LookupOutcome out;
    compiled.markCandidates(planes);
    // After a defence only patterns of its level are searched, for attacks only; the search
    // ends before the first pattern of another level.
    int end = table.patternCount + 1;
    for (int i = compiled.nextCandidate(0); i >= 0; i = compiled.nextCandidate(i + 1)) {
        const CompiledTable::Occurrence& o = compiled.occurrence(i);
        const int n = o.pattern, s = o.symmetry;
        if (n >= end) break;
        if (!passesCensus(table.pattern(n), census)) continue;
        const CompiledPattern& c = compiled.pattern(n);
        if (!compiled.firstVisit(c.symmetries[s].shape)) continue;
        const bool defences = out.found != LookupResult::defence;
        if (takeAnswer(out, quintor::fit(c, s, planes, defences), n, s)) return out;
        if (out.found == LookupResult::defence) end = compiled.levelRunEnd(out.defencePattern);
    }
    // The last pattern the search examined: usable and passing the census, before the end.
    for (int n = end - 1; n >= 1; --n) {
        if (compiled.pattern(n).usable && passesCensus(table.pattern(n), census)) {
            out.lastExamined = n;
            break;
        }
    }
    return out;
}

// The plane shift of a stone or empty cell from its read offset.
constexpr int shiftOfRead(std::uint8_t read) {
    return (read >> 5) + 8 * (read & 31);
}
static_assert(shiftOfRead(ShiftedPlanes::readOffset(planeBits - 1)) == planeBits - 1);

}  // namespace

void CompiledTable::markCandidates(const ShiftedPlanes& board) {
    candidates_.assign((occurrences_.size() + 63) / 64, 0);
    for (std::uint32_t o : stoneless_) mark(o);
    const Plane red = board.red<Plane>(0), blue = board.blue<Plane>(0);
    if (!nodes_.empty() && (red | blue)) walk(nodes_[0], red, blue, board);
}

void CompiledTable::walk(const ChainNode& node, Plane red, Plane blue, const ShiftedPlanes& board) {
    for (std::uint32_t i = node.occurrenceBegin; i < node.occurrenceEnd; ++i)
        mark(nodeOccurrences_[i]);
    for (std::uint32_t i = node.childBegin; i < node.childEnd; ++i) {
        const ChainNode& child = nodes_[i];
        const Plane r = red & board.red<Plane>(child.read);
        const Plane b = blue & board.blue<Plane>(child.read);
        if (r | b) walk(child, r, b, board);
    }
}

int CompiledTable::nextCandidate(int from) const {
    std::size_t word = std::size_t(from) >> 6;
    if (word >= candidates_.size()) return -1;
    std::uint64_t bits = candidates_[word] & (~std::uint64_t{0} << (from & 63));
    while (!bits) {
        if (++word == candidates_.size()) return -1;
        bits = candidates_[word];
    }
    return int(word * 64 + std::countr_zero(bits));
}

void CompiledTable::buildChains(const KnowledgeTable& table) {
    const int count = table.patternCount;
    runEnds_.assign(count, 0);
    for (int n = count; n >= 1; --n) {
        runEnds_[n - 1] =
            n == count || patternLevel(table.pattern(n + 1)) != patternLevel(table.pattern(n))
                ? std::uint16_t(n + 1)
                : runEnds_[n];
    }
    occurrences_.clear();
    stoneless_.clear();
    nodes_.clear();
    nodeOccurrences_.clear();
    // Each occurrence's stone layout: the offsets of its other stone cells from its first one,
    // ascending, in one pool.
    struct Layout {
        std::uint32_t begin = 0;
        std::uint8_t length = 0;
        std::uint32_t occurrence = 0;
    };
    std::vector<std::uint8_t> pool;
    std::vector<Layout> layouts;
    for (int n = 1; n <= count; ++n) {
        const CompiledPattern& c = slots_[n - 1];
        if (!c.usable || c.neverFits) continue;
        const std::size_t cells = c.stoneCount + c.emptyCount;
        for (int k = 0; k < c.distinctCount; ++k) {
            const int s = c.distinct[k];
            const auto o = std::uint32_t(occurrences_.size());
            occurrences_.push_back({std::uint16_t(n), std::uint8_t(s)});
            if (c.stoneCount == 0) {
                stoneless_.push_back(o);
                continue;
            }
            std::array<int, cellCount> shifts{};
            for (int i = 0; i < c.stoneCount; ++i) shifts[i] = shiftOfRead(c.reads[s * cells + i]);
            std::sort(shifts.begin(), shifts.begin() + c.stoneCount);
            layouts.push_back({std::uint32_t(pool.size()), std::uint8_t(c.stoneCount - 1), o});
            for (int i = 1; i < c.stoneCount; ++i)
                pool.push_back(std::uint8_t(shifts[i] - shifts[0]));
        }
    }
    // Sorted, a layout comes right after the layouts it begins with.
    auto offsets = [&](const Layout& l) { return std::span(pool.data() + l.begin, l.length); };
    std::sort(layouts.begin(), layouts.end(), [&](const Layout& a, const Layout& b) {
        const auto x = offsets(a), y = offsets(b);
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });
    if (layouts.empty()) return;
    nodes_.emplace_back();
    // The layouts [lo, hi) share their first `depth` offsets, the path to node `at`.
    auto build = [&](auto& self, std::uint32_t at, std::size_t lo, std::size_t hi,
                     std::size_t depth) -> void {
        nodes_[at].occurrenceBegin = std::uint32_t(nodeOccurrences_.size());
        for (; lo < hi && layouts[lo].length == depth; ++lo)
            nodeOccurrences_.push_back(layouts[lo].occurrence);
        nodes_[at].occurrenceEnd = std::uint32_t(nodeOccurrences_.size());
        // One child per offset that follows the path, side by side.
        std::vector<std::size_t> groups;
        for (std::size_t i = lo; i < hi; ++i) {
            if (i == lo || offsets(layouts[i])[depth] != offsets(layouts[i - 1])[depth])
                groups.push_back(i);
        }
        const auto first = std::uint32_t(nodes_.size());
        nodes_[at].childBegin = first;
        nodes_[at].childEnd = first + std::uint32_t(groups.size());
        nodes_.resize(nodes_.size() + groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const std::size_t end = g + 1 < groups.size() ? groups[g + 1] : hi;
            nodes_[first + g].read = ShiftedPlanes::readOffset(offsets(layouts[groups[g]])[depth]);
            self(self, first + std::uint32_t(g), groups[g], end, depth + 1);
        }
    };
    build(build, 0, 0, layouts.size(), 0);
}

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
    followed_ = nullptr;
    beginRound();
}

void CompiledTable::beginLookup(const Knowledge& knowledge) {
    if (followed_ != &knowledge || followedChanges_ != knowledge.changes()) {
        resync(knowledge.table());
        followed_ = &knowledge;
        followedChanges_ = knowledge.changes();
    }
    beginRound();
}

void CompiledTable::beginRound() {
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
    buildChains(table);
}

LookupOutcome searchPatterns(CompiledTable& compiled, const KnowledgeTable& table,
                             const Board& board, const BoardCensus& census) {
    const BoardPlanes& planes = board.planes();
    // On a crowded board most chains of the tree stay alive to their ends, and walking it costs
    // more than it saves: every symmetry is tested in order instead.
    const int stones = std::popcount(std::uint64_t(planes.red | planes.blue)) +
                       std::popcount(std::uint64_t((planes.red | planes.blue) >> 64));
    const ShiftedPlanes shifted(planes);
    return stones > crowdedStones ? searchEveryPattern(compiled, table, shifted, census)
                                  : searchCandidates(compiled, table, shifted, census);
}

}  // namespace quintor
