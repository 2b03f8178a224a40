#pragma once
// The engine reaches the screen and the timers only through these two interfaces. The main
// window implements them with Qt; tests and quintor-lab use recording or headless fakes.
#include <cstdint>
#include <string_view>

#include "game/types.h"
#include "game/win.h"

namespace quintor {

// Message styles of the message line.
inline constexpr int styleBlack = 0;
inline constexpr int styleRed = 1;

// Text fields whose caption the engine writes.
enum class Field { gameBtn, levelText, xlabel, roleText, patternNumberText, patternLevelText };
// Controls whose enabled state the engine sets.
enum class Control { nameEdit, pwEdit, modusgroup, move1group, patternBrowser };
// The colours a cell frame (the keyboard marker) is drawn in; the board colour erases it.
enum class FrameColour { board, markerRed, markerBlue };
enum class MutationKind { added, removed };

// The player's role for the knowledge in use, kept by the account logic: "nieuw" (a name
// without a file yet), "gebruiker" (someone else's file, which does not learn) and "eigenaar".
// The engine only needs to know whether the knowledge may learn. `none` shows no role.
enum class PlayerRole : std::uint8_t { none = 0, newPlayer = 1, user = 2, owner = 3 };

class ViewPort {
  public:
    virtual ~ViewPort() = default;

    virtual void showMessage(int style, std::string_view text) = 0;
    virtual void setText(Field field, std::string_view text) = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;

    // Board box drawing.
    virtual void invalidateBoard() = 0;  // full repaint later: grid, cells, marker
    virtual void drawCell(std::uint8_t value, Cell cell) = 0;
    virtual void drawCellFrame(FrameColour colour, Cell cell) = 0;
    virtual void drawWinLine(const WinLine& line) = 0;
    virtual void setHandCursor(bool hand) = 0;  // board pointer: hand or arrow
    virtual void showPattern(int n) = 0;        // a stored pattern drawn on the board, 0 = blank
    virtual void repaintBoardCells() = 0;       // all cells from the Board, then the marker

    // Move-colour box and the "aan zet" label.
    virtual void showToMove(std::uint8_t colour) = 0;
    virtual void clearToMove() = 0;

    // The settings the flow reads from the window.
    virtual int modeIndex() const = 0;        // 0 "zelflerend", 1 "2 spelers"
    virtual int firstMoveIndex() const = 0;   // 0 "speler", 1 "computer"
    virtual bool mutationsShown() const = 0;  // "toon mutaties"
    virtual void dropFocus() = 0;

    // The wait for "verder...": runs until the game button ends it.
    virtual void waitForContinue() = 0;
    virtual bool continueWaitPending() const = 0;
    virtual void endContinueWait() = 0;

    // The player role, kept by the account logic.
    virtual PlayerRole playerRole() const = 0;
    virtual void refreshPlayerRole() = 0;  // shows the role again in roleText, sets nameEdit
};

enum class TimerId { animation, delayedEvent };

// Timers behave like the toolkit's: enabling or changing the interval of an enabled timer
// restarts its period.
class TimerPort {
  public:
    virtual ~TimerPort() = default;
    virtual void setTimerInterval(TimerId id, unsigned milliseconds) = 0;
    virtual unsigned timerInterval(TimerId id) const = 0;
    virtual void setTimerEnabled(TimerId id, bool enabled) = 0;
    virtual bool timerEnabled(TimerId id) const = 0;
};

}  // namespace quintor
