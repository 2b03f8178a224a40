#pragma once
// Red's side of a game behind one interface: the learning computer of the game, of self-play and
// of the lab's brain. The lab's blue players (lab::BluePlayer) stand beside it.
#include <cstdint>

#include "game/board.h"
#include "game/random.h"
#include "learn/knowledge.h"
#include "learn/lookup.h"
#include "learn/loss.h"
#include "learn/match.h"

namespace quintor {

// The position a player is to move in: the board with its census and line table, and the
// number of moves played so far.
struct Position {
    const Board& board;
    const BoardCensus& census;
    const LineTable& lines;
    std::uint8_t moveCount = 0;
};

// Red's move: the cell, the mark the move record keeps for it (markDefence for a move that
// answers a defence pattern, else markRed) and the lookup it followed.
struct RedMove {
    Cell cell;
    std::uint8_t mark = markRed;
    PatternLookup lookup;
};

class RedPlayer {
  public:
    virtual ~RedPlayer() = default;
    // A new game begins.
    virtual void gameStarting() {}
    // Red's cell, empty and on the board; the board holds at least one empty cell.
    virtual RedMove move(const Position& position, RandomSource& random) = 0;
};

// The learning computer: the pattern lookup, and where no pattern fits the basic strategy. It
// keeps the loss record of the game, the defence patterns it has followed since its last move
// of another kind, which learning turns into a pattern when blue wins.
class ComputerPlayer final : public RedPlayer {
  public:
    // `knowledge` outlives the player.
    explicit ComputerPlayer(const Knowledge& knowledge);
    ComputerPlayer(const ComputerPlayer&) = delete;
    ComputerPlayer& operator=(const ComputerPlayer&) = delete;
    void gameStarting() override;
    RedMove move(const Position& position, RandomSource& random) override;

    LossRecord& lossRecord() { return loss_; }
    const LossRecord& lossRecord() const { return loss_; }

  private:
    const Knowledge& knowledge_;
    PatternMatcher matcher_;
    LossRecord loss_;
};

}  // namespace quintor
