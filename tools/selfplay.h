#pragma once
// Self-play: whole "zelflerend" games through the real flow controller, with a bot as the human
// (blue), learning from every blue win as an owner would and carrying the table along.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "play/flow.h"
#include "play/manual_timers.h"
#include "game/random.h"
#include "tools/headless_view.h"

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
};

// Chooses blue's cell on the current board.
Cell botMove(Opponent opponent, const Board& board, const LineTable& lines, RandomSource& random);

class SelfPlay : private LearnObserver {
  public:
    SelfPlay(std::uint32_t seed, Opponent opponent, FirstMove first);
    KnowledgeTable& knowledge() { return game_.knowledge; }
    Game& game() { return game_; }
    // Plays one game from the menu back to the menu.
    GameLog playGame();

  private:
    void patternAdded(int n, const ErrorPattern& pattern) override;
    void patternRemoved(int n) override;
    void runTimers();

    HeadlessView view_;
    ManualTimers timers_;
    SeededRandom random_;
    Game game_;
    Opponent opponent_;
    FirstMove first_;
    int played_ = 0;
    GameLog* current_ = nullptr;
};

}  // namespace quintor::lab
