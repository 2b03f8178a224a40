#pragma once
// The threats a move makes: a four (one more stone of its colour makes five) or an open three
// (one more stone makes an open four, four in a row with both ends empty, which the other side
// can no longer stop). A screen reader's player hears them; the engine does not play by them.
#include <array>
#include <cstdint>

#include "game/board.h"

namespace quintor {

enum class ThreatKind : std::uint8_t {
    // Three stones of one colour on a line of five or six cells, placed so that one more stone
    // of that colour makes four in a row with an empty cell on the board at both ends. A three
    // against the edge or against a stone of the other side is not open.
    openThree,
    // Four stones of one colour in a line of five cells whose fifth cell is empty: one more
    // stone there makes five (or more, which wins as well).
    four,
};

// One threat: its kind, its colour, and its stones along the line from one end to the other
// (three for an open three; four for a four, or more when both ends of one line complete a
// five, as in B . D E F . H).
struct Threat {
    ThreatKind kind = ThreatKind::four;
    std::uint8_t colour = cellEmpty;
    std::array<Cell, boardSize> stones{};
    std::uint8_t stoneCount = 0;
    // The empty cells where one more stone makes five (a four) or an open four (an open
    // three), in the same order.
    std::array<Cell, 4> cells{};
    std::uint8_t cellCount = 0;
};

// At most one threat per direction (row, column, falling and rising diagonal).
struct Threats {
    std::array<Threat, 4> threat{};
    std::uint8_t count = 0;
};

// The threats that the stone at `move` makes for its colour: every line through `move` where,
// with `move`, its colour has a four or else an open three, the move's own stone among the
// stones of the line. Fours come first, then the threes, each in the order row, column, falling
// diagonal, rising diagonal. An empty `move` makes none; a move that makes five makes none
// either (the game is won).
Threats threatsMadeBy(const Board& board, Cell move);

}  // namespace quintor
