#pragma once
// The developer's debug view "debug": a board of its own with the matched rectangle and key cell
// of the computer's last pattern lookup, and the live move list of the current game.
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "game/board.h"
#include "play/flow.h"
#include "ui/board_grid.h"
#include "ui/widgets/controls.h"

namespace quintor {

struct DebugSnapshot {
    std::array<std::uint8_t, cellCount> cells{};  // cell (x, y) at 9x + y
    // The highlighted rectangle, first and last column and row inclusive.
    std::uint8_t regionX1 = 0, regionY1 = 0;
    std::uint8_t regionX2 = 0, regionY2 = 0;
    std::uint8_t markX = 0, markY = 0;  // the crossed cell
    std::string captionSuffix;
};

class DebugWindow : public QWidget, public LookupObserver {
    Q_OBJECT
  public:
    explicit DebugWindow(const MoveRecord& moves, QWidget* parent = nullptr);

    // Shows the window (not modally) and brings it to the front.
    void showDebug();

    void gameboxPaint();
    void drawSnapshotBoard();
    void drawSnapshotStones();
    void drawMoveList();

    // Every pattern lookup of the computer: the board as it was looked at, the matched
    // rectangle and key cell, and which pattern answered.
    void patternLookedUp(const Board& board, LookupResult result, const MatchResult& match,
                         int patternNumber, unsigned patternLevel) override;

    // A pixel of the window's client area right of the board (the move list), for tests.
    QColor listPixel(int x, int y) const;

    DebugSnapshot snapshot;
    widgets::PaintBox* gamebox;

    static constexpr int cellPitch = boardCellPitch;
    static constexpr int listLeft = 504;  // where the move list's surface starts in the window

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void drawMoves(widgets::Canvas& c);

    const MoveRecord& moves_;
    widgets::PaintBox* listbox_;
};

}  // namespace quintor
