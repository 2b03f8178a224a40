/*
 * Every PrintTo overload writes its coordinates through printCell, so cells, win lines, match
 * boxes and moves all print in the same way. Headers are printed as integers, because their
 * byte-sized fields would otherwise print as characters. The enum printers map each value to a
 * fixed word. gtest finds these overloads by argument-dependent lookup in namespace quintor.
 */
#pragma once
// How a failing test prints the engine's small types: cells by name ("E4"), lines, match
// results, moves and headers field by field, enums by their names.
#include <cstdint>
#include <ostream>

#include "game/board.h"
#include "game/win.h"
#include "learn/knowledge.h"
#include "learn/match.h"
#include "play/phase.h"

namespace quintor {

inline void printCell(int x, int y, std::ostream* os) {
    // A cell on the board prints as a column letter followed by its row number, so x = 4, y = 4
    // gives "E4". Any other pair prints raw, as in "(9,-1)", so a bad cell still shows.
    if (x >= 0 && x < boardSize && y >= 0 && y < boardSize)
        *os << char('A' + x) << y;
    else
        *os << '(' << x << ',' << y << ')';
}
inline void PrintTo(const Cell& c, std::ostream* os) {
    printCell(c.x, c.y, os);
}
inline void PrintTo(const WinLine& l, std::ostream* os) {
    printCell(l.startX, l.startY, os);
    *os << "-";
    printCell(l.endX, l.endY, os);
}
inline void PrintTo(const MatchResult& m, std::ostream* os) {
    *os << "{box ";
    printCell(m.originX, m.originY, os);
    *os << "-";
    printCell(m.boxEndX, m.boxEndY, os);
    *os << ", move ";
    printCell(m.moveX, m.moveY, os);
    *os << "}";
}
inline void PrintTo(const MoveEntry& m, std::ostream* os) {
    printCell(m.x, m.y, os);
    *os << (m.mark == markRed ? " red" : m.mark == markBlue ? " blue" : " defence");
}
inline void PrintTo(const BoxHeader& h, std::ostream* os) {
    *os << "{set " << int(h.boxSet) << ", box (" << int(h.minX) << "," << int(h.minY) << ")-("
        << int(h.maxX) << "," << int(h.maxY) << "), key (" << int(h.moveX) << "," << int(h.moveY)
        << "), level " << h.level << ", empty/red/blue " << int(h.emptyCount) << "/"
        << int(h.redCount) << "/" << int(h.blueCount) << "}";
}
inline void PrintTo(const PatternHeader& h, std::ostream* os) {
    *os << "{extent " << int(h.extentX) << "x" << int(h.extentY) << ", key (" << int(h.moveX)
        << "," << int(h.moveY) << "), level " << h.level << ", empty/red/blue "
        << int(h.emptyCount) << "/" << int(h.redCount) << "/" << int(h.blueCount) << ", mark "
        << int(h.pruneMark) << "}";
}
inline void PrintTo(LookupResult r, std::ostream* os) {
    *os << (r == LookupResult::none ? "none" : r == LookupResult::attack ? "attack" : "defence");
}
inline void PrintTo(GamePhase p, std::ostream* os) {
    // The names are indexed by the enum's value, so they must stay in the order GamePhase declares
    // them.
    static constexpr const char* names[] = {"startup", "menu", "computer", "human",
                                            "red",     "blue", "over"};
    // A value past the table prints "phase?" instead of reading beyond the array.
    const auto i = static_cast<std::size_t>(p);
    *os << (i < std::size(names) ? names[i] : "phase?");
}

}  // namespace quintor
