#pragma once
// The game flow controller: a state machine over the game phase, driven by four events, with
// the computer's move and the pattern browser's paging that share the animation timer with it. Owns
// the one instance of every game record; the main window creates it once and passes it by
// reference.
#include <cstdint>

#include "game/board.h"
#include "game/ports.h"
#include "game/random.h"
#include "game/win.h"
#include "learn/knowledge.h"
#include "learn/learning.h"
#include "learn/loss.h"
#include "learn/match.h"
#include "play/phase.h"

namespace quintor {

inline constexpr unsigned startupDelayMs = 2000;
inline constexpr unsigned humanStoneDelayMs = 500;
inline constexpr unsigned animationTickMs = 200;
// A held "<" or ">" repeats after browseRepeatDelayMs, each repeat browseRepeatSpeedUpMs
// sooner, down to animationTickMs.
inline constexpr unsigned browseRepeatDelayMs = 500;
inline constexpr unsigned browseRepeatSpeedUpMs = 50;

// Animation steps of the animation timer: 0..4 the computer's move, 11..14 the browser's buttons
// (their Tags), 100 a browser button released.
inline constexpr std::uint8_t computerStoneStep = 4;
inline constexpr std::uint8_t browseFirst = 11;
inline constexpr std::uint8_t browsePrevious = 12;
inline constexpr std::uint8_t browseNext = 13;
inline constexpr std::uint8_t browseLast = 14;
inline constexpr std::uint8_t browseReleased = 100;

struct PendingMove {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t valid = 0;
};

struct CellMarker {
    Cell cell;
    std::uint8_t shown = 0;
};

// Told of every pattern lookup of the computer (for the debug view) and of learning.
class LookupObserver {
  public:
    virtual ~LookupObserver() = default;
    virtual void patternLookedUp(const Board& board, LookupResult result, const MatchResult& match,
                                 int patternNumber, unsigned patternLevel) = 0;
};

// The window talks to the controller in intents: a click on a cell, a marker move, the game
// button, the settings, the browser's buttons. It reads back only what it shows or gates on.
class Game {
  public:
    Game(ViewPort& view, TimerPort& timers, RandomSource& random);

    // Start-up: clears the board and the move record, builds the line table, phase startup. The
    // window then sets the role, finds the data folder and schedules the start-up event.
    void initialise();

    void handleGameEvent(GameEvent event);
    void scheduleEvent(GameEvent event, unsigned milliseconds);
    void Timer1Timer();
    void Timer2Timer();
    void gameBtnClick();
    void modusgroupClick();
    void move1groupClick();

    // A stone for the player at `cell` (a click on the board): taken when board input is open
    // and the cell is empty; returns whether it was.
    bool clickCell(Cell cell);
    // Enter or space: a stone on the marker's cell, on the same terms, in a player's turn.
    bool playAtMarker();
    // An arrow key: the marker steps by (dx, dy) within the board and is drawn again; nothing
    // happens while board input is closed or no marker is shown.
    void moveMarker(int dx, int dy);
    void repaintBoardCells();

    GamePhase phase() const { return phase_; }
    bool inMenu() const { return phase_ == GamePhase::menu; }
    bool boardInputOpen() const { return !inputLocked_; }
    Cell markerCell() const { return marker_.cell; }
    // The cell of the stone about to be placed: the computer's choice during its animation.
    Cell pendingMove() const { return {pendingMove_.x, pendingMove_.y}; }
    LookupResult lastLookupResult() const { return lastLookupResult_; }
    std::uint8_t animationStep() const { return animationStep_; }
    bool selfLearning() const { return view_.modeIndex() == 0; }

    // The computer's turn: the pattern lookup or the basic strategy, then the animation.
    void chooseComputerMove();

    // Pattern browser.
    std::uint16_t browseIndex() const { return browseIndex_; }
    void browserButtonDown(std::uint8_t tag);  // EPprevBtnMouseDown
    void browserButtonUp();                    // EPprevBtnMouseUp
    void deleteAllKnowledge();                 // KNdeleteBtnClick, before the account event
    void deleteBrowsedPattern();               // KNdelete1BtnClick
    // Nothing shown, and "X 1" idle until the next paging press: after a load, "X alle" and
    // every change of the player's role the table may hold other patterns.
    void resetPatternBrowser();

    void setLearnObserver(LearnObserver* observer) { learnObserver_ = observer; }
    void setLookupObserver(LookupObserver* observer) { lookupObserver_ = observer; }
    LookupObserver* lookupObserver() const { return lookupObserver_; }

    // The game records; one instance each for the whole program.
    Board board;
    BoardCensus census;
    MoveRecord moves;
    LineTable lines;
    KnowledgeTable knowledge;
    PatternMatcher matcher;
    LossRecord loss;
    MatchResult match;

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
    void announceWin(const WinLine& line, int messageIndex);
    void announceDraw();
    // The stone just placed ends the game or hands the turn on.
    void afterStone(std::uint8_t colour, int winMessageIndex, void (Game::*nextTurn)(),
                    bool advance, bool learn = false);
    void stepPatternBrowser(std::uint8_t code);
    void clampBrowseIndex();
    LearnContext learnContext();

    ViewPort& view_;
    TimerPort& timers_;
    RandomSource& random_;

    GamePhase phase_ = GamePhase::startup;
    bool inputLocked_ = true;
    GameEvent pendingEvent_ = GameEvent::startupOver;
    PendingMove pendingMove_;
    CellMarker marker_;
    std::uint8_t animationStep_ = 0;
    LookupResult lastLookupResult_ = LookupResult::none;
    std::uint16_t browseIndex_ = 0;
    LearnObserver* learnObserver_ = nullptr;
    LookupObserver* lookupObserver_ = nullptr;
};

}  // namespace quintor
