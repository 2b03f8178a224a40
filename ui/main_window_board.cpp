// The main window's board: painting the grid, the stones, the keyboard marker and the won five,
// the cell under the mouse, and the keys the window sees before the focused control (the board's
// arrows, Enter and Space during a game; in the menu the keys that go on to the focused control).
#include <QKeyEvent>
#include <QMouseEvent>

#include "game/threats.h"
#include "store/password.h"
#include "ui/accessibility.h"
#include "ui/main_window.h"
#include "ui/words.h"

namespace quintor {

namespace {

// Typed characters that place a stone at the marker.
constexpr int typedReturn = '\r';
constexpr int typedSpace = ' ';

}  // namespace

void MainWindow::createBoard() {
    gamebox = new widgets::PaintBox(this);
    gamebox->setBackground(boardColour);
    widgets::place(gamebox, boardLeft, boardTop, boardPixels, boardPixels);
    gamebox->setMouseTracking(true);
    gamebox->onPaint = [this] { gameboxPaint(); };
    gamebox->onMouseMove = [this](int x, int y) { gameboxMouseMove(x, y); };
    gamebox->onMouseDown = [this](Qt::MouseButton, int, int) { gameboxMouseDown(); };
    // What a screen reader reads of the board: its cells as drawn, the marker where the player
    // moves it.
    auto* board = new BoardAccessibility(gamebox);
    // After the end of a game the marker walks the final position until the next game.
    board->takesInput = [this] {
        return game_.boardInputOpen() ||
               (game_.phase() == GamePhase::over && !game_.learningPaused());
    };
}

// ---- Painting

void MainWindow::gameboxPaint() {
    dropFocus();
    // During a game the board takes the focus, a stop on the way to the game button by Tab.
    if (gamebox->focusPolicy() != Qt::NoFocus) gamebox->setFocus(Qt::OtherFocusReason);
    widgets::Canvas& c = gamebox->canvas();
    c.fillRect(0, 0, boardPixels, boardPixels, boardColour);
    drawBoardGrid(c, boardPixels, boardPixels);
    game_.repaintBoardCells();
}

void MainWindow::drawCell(std::uint8_t value, Cell cell) {
    widgets::Canvas& c = gamebox->canvas();
    const int X = cell.x * cellPitch, Y = cell.y * cellPitch;
    c.fillRect(X + 1, Y + 1, X + cellPitch, Y + cellPitch, boardColour);
    if (value == cellRed)
        c.draw(X + 3, Y + 3, redball_);
    else if (value == cellBlue)
        c.draw(X + 3, Y + 3, blueball_);
    if (auto* a = BoardAccessibility::of(gamebox)) a->cellDrawn(value, cell);
}

void MainWindow::drawCellFrame(const QColor& colour, Cell cell) {
    widgets::Canvas& c = gamebox->canvas();
    c.pen.width = 1;
    c.pen.color = colour;
    const int X = cell.x * cellPitch, Y = cell.y * cellPitch;
    for (int i = 0; i < 2; ++i) {
        const int l = X + 2 + i, t = Y + 2 + i, r = X + 53 - i, b = Y + 53 - i;
        c.polyline({{l, t}, {l, b}, {r, b}, {r, t}, {l, t}});
    }
    if (auto* a = BoardAccessibility::of(gamebox)) a->markerDrawn(colour != boardColour, cell);
}

void MainWindow::repaintBoardCells() {
    game_.repaintBoardCells();
}

void MainWindow::setHandCursor(bool hand) {
    gamebox->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MainWindow::dropFocus() {
    if (QWidget* f = focusWidget()) f->clearFocus();
}

void MainWindow::stonePlaced(Cell cell, std::uint8_t colour) {
    drawCell(colour, cell);
    auto* a = BoardAccessibility::of(gamebox);
    if (!a) return;
    // The threats the stone made, told with it: "rood vier: D4 E4 F4 G4".
    const Threats threats = threatsMadeBy(game_.board(), cell);
    QStringList said;
    for (std::uint8_t i = 0; i < threats.count; ++i) {
        const Threat& t = threats.threat[i];
        QStringList stones;
        for (std::uint8_t n = 0; n < t.stoneCount; ++n)
            stones << cellAccessibleName(t.stones[n], cellEmpty).section(QLatin1Char(','), 0, 0);
        said << (t.colour == cellRed ? wordsOf(TextId::red) : wordsOf(TextId::blue)) +
                    QLatin1Char(' ') +
                    wordsOf(t.kind == ThreatKind::four ? TextId::fourInLine : TextId::openThree) +
                    QStringLiteral(": ") + stones.join(QLatin1Char(' '));
    }
    a->threatsMade(said.join(QStringLiteral(". ")));
}

void MainWindow::boardShown(const Board& board) {
    for (std::uint8_t y = 0; y < boardSize; ++y)
        for (std::uint8_t x = 0; x < boardSize; ++x) drawCell(board.at(x, y), Cell{x, y});
}

void MainWindow::markerShown(Cell cell, std::uint8_t colour) {
    drawCellFrame(colour == cellRed ? markerRed : markerBlue, cell);
}

void MainWindow::markerHidden(Cell cell) {
    drawCellFrame(boardColour, cell);
}

void MainWindow::boardInputChanged(bool open) {
    // An open board shows the hand only once the pointer moves over an empty cell.
    if (!open) setHandCursor(false);
}

void MainWindow::gameWon(const WinLine& line, std::uint8_t) {
    // Yellow rings round the five.
    const int dx = line.startX < line.endX ? 1 : line.startX > line.endX ? -1 : 0;
    const int dy = line.startY < line.endY ? 1 : line.startY > line.endY ? -1 : 0;
    widgets::Canvas& c = gamebox->canvas();
    c.pen = {QColor(255, 255, 0), 2};
    c.brush.clear = true;
    for (int i = 0; i < 5; ++i) {
        const int X = (line.startX + i * dx) * cellPitch, Y = (line.startY + i * dy) * cellPitch;
        c.ellipse(X + 6, Y + 6, X + 49, Y + 49);
    }
    c.brush.clear = false;
    if (auto* a = BoardAccessibility::of(gamebox))
        a->winLineDrawn({line.startX, line.startY}, {line.endX, line.endY});
}

// ---- The mouse

CellAt cellAtPoint(int X, int Y) {
    if (X < 0 || Y < 0 || X >= boardPixels || Y >= boardPixels) return {};
    // The last pixel column and row count as the ones before them.
    if (X == boardPixels - 1) X = boardPixels - 2;
    if (Y == boardPixels - 1) Y = boardPixels - 2;
    CellAt c;
    c.x = static_cast<std::uint8_t>(X / cellPitch);
    c.y = static_cast<std::uint8_t>(Y / cellPitch);
    const int mx = X % cellPitch, my = Y % cellPitch;
    c.valid = (mx >= 6 && mx <= 49 && my >= 6 && my <= 49) ? 1 : 0;
    return c;
}

void MainWindow::gameboxMouseMove(int X, int Y) {
    if (!game_.boardInputOpen()) return;
    const CellAt c = cellAtPoint(X, Y);
    if (c == hover_) return;
    setHandCursor(c.valid && game_.board().at(c.x, c.y) == cellEmpty);
    hover_ = c;
}

void MainWindow::gameboxMouseDown() {
    if (hover_.valid && game_.clickCell(Cell{hover_.x, hover_.y})) hover_.valid = 0;
}

// ---- The keys, seen by the window before the focused control

bool MainWindow::FormKeyDown(int qtKey) {
    if (game_.inMenu()) {
        switch (qtKey) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (pwEdit->hasFocus()) {
                    pwBtnClick();
                } else if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
                           button && !qobject_cast<widgets::SpeedButton*>(button)) {
                    // Return toggles the check box and picks a radio item, as Space does; the
                    // window's own buttons take Return themselves.
                    button->click();
                    return true;
                }
                return false;
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Space:
                // The focused control's own keys: arrows move within a radio group, Space
                // presses a button or toggles the check box.
                return false;
            case Qt::Key_Delete:
                // Puts the owner's name back for a user; any other role's name changes only
                // through its field (nameEditChanged).
                if (store_.role() == PlayerRole::user) accountEvent(AccountEvent::nameEdited);
                return false;
            default:
                return true;
        }
    }
    if (readingKey(qtKey)) return true;
    // A focused button takes Space and Return itself; the board takes them when it has the
    // focus (or nothing has).
    if (buttonFocused() &&
        (qtKey == Qt::Key_Space || qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter))
        return false;
    // Every other key draws the marker again where it is.
    const int dx = qtKey == Qt::Key_Left ? -1 : qtKey == Qt::Key_Right ? 1 : 0;
    const int dy = qtKey == Qt::Key_Up ? -1 : qtKey == Qt::Key_Down ? 1 : 0;
    if ((dx != 0 || dy != 0) && !game_.boardInputOpen() && game_.phase() != GamePhase::over)
        tell(wordsOf(TextId::computerMoving));
    game_.moveMarker(dx, dy);
    return true;
}

