#pragma once
// Self-play: whole "zelflerend" games through the real flow controller, with a bot or an outside
// engine as the human (blue), learning from every blue win as an owner would and carrying the
// table along.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/random.h"
#include "play/flow.h"
#include "play/manual_timers.h"
#include "tools/headless_view.h"
#include "tools/stream_random.h"

namespace quintor::lab {

enum class Opponent { random, greedy };
enum class FirstMove { human, computer, alternate };

struct GameLog {
    int game = 0;
    bool humanFirst = true;
    std::vector<MoveEntry> moves;
    int winner = 0;  // 0 draw, 1 red (the computer), 2 blue (the bot)
    bool added = false;
    int addedNumber = 0;
    ErrorPattern addedWords{};
    std::vector<int> removed;
    int level = 0;
    std::string aborted;   // why the game ended without a result; empty when it was played out
    bool runOver = false;  // the aborted game's blue player cannot play on
};

// Chooses blue's cell on the current board.
Cell botMove(Opponent opponent, const Board& board, const LineTable& lines, RandomSource& random);

// Ends the game being played without a result; with `runOver` no further game can be played.
class GameAborted : public std::runtime_error {
  public:
    GameAborted(const std::string& reason, bool runOver)
        : std::runtime_error(reason), runOver(runOver) {}
    bool runOver;
};

// Blue's side of the games.
class BluePlayer {
  public:
    virtual ~BluePlayer() = default;
    // A new game begins (the first one included).
    virtual void gameStarting() {}
    // Blue's cell, empty and on the board, when blue is to move in `game`. `shared` is the random
    // source of the game: a bot of the lab draws its choice from it, between the computer's
    // draws. Throws GameAborted.
    virtual Cell move(const Game& game, StreamRandom& shared) = 0;
};

// One of the lab's bots as blue.
class BotPlayer : public BluePlayer {
  public:
    explicit BotPlayer(Opponent opponent) : opponent_(opponent) {}
    Cell move(const Game& game, StreamRandom& shared) override {
        return botMove(opponent_, game.board(), game.lines(), shared);
    }

  private:
    Opponent opponent_;
};

class SelfPlay {
  public:
    SelfPlay(std::uint32_t seed, Opponent opponent, FirstMove first);
    // `blue` outlives the self-play.
    SelfPlay(std::uint32_t seed, BluePlayer& blue, FirstMove first);
    const KnowledgeTable& knowledge() const { return game_.knowledge(); }
    Game& game() { return game_; }
    // Plays one game from the menu back to the menu.
    GameLog playGame();

  private:
    void start();
    void runTimers();

    HeadlessView view_;
    ManualTimers timers_;
    StreamRandom random_;
    Game game_;
    std::unique_ptr<BotPlayer> bot_;
    BluePlayer& blue_;
    FirstMove first_;
    int played_ = 0;
};

}  // namespace quintor::lab
