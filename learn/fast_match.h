#pragma once
// The bit-parallel placement test behind the pattern lookup and pruning. Every stored pattern is
// prepared once for all eight symmetries: the plane shifts of its stone cells and of its
// must-be-empty cells, and the rectangle of origins where its box lies on the board. One test
// is then a chain of shift-and-AND operations over whole planes that yields every fitting origin
// at once; the first origin in placement order is the lowest set bit.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/bitboard.h"
#include "game/board.h"
#include "learn/knowledge.h"
#include "learn/lookup.h"

namespace quintor {

struct CompiledPattern {
    // One symmetry: the extents of the box as loadPatternView leaves them.
    struct Symmetry {
        std::uint8_t maxX = 0;
        std::uint8_t maxY = 0;
        // Every origin lies in the low 64 bits of a plane (a box of two rows and the board's
        // width, or of three rows or more), so the chains need only those.
        bool narrow = false;
        // The same box and the same cells as an earlier symmetry: it fits wherever that one
        // fits, so it can never give an answer the earlier one did not.
        bool repeats = false;
        // The shape (box and cells) numbered within a CompiledTable; equal shapes, equal numbers.
        std::uint32_t shape = 0;
    };

    bool boxOnGrid = false;  // extents 0..8; nothing else below is filled otherwise
    bool usable = false;     // a lookup may apply it (box on the grid, key cell in it and empty)
    bool neverFits = false;  // a red-coded cell in the box fails every placement
    std::uint8_t stoneCount = 0;
    std::uint8_t emptyCount = 0;
    std::array<Symmetry, 8> symmetries{};
    // The symmetries that do not repeat an earlier one, in order.
    std::array<std::uint8_t, 8> distinct{};
    std::uint8_t distinctCount = 0;
    // Per symmetry s, from s * (stoneCount + emptyCount): the shifts of the stone cells, then
    // those of the must-be-empty cells, each as ShiftedPlanes::readOffset gives it.
    std::vector<std::uint8_t> reads;
};

void compilePattern(const ErrorPattern& pattern, CompiledPattern& out);

// The cells of a stored pattern as pruning lays them out on the board: code 0 empty, 1 red,
// 2 blue, 3 none of the three.
BoardPlanes planesOf(const ErrorPattern& pattern);

static_assert(std::endian::native == std::endian::little, "byte reads of planes");

// The three planes of a position moved by every shift a placement test asks for, as a whole
// plane or its low 64 bits: eight copies of each plane moved by 0..7 bits, where a move by 8k
// more bits is a read k bytes further on. Made once per position.
class ShiftedPlanes {
  public:
    explicit ShiftedPlanes(const BoardPlanes& planes) {
        const Plane kinds[3] = {planes.red, planes.blue, planes.empty};
        for (int kind = 0; kind < 3; ++kind) {
            for (int bit = 0; bit < 8; ++bit) {
                const Plane moved = kinds[kind] >> bit;
                std::memcpy(copies_[kind][bit], &moved, sizeof moved);
                std::memset(copies_[kind][bit] + sizeof moved, 0, sizeof moved);
            }
        }
    }
    // Where a plane moved right by `shift` (0..80) bits begins within the copies of its kind.
    static constexpr std::uint8_t readOffset(int shift) {
        return std::uint8_t((shift & 7) * 32 + (shift >> 3));
    }
    template <class Word>
    Word red(std::uint8_t offset) const {
        return read<Word>(0, offset);
    }
    template <class Word>
    Word blue(std::uint8_t offset) const {
        return read<Word>(1, offset);
    }
    template <class Word>
    Word empty(std::uint8_t offset) const {
        return read<Word>(2, offset);
    }

