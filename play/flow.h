#pragma once
// The game flow controller: a state machine over the game phase, driven by four events, with
// the computer's move animation and the pattern browser's auto-repeat sharing the animation
// timer, and the learning pauses as states of their own. Owns the one instance of every game
// record; the main window creates it once and passes it by reference.
#include <array>
#include <cstdint>
#include <optional>

#include "game/board.h"
#include "game/random.h"
#include "game/win.h"
#include "learn/knowledge.h"
#include "learn/learning.h"
#include "learn/loss.h"
#include "learn/match.h"
#include "play/computer_player.h"
#include "play/phase.h"
#include "play/ports.h"

namespace quintor {

inline constexpr unsigned startupDelayMs = 2000;
inline constexpr unsigned humanStoneDelayMs = 500;
inline constexpr unsigned animationTickMs = 200;
// A held "<" or ">" repeats after browseRepeatDelayMs, each repeat browseRepeatSpeedUpMs
// sooner, down to animationTickMs.
inline constexpr unsigned browseRepeatDelayMs = 500;
inline constexpr unsigned browseRepeatSpeedUpMs = 50;

// The pattern browser's four paging buttons, with the tags the window's buttons carry.
enum class BrowseButton : std::uint8_t { first = 11, previous = 12, next = 13, last = 14 };

// The choices of the menu that a game is played with.
enum class GameMode : std::uint8_t { selfLearning = 0, twoPlayers = 1 };
enum class FirstTurn : std::uint8_t { player = 0, computer = 1 };
struct GameSettings {
    GameMode mode = GameMode::selfLearning;
    FirstTurn firstMove = FirstTurn::player;
    bool mayLearn = true;        // false for someone else's knowledge ("gebruiker")
    bool showMutations = false;  // "toon mutaties": learning pauses on every pattern it changes
};

// Told of every pattern lookup of the computer (for the debug view).
class LookupObserver {
  public:
    virtual ~LookupObserver() = default;
    virtual void patternLookedUp(const Board& board, LookupResult result, const MatchResult& match,
                                 int patternNumber, unsigned patternLevel) = 0;
};

// The window talks to the controller in intents: a click on a cell, a marker move, the game
// button with the menu's settings, the browser's buttons. It reads back only what it shows or
// gates on.
class Game {
  public:
    Game(GameView& view, TimerPort& timers, RandomSource& random);

    // Start-up: clears the board and the move record, builds the line table, phase startup, in
    // the mode the menu starts in. The window then finds the data folder and schedules the
    // start-up event.
    void initialise(GameMode mode = GameMode::selfLearning);

    void handleGameEvent(GameEvent event);
    void scheduleEvent(GameEvent event, unsigned milliseconds);
    void Timer1Timer();  // the animation timer's tick
    void Timer2Timer();  // the delayed event's timer
    // The game button: starts a game with `settings` in the menu, stops one in play, goes on
    // after a learning pause.
    void gameBtnClick(const GameSettings& settings);
    // Another mode chosen in the menu ("modus").
    void modusgroupClick(GameMode mode);

    // A stone for the player at `cell` (a click on the board): taken when board input is open
    // and the cell is empty; returns whether it was.
    bool clickCell(Cell cell);
    // Enter or space: a stone on the marker's cell, on the same terms, in a player's turn.
    bool playAtMarker();
    // An arrow key: the marker steps by (dx, dy) within the board and is drawn again; nothing
    // happens while board input is closed (except after the end of a game, when the final
    // position is reviewed) or no marker is shown.
    void moveMarker(int dx, int dy);
    // Every cell again from the Board, then the marker.
    void repaintBoardCells();

    GamePhase phase() const { return phase_; }
    bool inMenu() const { return phase_ == GamePhase::menu; }
    bool selfLearning() const { return settings_.mode == GameMode::selfLearning; }
    bool boardInputOpen() const { return !inputLocked_; }
    Cell markerCell() const { return marker_.cell; }
    // The cell of the stone about to be placed: the computer's choice during its animation.
    Cell pendingMove() const { return {pendingMove_.x, pendingMove_.y}; }
    LookupResult lastLookupResult() const { return lastLookupResult_; }

    // The computer's turn: its player's choice (the pattern lookup or the basic strategy),
    // then the animation.
    void chooseComputerMove();

    // Learning with "toon mutaties" pauses until the game button is pressed: after the win,
    // then on every pattern added or removed. The table is complete from the first pause on.
    bool learningPaused() const { return pauseStep_ >= 0; }
    // Ends the current pause and shows every later change without pausing (the window is
    // closing).
    void finishLearningPauses();
    // What learning did after the last game (nothing after a game it did not learn from).
    const LearnOutcome& lastLearning() const { return learned_; }

    // Closing after the knowledge was saved: the game stops where it is, and after
    // `milliseconds` the view hears that the closing pause is over.
    void beginClosingPause(unsigned milliseconds);
    bool closingPauseRunning() const { return closingPause_; }

