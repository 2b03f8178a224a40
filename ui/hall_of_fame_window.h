#pragma once
// The hall-of-fame window "Quintor : ranglijst": the ranking list inside a bevelled gradient
// frame, wiped in row by row on a 25 ms timer every time the list area is repainted.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "play/phase.h"
#include "store/hall_of_fame.h"
#include "ui/widgets/controls.h"

namespace quintor {

// One entry as the hall-of-fame store delivers it, best first.
struct HallOfFameRow {
    std::string name;            // 0..10 single-byte characters
    std::uint32_t rankWord = 0;  // level and date, see packRankWord

    unsigned level() const { return rankLevel(rankWord); }
    CalendarDate date() const { return rankDate(rankWord); }
};
using HallOfFameList = std::vector<HallOfFameRow>;
// Reads the list afresh from the hall-of-fame file (the entries it could read).
using HallOfFameLoader = std::function<HallOfFameList()>;

// A date as the list shows it: day, month and year without leading zeros, "7-3-2008".
QString rankingDateWords(CalendarDate date);

// The list area: a paint box that assistive technology reads as the list of entries.
class RankingBox : public widgets::PaintBox {
    Q_OBJECT
  public:
    using widgets::PaintBox::PaintBox;
};

class HallOfFameWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HallOfFameWindow(QWidget* parent = nullptr);

    // Loads the list and shows the window modally; returns when it has been closed.
    void showHallOfFame(const HallOfFameLoader& loadHallOfFame);
    // Everything showHallOfFame does before the window is shown.
    void prepareHallOfFame(const HallOfFameLoader& loadHallOfFame);

    // Handlers.
    void FormPaint();
    void drawGradientFrame();
    void scoreboxPaint();
    void Timer1Timer();
    void ScrollBar1Change();
    void FormKeyPress(int character);

    int nextRow() const { return nextRow_; }
    // The entry the arrow keys read (from 0), -1 before the first key.
    int readEntry() const { return readEntry_; }
    int hallOfFameCount() const { return int(entries_.size()); }
    const HallOfFameList& entries() const { return entries_; }
    // A pixel of the window's own surface (the frame), for tests.
    QColor formPixel(int x, int y) const { return formCanvas_.pixel(x, y); }

    RankingBox* scorebox;
    QScrollBar* ScrollBar1;
    QLabel* rankHeading;
    QLabel* nameHeading;
    QLabel* levelHeading;
    QLabel* dateHeading;
    QLabel* closeHint;
    widgets::Timer* wipeTimer;

    static constexpr int rowCount = 25;
    static constexpr int rowHeight = 25;
    // All 100 entries can be reached: position p shows ranks p + 1 .. p + 25.
    static constexpr int lastPosition = 100 - rowCount;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    widgets::Font listFont() const;
    // The keys read entry `entry` (from 0), scrolled into view.
    void readEntryAt(int entry);

    QImage formImage_;
    widgets::Canvas formCanvas_;
    HallOfFameList entries_;
    int nextRow_ = 1;
    int readEntry_ = -1;
};

// The main window's hall-of-fame icon. Only in the menu phase: with a hall-of-fame file at
// `hallOfFamePath` the window is shown and the board repainted after it closes; without one
// the message line says so in red.
struct HofimageActions {
    std::function<void()> showHallOfFame;
    std::function<void()> repaintBoardCells;
    std::function<void(int style, const QString& text)> showMessage;
};
void hofimageClick(GamePhase gamePhase, const QString& hallOfFamePath,
                   const HofimageActions& actions);

}  // namespace quintor
