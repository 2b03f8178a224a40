#pragma once
// The game flow controller: a state machine over the game phase, driven by four events, with
// the computer's move and the pattern browser's paging that share Timer1 with it. Owns the one
// instance of every game record; the main window creates it once and passes it by reference.
#include <cstdint>

#include "game/board.h"
#include "game/ports.h"
#include "game/random.h"
#include "game/win.h"
#include "learn/knowledge.h"
#include "learn/learning.h"
#include "learn/loss.h"
#include "learn/match.h"

namespace quintor {

// GamePhase values.
inline constexpr std::uint8_t phaseStartup = 0;
inline constexpr std::uint8_t phaseMenu = 1;
inline constexpr std::uint8_t phaseComputer = 2;  // self-learning: the computer (red) to move
inline constexpr std::uint8_t phaseHuman = 3;     // self-learning: the human (blue) to move
inline constexpr std::uint8_t phaseRed = 4;       // two players: red to move
inline constexpr std::uint8_t phaseBlue = 5;      // two players: blue to move
inline constexpr std::uint8_t phaseOver = 6;

// GameEvent values.
inline constexpr std::uint8_t eventStartupOver = 0;
inline constexpr std::uint8_t eventGameButton = 1;
inline constexpr std::uint8_t eventComputerStone = 2;
inline constexpr std::uint8_t eventHumanStone = 3;

inline constexpr unsigned startupDelayMs = 2000;
inline constexpr unsigned humanStoneDelayMs = 500;
inline constexpr unsigned animationTickMs = 200;

// Animation steps of Timer1: 0..4 the computer's move, 11..14 the browser's buttons (their
// Tags), 100 a browser button released.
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
    virtual void patternLookedUp(const Board& board, std::uint8_t result, const MatchResult& match,
                                 int patternNumber, unsigned patternLevel) = 0;
};

class Game {
  public:
    Game(ViewPort& view, TimerPort& timers, RandomSource& random);

    // Start-up: clears the board and the move record, builds the line table, phase 0. The
    // window then sets the role, finds the data folder and schedules the start-up event.
    void initialise();

    void handleGameEvent(std::uint8_t event);
    void scheduleEvent(std::uint8_t event, unsigned milliseconds);
    void Timer1Timer();
    void Timer2Timer();
    void gameBtnClick();
    void modusgroupClick();
    void move1groupClick();

    // Places a human stone at the pending move; only for an empty cell while input is open.
    void playHumanMove();
    void placeStone(Cell cell);
    void chooseComputerMove();
    void returnToMenu();

    void showMarker(Cell cell);
    void hideMarker();
    void repaintBoardCells();
    void lockInput();

    // Pattern browser.
    void stepPatternBrowser(std::uint8_t code);
    void browserButtonDown(std::uint8_t tag);  // EPprevBtnMouseDown
    void browserButtonUp();                    // EPprevBtnMouseUp
    void deleteAllKnowledge();                 // KNdeleteBtnClick, before the account event
    void deleteBrowsedPattern();               // KNdelete1BtnClick

    bool selfLearning() const { return view_.modeIndex() == 0; }
    LearnContext learnContext();

    // The game records; one instance each for the whole program.
    Board board;
    BoardCensus census;
    MoveRecord moves;
    LineTable lines;
    KnowledgeTable knowledge;
    PatternMatcher matcher;
    LossRecord loss;
    MatchResult match;

    std::uint8_t phase = phaseStartup;
    std::uint8_t inputLocked = 1;
    std::uint8_t pendingEvent = 0;
    PendingMove pendingMove;
    CellMarker marker;
    std::uint8_t animationStep = 0;
    std::uint8_t lastLookupResult = 0;
    std::uint16_t browseIndex = 0;

    LearnObserver* learnObserver = nullptr;
    LookupObserver* lookupObserver = nullptr;

  private:
    void startGame();
    void selectMode();
    void redToMove();
    void blueToMove();
    void humanToMove();
    void computerToMove();
    void advanceMarker();
    void announceWin(const WinLine& line, int messageIndex);
    void announceDraw();
    // The stone just placed ends the game or hands the turn on.
    void afterStone(std::uint8_t colour, int winMessageIndex, void (Game::*nextTurn)(),
                    bool advance, bool learn = false);
    void clampBrowseIndex();

    ViewPort& view_;
    TimerPort& timers_;
    RandomSource& random_;
};

}  // namespace quintor
