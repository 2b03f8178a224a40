// What counts as a four and as an open three: a table of positions, each with the move just
// made and the threats it makes.
#include "game/threats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/board_text.h"

namespace quintor {
namespace {

// Reads a two-character name such as "E4" as x = letter - 'A' and y = digit, so "E4" is (4, 4).
Cell at(const std::string& name) {
    return Cell{static_cast<std::uint8_t>(name[0] - 'A'), static_cast<std::uint8_t>(name[1] - '0')};
}

// The inverse of at: (3, 2) prints as "D2".
std::string nameOf(Cell c) {
    return std::string{static_cast<char>('A' + c.x), static_cast<char>('0' + c.y)};
}

// A threat as text: "four rood: D4 E4 F4 G4 | C4", "three blauw: E3 E4 E5 | E2 E6".
std::string describe(const Threat& t) {
    // Any kind other than four prints as three, and any colour other than red prints as blauw.
    std::string s = t.kind == ThreatKind::four ? "four" : "three";
    s += t.colour == cellRed ? " rood:" : " blauw:";
    // The threat's stones come first, then, after the bar, the empty cells that complete it.
    for (int i = 0; i < t.stoneCount; ++i) s += " " + nameOf(t.stones[i]);
    s += " |";
    for (int i = 0; i < t.cellCount; ++i) s += " " + nameOf(t.cells[i]);
    return s;
}

// A board of nine rows, row 0 first: '.' empty, 'R' red, 'B' blue.
struct Case {
    const char* what;
    std::vector<std::string> rows;
    const char* move;
    std::vector<std::string> threats;
};

// Joins the rows with '/', the layout boardFrom reads.
std::string joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const auto& r : rows) s += (s.empty() ? "" : "/") + r;
    return s;
}

const std::vector<std::string> empty9(9, ".........");

// The rows are taken by value, so each call returns an edited copy and nested calls edit two rows.
std::vector<std::string> with(std::vector<std::string> rows, int row, const char* text) {
    rows[static_cast<std::size_t>(row)] = text;
    return rows;
}

TEST(Threats, TableOfFoursAndOpenThrees) {
    // In ".B.BBB.B." blue at E4 leaves C4 and G4, each of which makes five, so all five stones are
    // listed. In "RRRR....." only E4 completes the four, since the left side is off the board. One
    // stone that makes both a four and a three reports the four first.
    const Case cases[] = {
        {"three in a row, room on both sides",
         with(empty9, 4, "...RRR..."),
         "E4",
         {"three rood: D4 E4 F4 | C4 G4"}},
        {"the same three made at its end",
         with(empty9, 4, "...RRR..."),
         "D4",
         {"three rood: D4 E4 F4 | C4 G4"}},
        {"a split three", with(empty9, 4, "..BB.B..."), "C4", {"three blauw: C4 D4 F4 | E4"}},
        {"three against a stone of the other side", with(empty9, 4, "..BRRR..."), "E4", {}},
        {"three against the edge", with(empty9, 4, "RRR......"), "B4", {}},
        {"one cell from the edge is still open",
         with(empty9, 4, ".RRR....."),
         "C4",
         {"three rood: B4 C4 D4 | E4"}},
        {"room on both sides but stopped beyond them", with(empty9, 4, "B.RRR.B.."), "D4", {}},
        {"only two", with(empty9, 4, "...RR...."), "E4", {}},
        {"a four with one end stopped",
         with(empty9, 4, "..BRRRR.."),
         "E4",
         {"four rood: D4 E4 F4 G4 | H4"}},
        {"an open four", with(empty9, 4, "..RRRR..."), "C4", {"four rood: C4 D4 E4 F4 | B4 G4"}},
        {"a broken four", with(empty9, 4, "...RR.RR."), "E4", {"four rood: D4 E4 G4 H4 | F4"}},
        {"two gaps that each make five",
         with(empty9, 4, ".B.BBB.B."),
         "E4",
         {"four blauw: B4 D4 E4 F4 H4 | C4 G4"}},
        {"a four at the edge", with(empty9, 4, "RRRR....."), "A4", {"four rood: A4 B4 C4 D4 | E4"}},
        {"five is a win, no threat", with(empty9, 4, "..RRRRR.."), "E4", {}},
        {"a four the move is not part of",
         with(with(empty9, 4, "RRRR....."), 6, "......R.."),
         "G6",
         {}},
        {"a column",
         {".........", ".........", ".........", "....R....", "....R....", "....R....", ".........",
          ".........", "........."},
         "E4",
         {"three rood: E3 E4 E5 | E2 E6"}},
        {"a falling diagonal",
         {".........", ".........", "..B......", "...B.....", "....B....", ".........", ".........",
          ".........", "........."},
         "D3",
         {"three blauw: C2 D3 E4 | B1 F5"}},
        {"a rising diagonal as a four",
         {".........", ".....R...", "....R....", "...R.....", "..R......", ".........", ".........",
          ".........", "........."},
         "C4",
         {"four rood: C4 D3 E2 F1 | B5 G0"}},
        // Five cells of diagonal from E0 to A4 hold no open four.
        {"a diagonal too short to be open",
         {"....R....", "...R.....", "..R......", ".........", ".........", ".........", ".........",
          ".........", "........."},
         "D1",
         {}},
        {"a double made by one stone: the four first",
         {".........", ".........", ".........", ".....R...", "..RR.R...", ".....R...", ".....R...",
          ".........", "........."},
         "F4",
         {"four rood: F3 F4 F5 F6 | F2 F7", "three rood: C4 D4 F4 | E4"}},
        {"an empty cell makes nothing", empty9, "E4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Board board = test::boardFrom(joined(c.rows));
        // Only threats that include the named move are reported, as the case with a four elsewhere
        // shows.
        const Threats found = threatsMadeBy(board, at(c.move));
        std::vector<std::string> said;
        for (int i = 0; i < found.count; ++i) said.push_back(describe(found.threat[i]));
        // Whole lists are compared, so both the order and the number of threats matter.
        EXPECT_EQ(said, c.threats);
    }
}

}  // namespace
}  // namespace quintor
