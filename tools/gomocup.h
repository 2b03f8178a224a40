#pragma once
// The gomoku engines' text protocol (piskvork "pbrain", as used by Gomocup) on the 9 x 9 board,
// from both ends: an outside engine as blue in self-play, and the lab answering it as an engine.
// Coordinates are column, row from 0.
#include <atomic>
#include <chrono>
#include <cstddef>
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
// so that its draws are the ones a lab bot would take in the same place. It goes only to an
// engine whose answer to ABOUT holds the field `randomPositionAsked` (a lab brain's does):
// other engines may answer an INFO key they do not know with an ERROR line.
inline constexpr const char* randomPositionKey = "quintor_random_position";
inline constexpr const char* randomPositionAsked = "quintor_random_position=\"1\"";
// The farthest a brain moves ahead in its random sequence for one INFO: between two of its
// moves the game draws only a few values. A place farther ahead is ignored rather than drawn
// through (the draws up to it take time in proportion to the distance).
inline constexpr std::uint64_t randomPositionLeap = std::uint64_t{1} << 20;
// The longest line a brain reads: the rest of a longer line is dropped, up to its end.
inline constexpr std::size_t brainLineLimit = 1024;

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
    // While true (Ctrl+C), the engine's move ends its game and the run (GameAborted, run over).
    const std::atomic<bool>* interrupted = nullptr;
};

// The reason of the game that Ctrl+C ended.
inline constexpr const char* interruptedReason = "interrupted";

// How long a move's reply may take: the turn time and a margin for the pipes and a busy
// machine. MESSAGE, DEBUG and other lines before the reply do not extend it.
std::chrono::milliseconds replyTimeout(int turnMs);
// How long the answers of the set-up (START, ABOUT and the INFO lines before it) may take: an
// engine may load its data or allocate its tables first.
std::chrono::milliseconds setupTimeout(int turnMs);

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
    // The next line that is not MESSAGE or DEBUG, within `timeout` of now; throws GameAborted
    // (run over) on silence, when the engine leaves or when the run is interrupted.
    std::string reply(const std::string& waitingFor, std::chrono::milliseconds timeout);
    // RESTART, after dropping what the engine still sent about the last game; lines before its
    // OK are dropped too.
    void restart();
    // Ends the engine and the run after Ctrl+C.
    [[noreturn]] void interruptedStop();
    void send(const std::string& line);
    [[noreturn]] void engineGone(const std::string& what);

    EngineOptions options_;
    std::unique_ptr<ChildProcess> child_;
    SeededRandom opening_;
    std::string about_;
    int gamesStarted_ = 0;
    bool restartDue_ = false;
    bool tellRandomPosition_ = false;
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
