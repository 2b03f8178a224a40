#pragma once
// What the flow controller reports, in the game's own words, and the two timers it runs on.
// The main window implements both and maps each report to its widgets in one place; tests
// record the reports and drive the timers by hand; quintor-lab keeps only what it prints.
#include <cstdint>
#include <optional>

#include "game/board.h"
#include "game/message_style.h"
#include "game/types.h"
#include "game/win.h"
#include "learn/knowledge.h"
#include "learn/learning.h"
#include "text/text_id.h"

namespace quintor {

class GameView {
  public:
    virtual ~GameView() = default;

    // The message line, black (styleBlack) or red (styleRed): the text of `message` with its
    // numbers; TextId::none empties the line.
    virtual void messageShown(int style, const Message& message) = 0;

    // A game begins: the board is drawn afresh, the settings and the browser are closed, the
    // game button reads "stop" and the browser's number and level are cleared.
    virtual void gameStarted() = 0;
    // The menu: the game button reads "start"; the settings and the browser open, as far as
    // the mode allows (the name and the first move only for self-learning).
    virtual void menuShown(bool selfLearning) = 0;
    // Another mode was chosen in the menu: self-learning shows the player's role again, two
    // players show none.
    virtual void modeSelected(bool selfLearning) = 0;

    // The board: a stone placed; every cell shown again from the Board; the keyboard marker
    // drawn (in the colour of the side to move) or taken away.
    virtual void stonePlaced(Cell cell, std::uint8_t colour) = 0;
    virtual void boardShown(const Board& board) = 0;
    virtual void markerShown(Cell cell, std::uint8_t colour) = 0;
    virtual void markerHidden(Cell cell) = 0;
    // Whether a click or a key may place a stone now.
    virtual void boardInputChanged(bool open) = 0;

    // Whose turn it is (cellRed or cellBlue), or nobody's.
    virtual void turnShown(std::uint8_t colour) = 0;
    virtual void turnCleared() = 0;

    // The five of the winner, ringed on the board after the winner's message.
    virtual void gameWon(const WinLine& line, std::uint8_t winner) = 0;

    // The number of patterns (the level); the level of the attacking pattern the computer
    // follows, or none.
    virtual void levelShown(unsigned level) = 0;
    virtual void attackLevelShown(std::optional<unsigned> level) = 0;

    // A pattern drawn on the board with its number and level; number 0 is the blank grid. A
    // mutation is a pattern that learning added or removed, shown with its number at the
    // moment of the change.
    virtual void patternShown(int number, const ErrorPattern* pattern) = 0;
    virtual void mutationShown(const Mutation& mutation) = 0;

    // A learning pause: the game button reads "verder..." until the player goes on.
    virtual void pauseShown(bool waiting) = 0;
    // The pause after the knowledge was saved on closing has run out: the window closes.
    virtual void closingPauseOver() = 0;
};

enum class TimerId { animation, delayedEvent };

// Timers behave as the window's do: enabling one, or changing the interval of an enabled one,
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
