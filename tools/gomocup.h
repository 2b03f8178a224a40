#pragma once
// The gomoku engines' text protocol (piskvork "pbrain", as used by Gomocup) on the 9 x 9 board,
// from both ends: an outside engine as blue in self-play, and the lab answering it as an engine.
// Coordinates are column, row from 0.
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/child_process.h"
#include "tools/selfplay.h"

namespace quintor::lab {

// The INFO key that tells a lab brain where the shared random sequence stands before its move,
// so that its draws are the ones a lab bot would take in the same place. Other engines ignore
// INFO keys they do not know.
inline constexpr const char* randomPositionKey = "quintor_random_position";

// An engine that cannot be used at all: it does not start or refuses the board.
class EngineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct EngineOptions {
    std::vector<std::string> command;  // program and arguments
    int turnMs = 1000;                 // INFO timeout_turn
    int randomOpening = 0;             // blue's first moves chosen at random, not by the engine
    std::uint32_t seed = 0;            // for those random moves
    bool verbose = false;              // MESSAGE and DEBUG lines to standard error
};

// How long a reply may take: the turn time and a margin for the pipes and a busy machine.
std::chrono::milliseconds replyTimeout(int turnMs);

// An outside engine as blue: a child process told the game through the protocol. Its replies
// are checked; a bad move aborts the game, an engine that stops answering or leaves ends the
// run (GameAborted with runOver).
class EnginePlayer : public BluePlayer {
  public:
    // Starts the engine and gives it the board (START 9) and the rules; throws EngineError.
    explicit EnginePlayer(EngineOptions options);
    ~EnginePlayer() override;
    void gameStarting() override;
    Cell move(const Game& game, StreamRandom& shared) override;
    // END, then waits for the engine to leave (it is killed when it does not) and reaps it.
    void finish();
    // The engine's answer to ABOUT, asked after START.
    const std::string& about() const { return about_; }

  private:
    // The next line that is not MESSAGE or DEBUG; throws GameAborted (run over) on silence or
    // when the engine leaves.
    std::string reply(const std::string& waitingFor, std::chrono::milliseconds timeout);
    void send(const std::string& line);
    [[noreturn]] void engineGone(const std::string& what);

    EngineOptions options_;
    std::unique_ptr<ChildProcess> child_;
    SeededRandom opening_;
    std::string about_;
    int gamesStarted_ = 0;
    bool restartDue_ = false;
    int openingLeft_ = 0;
    int toldMoves_ = -1;  // moves of the game the engine knows about; -1 none yet
};

enum class BrainBot { computer, greedy, random };

struct BrainOptions {
    BrainBot bot = BrainBot::computer;
    std::uint32_t seed = 0;
    const KnowledgeTable* knowledge = nullptr;  // the computer's patterns; none without
};

// Answers the protocol on `in` and `out` until END or the end of the input; returns the exit
// status.
int runBrain(std::istream& in, std::ostream& out, const BrainOptions& options);

}  // namespace quintor::lab
