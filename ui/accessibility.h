#pragma once
// What assistive technology (a screen reader, a braille display) learns of the windows: a name,
// and where it helps a description, for every control, the message line as a status line, the
// board box as a 9 x 9 table whose cells read like "B3, blauw", with the keyboard marker as the
// focused cell. Nothing here draws: the windows look exactly the same with or without it. (The
// side windows have interfaces of their own: ui/hall_of_fame_accessible.h, ui/help_accessible.h.)
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/types.h"

class QAccessibleEvent;
class QAccessibleInterface;
class QLabel;
class QWidget;

namespace quintor {

// How a cell reads: its column letter and row digit as shown around the board, then its content
// ("rood", "blauw" or "leeg"), e.g. "B3, blauw".
QString cellAccessibleName(Cell cell, std::uint8_t value);

// The board as the screen shows it, kept in step by the board drawing (every cell drawn, every
// marker frame drawn or erased), so it never reads ahead of or behind the picture. It lives as a
// child of the board box; the board's accessible table reads from it, and it tells assistive
// technology about each change: the marker's first cell in a turn and every other cell it moves
// to take the focus, and a cell whose content changed (a stone placed by either side, the board
// cleared) renames itself. It also keeps the window's notice, a notification that tells each new
// message of the message line, every stone placed ("E4, blauw", the computer's "G1, rood") and
// the five of a won game, so they are heard without looking for them (a screen reader does not
// speak a table cell's new name).
class BoardAccessibility : public QObject {
    Q_OBJECT
  public:
    explicit BoardAccessibility(QWidget* board);
    ~BoardAccessibility() override;
    // The one that belongs to a board box, or none.
    static BoardAccessibility* of(const QObject* board);

    std::uint8_t value(Cell cell) const { return cells_[static_cast<std::size_t>(index(cell))]; }
    bool markerShown() const { return markerShown_; }
    Cell markerCell() const { return marker_; }

    // The board drawing reports here.
    void cellDrawn(std::uint8_t value, Cell cell);
    void markerDrawn(bool shown, Cell cell);
    // The five of a won game, ringed from one end to the other: the notice names them.
    void winLineDrawn(Cell from, Cell to);
    // A side is to move: where the marker shows next is announced, even on the cell it was.
    void turnStarted();
    // The message line shows a text. With a stone placed where the focus is not, it goes out as
    // the window's notice; the message line is the window's live status.
    void messageShown(const QString& text);
    const QString& notice() const { return notice_; }
    // Something else the window tells as it changes (the level, the role, a refused key, what a
    // reading key reads): it goes out with the next notice, after the stone and the message.
    void say(const QString& text);
    // The threats the last stone placed made ("rood vier: D4 E4 F4 G4"): told with the stone.
    void threatsMade(const QString& text);

    // What the reading keys read, from the board as drawn; nothing moves. The last stone of
    // each side; the marker's row, column or both diagonals, stones only ("rij 4: B4 blauw, E4
    // rood", "rij 4 leeg"); every stone of one colour; the status line with the number of
    // stones and the marker's cell.
    QString lastMoves() const;
    QString markerRow() const;
    QString markerColumn() const;
    QString markerDiagonals() const;
    QString stonesOf(std::uint8_t colour) const;
    QString turnAndCount() const;

    // Where the change events go; by default to the toolkit, which passes them on to the
    // desktop's accessibility bus while a client listens.
    std::function<void(QAccessibleEvent& event)> eventSink;
    // Whether the board takes a player's keys now. A marker drawn while it does not (the
    // computer's choice blinking, a stone being placed) is no focus: it neither moves the
    // focus nor speaks. Unset, every marker counts.
    std::function<bool()> takesInput;

    static constexpr int index(Cell cell) { return cell.y * boardSize + cell.x; }

  private:
    bool listened() const;
    void send(QAccessibleEvent& event);
    void scheduleNotice();
    void sendNotice();
    QAccessibleInterface* cellInterface(Cell cell) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void sendMarkerFocus();
    // The stones on the line through the marker in direction (dx, dy), named by `title`.
    QString lineThroughMarker(int dx, int dy, const QString& title) const;

    QWidget* board_;
    std::array<std::uint8_t, cellCount> cells_{};  // by index(): rows from the top, then columns
    Cell marker_{};
    bool markerShown_ = false;
    Cell focused_{};  // the cell the focus last went to in this turn
    bool focusSent_ = false;
    // What the next notice tells: the last stone placed, the last message shown.
    Cell placedStone_{};
    bool stonePending_ = false;
    QString winLine_;  // "C5 tot G5" until the next notice
    QString pendingMessage_;
    QString threats_;                  // told with the stone
    QStringList sayings_;              // told after the message
    QString shownMessage_;             // what the message line shows
    std::array<Cell, 3> lastStone_{};  // by colour (red 1, blue 2)
    std::array<bool, 3> hasLastStone_{};
    bool noticeScheduled_ = false;
    QString notice_;
    std::vector<unsigned> sentNotices_;  // the interfaces of the last notices sent
};

// The toolkit asks this file's interface factory for the windows' own controls, and every
// accessibility event passes deliverMasked on its way to the platform. Called by the first
// window, before it builds its controls; calling it again changes nothing.
void installAccessibility();

// How a control reads where the toolkit's own reading is not enough; each window says it where
// it builds the control, after the control's texts and handlers are set. (A control that
// announced itself while it was being built drops that first interface, so the next query asks
// the factory.)
// A window with a live notice, its last accessible child: the main window's tells each message,
// the stones placed and the won five (BoardAccessibility).
void readAsWindow(QWidget* window);
// A picture button, or a speed button, pressed through its action; a speed button with a
// mouse-down handler steps once per press.
void readAsButton(QWidget* button);
// A picture button that opens a web address.
void readAsLink(QWidget* button);
// The message line: a status line whose name is the message it shows.
void readAsStatusLine(QLabel* label);
// A static text read by the words beside it on screen and what it shows: "level: 3".
void readWithCaption(QLabel* label, const QString& caption);
// A paint box that shows a picture.
void readAsPicture(QWidget* box);

// A masked field's text never reaches assistive technology: a text event of a password field
// (typed, deleted or replaced text, which the toolkit sends in clear) goes to `deliver` with
// the field's masking character in place of every character; any other event goes as it is.
// installAccessibility routes the toolkit's accessibility events through it.
void deliverMasked(QAccessibleEvent* event, void (*deliver)(QAccessibleEvent*));

}  // namespace quintor