    // The knowledge: read by the store for a save and by the window for the browser; replaced
    // as a whole by a load, emptied by "X alle" or the account logic.
    const KnowledgeTable& knowledge() const { return knowledge_.table(); }
    // Installs a loaded (or an empty) table: not modified, the browser starts from nothing.
    void replaceKnowledge(const KnowledgeTable& table);
    // Whether the table holds learning that no file has yet.
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // The records the window and the debug view show.
    const Board& board() const { return board_; }
    const MoveRecord& moves() const { return moves_; }
    const LineTable& lines() const { return lines_; }

    // Pattern browser.
    std::uint16_t browseIndex() const { return browseIndex_; }
    // A paging button pressed: one step at once; "<" and ">" repeat while they are held.
    void browserButtonDown(BrowseButton button);
    void browserButtonUp();
    bool browserRepeating() const { return ticking_ == TickUser::browserRepeat; }
    void deleteAllKnowledge();    // "X alle", before the account event
    void deleteBrowsedPattern();  // "X 1"
    // Nothing shown, and "X 1" idle until the next paging press: after a load, "X alle" and
    // every change of the player's role the table may hold other patterns.
    void resetPatternBrowser();

    void setLookupObserver(LookupObserver* observer) { lookupObserver_ = observer; }
    LookupObserver* lookupObserver() const { return lookupObserver_; }

    // Test seam: lays out a position as if it had been played, `moveCount` moves into the
    // game (the move record keeps its entries). Only for tests and quintor-lab experiments.
    void layOutBoardForTest(const Board& board, int moveCount);
    // The records a test inspects after a game.
    const LossRecord& lossForTest() const { return computer_.lossRecord(); }
    // Test seam: fills the table without a file, marked as modified.
    void setKnowledgeForTest(const KnowledgeTable& table);

  private:
    void handleSelfLearningEvent(GameEvent event);
    void handleTwoPlayerEvent(GameEvent event);
    void startSelfLearningGame();
    void startGame();
    void returnToMenu();
    void selectMode();
    void redToMove();
    void blueToMove();
    void humanToMove();
    void computerToMove();
    // Places a human stone at the pending move; only for an empty cell.
    void playHumanMove();
    void placeStone(Cell cell);
    void showMarker(Cell cell);
    void hideMarker();
    void lockInput();
    void advanceMarker();
    void announceWin(const WinLine& line, TextId winText, std::uint8_t winner);
    void announceDraw();
    // The stone just placed ends the game or hands the turn on.
    void afterStone(std::uint8_t colour, TextId winText, void (Game::*nextTurn)(), bool advance,
                    bool learn = false);
    void learnFromWin(const WinLine& line);
    // The learning pauses: the next one, or the end of learning once none is left.
    void continueLearning();
    void showMutation(const Mutation& mutation);
    void finishLearning();
    void animationTick();
    void stepPatternBrowser(BrowseButton button);
    void clampBrowseIndex();
    void showLevel();
    LearnContext learnContext();

    GameView& view_;
    TimerPort& timers_;
    RandomSource& random_;

    // The game records.
    Board board_;
    BoardCensus census_;
    MoveRecord moves_;
    LineTable lines_;
    Knowledge knowledge_;  // every change of the table goes through knowledge_.change()
    ComputerPlayer computer_{knowledge_};  // red, with the loss record of the game
    PatternMatcher pruneMatcher_;          // lent to learning's pruning
    bool modified_ = false;

    GamePhase phase_ = GamePhase::startup;
    GameSettings settings_;  // of the game in play; the mode also in the menu
    bool inputLocked_ = true;
    GameEvent pendingEvent_ = GameEvent::startupOver;
    struct PendingMove {
        std::uint8_t x = 0;
        std::uint8_t y = 0;
        std::uint8_t valid = 0;
    } pendingMove_;
    struct CellMarker {
        Cell cell;
        std::uint8_t shown = 0;
    } marker_;
    LookupResult lastLookupResult_ = LookupResult::none;
    std::uint8_t computerMark_ = markRed;  // the move record's mark of the computer's stone

    // Who the animation timer's ticks are for: the computer's move (the marker blinks twice on
    // the chosen cell, the stone goes down on the fifth tick) or a held browser button.
    enum class TickUser : std::uint8_t { none, moveAnimation, browserRepeat };
    TickUser ticking_ = TickUser::none;
    static constexpr std::uint8_t stoneTick = 4;
    std::uint8_t animationStep_ = 0;  // ticks of the computer's move so far
    BrowseButton heldButton_ = BrowseButton::first;

    // The learning of the last game and how far its pauses have come: -1 no pause, 0 the
    // pause after the win, k the pause on the k-th change.
    LearnOutcome learned_;
    int pauseStep_ = -1;
    bool closingPause_ = false;

    std::uint16_t browseIndex_ = 0;
    LookupObserver* lookupObserver_ = nullptr;
};

}  // namespace quintor
