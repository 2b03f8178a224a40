#pragma once
// The vocabulary of a pattern lookup: the eight symmetries it tries, a pattern as it is turned
// and placed, and what a lookup answers. Shared by the lookup (learn/match.h), the bit-parallel
// test beneath it (learn/fast_match.h) and the loss record (learn/loss.h).
#include <cstdint>
#include <optional>

#include "game/types.h"
#include "learn/knowledge.h"

namespace quintor {

// What a lookup found: no fitting pattern, a pattern that wins for red (an attack) or one
// that blue would win with (a defence).
enum class LookupResult : std::uint8_t { none = 0, attack = 1, defence = 2 };

// Symmetries 0..7, tried in this order: identity, quarter turn, half turn, quarter turn back,
// mirror left-right, mirror in the anti-diagonal, mirror top-bottom, mirror in the diagonal.
constexpr Cell applySymmetry(int s, Cell c) {
    const std::uint8_t x = c.x, y = c.y;
    const auto rx = std::uint8_t(boardLast - x), ry = std::uint8_t(boardLast - y);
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

// Box, key cell, level and counts of a pattern being matched or built.
struct BoxHeader {
    std::uint8_t boxSet = 0;
    std::uint8_t minX = 0;
    std::uint8_t minY = 0;
    std::uint8_t maxX = 0;
    std::uint8_t maxY = 0;
    std::uint8_t moveX = 0;
    std::uint8_t moveY = 0;
    std::uint16_t level = 0;
    std::uint8_t emptyCount = 0;
    std::uint8_t redCount = 0;
    std::uint8_t blueCount = 0;
    friend bool operator==(const BoxHeader&, const BoxHeader&) = default;
};

// One pattern decoded and turned by one symmetry, its box moved to (0, 0).
struct PatternView {
    CodeGrid grid;
    BoxHeader header;
};

// Where a lookup's pattern lies, in board coordinates: its box and its key cell.
struct MatchResult {
    std::uint8_t originX = 0;
    std::uint8_t originY = 0;
    std::uint8_t boxEndX = 0;
    std::uint8_t boxEndY = 0;
    std::uint8_t moveX = 0;
    std::uint8_t moveY = 0;
    friend bool operator==(const MatchResult&, const MatchResult&) = default;
};

// The answer of a lookup before a computer move, with what each of its users takes from it:
// the key cell to play, the box the debug view draws, the level shown beside the level and,
// after a defence, the defending pattern that the loss record copies.
struct PatternLookup {
    LookupResult result = LookupResult::none;
    MatchResult match;
    int pattern = 0;  // the pattern behind the attack or the defence; 0 after none
    std::optional<unsigned> attackLevel;  // the attacking pattern's level; none otherwise
    PatternView defence;                  // after a defence: the pattern as it fitted
};

}  // namespace quintor