  private:
    template <class Word>
    Word read(int kind, std::uint8_t offset) const {
        Word w;
        std::memcpy(&w, &copies_[kind][0][0] + offset, sizeof w);
        return w;
    }
    // Shifts go up to 80 bits: ten bytes on, then sixteen read.
    alignas(16) std::uint8_t copies_[3][8][32];
};
static_assert(ShiftedPlanes::readOffset(planeBits - 1) + 16 <= 8 * 32);

// What findPlacement in mode `both` answers for symmetry s, with the origin bit of the first
// fitting placement.
struct FirstFit {
    LookupResult result{};  // none
    int origin = 0;
};
FirstFit firstFit(const CompiledPattern& c, int s, const ShiftedPlanes& board);

// The prepared form of every pattern of a knowledge table. Each lookup first makes sure that the
// prepared patterns are still the table's: for a Knowledge by its change count alone, for a
// plain table by comparing its words with those the patterns were prepared from (one comparison
// of the whole table). After a change (a load, a new pattern, a removal, a prune mark) every
// pattern is taken over from the slot it stood in before or, when new, prepared again, and the
// shared chains are rebuilt.
//
// Shared chains. Every symmetry a lookup may test (an occurrence) needs its stone cells all red
// or all blue. Seen from its first stone cell, the others lie at fixed plane offsets: the
// occurrence's stone layout. The layouts of the whole table form a tree of offsets, where a
// layout's path from the root is its sorted offsets, so that layouts with a common beginning
// share its chain. One walk down the tree per position, as deep as a chain stays non-empty,
// finds the few occurrences whose stones fit somewhere; only those are tested in full.
class CompiledTable {
  public:
    // Brings the prepared patterns in step with the table and begins a new round of visits.
    void beginLookup(const KnowledgeTable& table);
    // The same for the table of `knowledge`, prepared again only when it is another Knowledge
    // than last time or its count of changes moved.
    void beginLookup(const Knowledge& knowledge);
    // Pattern n of the table given to the last beginLookup.
    const CompiledPattern& pattern(int n) const { return slots_[n - 1]; }

    // Within one lookup, a shape already tested cannot answer again: had it fitted as an
    // attack the search would have ended, and a defence is only taken once.
    bool firstVisit(std::uint32_t shape) {
        if (visited_[shape] == round_) return false;
        visited_[shape] = round_;
        return true;
    }

    // A symmetry of a usable pattern that can fit, numbered in search order: by pattern, then
    // by symmetry.
    struct Occurrence {
        std::uint16_t pattern = 0;
        std::uint8_t symmetry = 0;
    };
    // Marks every occurrence that may fit on the position (a superset of those that fit; never
    // one less) for nextCandidate.
    void markCandidates(const ShiftedPlanes& board);
    // The next marked occurrence at or after `from`, in search order; -1 after the last.
    int nextCandidate(int from) const;
    const Occurrence& occurrence(int i) const { return occurrences_[i]; }
    // The first pattern after n with another level (patternCount + 1 if none).
    int levelRunEnd(int n) const { return runEnds_[n - 1]; }

  private:
    // A node of the tree of stone layouts: the chain of its parent moved by one more offset.
    struct ChainNode {
        std::uint8_t read = 0;  // the offset, as ShiftedPlanes::readOffset gives it
        std::uint32_t childBegin = 0, childEnd = 0;
        std::uint32_t occurrenceBegin = 0, occurrenceEnd = 0;  // into nodeOccurrences_
    };

    void resync(const KnowledgeTable& table);
    void beginRound();
    void prepare(const ErrorPattern& words, CompiledPattern& c);
    void buildChains(const KnowledgeTable& table);
    void walk(const ChainNode& node, Plane red, Plane blue, const ShiftedPlanes& board);
    void mark(std::uint32_t occurrence) {
        candidates_[occurrence >> 6] |= std::uint64_t{1} << (occurrence & 63);
    }

    std::vector<CompiledPattern> slots_;
    std::vector<ErrorPattern> words_;  // what slots 1..words_.size() were prepared from
    std::unordered_map<std::string, std::uint32_t> shapes_;
    std::vector<std::uint32_t> visited_;  // per shape: the round of its last visit
    std::uint32_t round_ = 0;

    std::vector<Occurrence> occurrences_;
    std::vector<ChainNode> nodes_;  // nodes_[0] is the root: the first stone cell alone
    std::vector<std::uint32_t> nodeOccurrences_;
    std::vector<std::uint32_t> stoneless_;   // occurrences without stone cells: always marked
    std::vector<std::uint64_t> candidates_;  // one bit per occurrence
    std::vector<std::uint16_t> runEnds_;

    // The Knowledge the patterns were last prepared from and its count then; none after a
    // plain table.
    const Knowledge* followed_ = nullptr;
    std::uint64_t followedChanges_ = 0;
};

// The decisions of findPatternMove, without the view: which pattern, symmetry and origin gave
// the attack and the defence, and the last pattern examined (whose symmetry 7 is the view left
// after a lookup that found nothing).
struct LookupOutcome {
    LookupResult found{};  // none
    int attackPattern = 0;
    int attackSymmetry = 0;
    int attackOrigin = 0;
    int defencePattern = 0;
    int defenceSymmetry = 0;
    int defenceOrigin = 0;
    int lastExamined = 0;
};
// The search, on the table given to the last beginLookup.
LookupOutcome searchPatterns(CompiledTable& compiled, const KnowledgeTable& table,
                             const Board& board, const BoardCensus& census);

}  // namespace quintor