// The keys that read the board without moving the marker, and a cell's name typed to jump to
// it ("e4": its column letter, then its row digit). True when the key was one of them.
bool MainWindow::readingKey(int qtKey) {
    const BoardAccessibility* board = BoardAccessibility::of(gamebox);
    if (!board) return false;
    const int column = typedColumn_;
    typedColumn_ = -1;
    switch (qtKey) {
        case Qt::Key_L:
            tell(board->lastMoves());
            return true;
        case Qt::Key_R:
            tell(board->markerRow());
            return true;
        case Qt::Key_K:
            tell(board->markerColumn());
            return true;
        case Qt::Key_X:
            tell(board->markerDiagonals());
            return true;
        case Qt::Key_N:
            tell(board->stonesOf(cellRed));
            return true;
        case Qt::Key_M:
            tell(board->stonesOf(cellBlue));
            return true;
        case Qt::Key_W:
            tell(board->turnAndCount());
            return true;
        default:
            break;
    }
    if (qtKey >= Qt::Key_A && qtKey < Qt::Key_A + boardSize) {
        typedColumn_ = qtKey - Qt::Key_A;
        return true;
    }
    if (column >= 0 && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        const int row = qtKey - Qt::Key_0;
        if (row >= boardSize) {
            tell(wordsOf(TextId::cannotJump));
        } else if (!game_.boardInputOpen() && game_.phase() != GamePhase::over) {
            tell(wordsOf(TextId::computerMoving));
        } else {
            const Cell at = game_.markerCell();
            game_.moveMarker(column - at.x, row - at.y);
        }
        return true;
    }
    return false;
}

void MainWindow::tell(const QString& text) {
    if (auto* a = BoardAccessibility::of(gamebox)) a->say(text);
}

int MainWindow::FormKeyPress(int ch) {
    if (nameEdit->hasFocus()) {
        ch = filterNameKey(ch);
    } else if (pwEdit->hasFocus()) {
        ch = filterPasswordKey(ch);
    } else if ((ch == typedReturn || ch == typedSpace) && !buttonFocused() && !game_.inMenu()) {
        if (game_.playAtMarker()) {
            hover_.valid = 0;
        } else if (!game_.boardInputOpen() && game_.phase() != GamePhase::over) {
            tell(wordsOf(TextId::computerMoving));
        } else if (game_.phase() != GamePhase::over &&
                   game_.board().at(game_.markerCell()) != cellEmpty) {
            tell(wordsOf(TextId::cellTaken));
        }
    }
    return ch;
}

bool MainWindow::editingKey(const QKeyEvent* key) {
    if (key->matches(QKeySequence::SelectAll)) return true;
    const Qt::KeyboardModifiers moves =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier;
    if (key->modifiers() & ~moves) return false;
    switch (key->key()) {
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        case Qt::Key_Backspace:
            return !(key->modifiers() & Qt::ControlModifier);
        default:
            return false;
    }
}

bool MainWindow::buttonFocused() const {
    const QWidget* f = focusWidget();
    return qobject_cast<const QAbstractButton*>(f) ||
           qobject_cast<const widgets::PictureButton*>(f);
}

int MainWindow::filterNameKey(int ch) {
    return static_cast<int>(quintor::filterNameKey(static_cast<char32_t>(ch)).value_or(0));
}

int MainWindow::filterPasswordKey(int ch) {
    return static_cast<int>(quintor::filterPasswordKey(static_cast<char32_t>(ch)).value_or(0));
}

// A key pressed in the window, before the focused control sees it: the key-down and the
// character it types, as FormKeyDown and FormKeyPress take them. True when the control is not
// to see it. The desktop's keys never come here: they are the window's actions.
bool MainWindow::previewKey(QKeyEvent* key) {
    // Focus navigation keys are the toolkit's own; the window's key handlers never see them.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    // The text fields' usual editing keys move and select within the field; they type nothing.
    if ((nameEdit->hasFocus() || pwEdit->hasFocus()) && editingKey(key)) return false;
    const bool swallowed = FormKeyDown(key->key());
    int typed = 0;
    const QString text = key->text();
    // Delete carries the character 127 on X11; it is a key, not a typed character.
    if (text.size() == 1 && text[0].unicode() < 256 && text[0].unicode() != 127)
        typed = text[0].unicode();
    const int ch = typed != 0 ? FormKeyPress(typed) : 0;
    // A character the key filters refused never reaches the field.
    if (typed != 0 && ch == 0) return true;
    // The typed character still reaches an edit field after a swallowed key-down.
    const bool toEdit = ch != 0 && (nameEdit->hasFocus() || pwEdit->hasFocus());
    return swallowed && !toEdit;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // While a store command runs the window paints but takes no input, and no close: the
    // command is half done.
    if (accountCommandRunning()) {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                return true;
            case QEvent::Close:
                if (watched != this) break;
                event->ignore();
                return true;
            default:
                break;
        }
    }
    // The middle button pastes the selection on X11; the name takes typed keys only.
    if (watched == nameEdit &&
        (event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    // A key goes first to the focused control, or to the window when none has the focus or the
    // board has it (the board leaves its keys to the window); a key the control leaves alone
    // travels on to its parents and is not handled again.
    QWidget* first = focusWidget() && focusWidget() != gamebox ? focusWidget() : this;
    if (watched != first) return false;
    return previewKey(static_cast<QKeyEvent*>(event));
}

}  // namespace quintor
