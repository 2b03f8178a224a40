// The main window's handlers: clicks on the icons and buttons, the close offer, painting,
// the mouse over the board and the icons, and the keys.
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>
#include <QWindow>
#include <utility>

#include "ui/debug_window.h"
#include "ui/hall_of_fame_window.h"
#include "ui/help_window.h"
#include "ui/main_window.h"

#ifndef QUINTOR_WEBSITE
#define QUINTOR_WEBSITE "https://example.org/"
#endif

namespace quintor {

namespace {

// Key codes of the board and menu keys.
constexpr int keyEnter = 13;
constexpr int keyLeft = 37;
constexpr int keyUp = 38;
constexpr int keyRight = 39;
constexpr int keyDown = 40;
constexpr int keyDelete = 46;
constexpr int keySpace = 32;
constexpr int keyOther = 0;

int keyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return keyEnter;
        case Qt::Key_Left:
            return keyLeft;
        case Qt::Key_Up:
            return keyUp;
        case Qt::Key_Right:
            return keyRight;
        case Qt::Key_Down:
            return keyDown;
        case Qt::Key_Delete:
            return keyDelete;
        case Qt::Key_Space:
            return keySpace;
        default:
            // Qt names printable keys by their character ('.' is 46, like Delete): every other
            // key gets a code that no handler acts on.
            return keyOther;
    }
}

}  // namespace

// ---- Clicks: the side windows and the logo (the account and the files: main_window_account.cpp)

void MainWindow::hofimageClick() {
    HofimageActions actions;
    actions.showHallOfFame = [this] {
        if (!hofform_) return;
        hofform_->showHallOfFame([this] {
            HallOfFame list;
            store_.loadHallOfFame(list);
            HallOfFameList rows;
            for (int n = 0; n < list.hallOfFameCount; ++n) {
                const HallOfFameEntry& e = list.entries[static_cast<std::size_t>(n)];
                rows.push_back({e.nameText(), e.rankWord});
            }
            return rows;
        });
    };
    actions.repaintBoardCells = [this] { repaintBoardCells(); };
    actions.showMessage = [this](int style, const QString& text) {
        showMessage(style, text.toStdString());
    };
    quintor::hofimageClick(game_.phase(), store_.dataPaths().hallOfFamePath, actions);
}

void MainWindow::HelpImageClick() {
    if (!game_.inMenu()) return;
    if (helpform_) helpform_->showHelp();
    repaintBoardCells();
}

void MainWindow::showDebugView() {
    if (debugform_) debugform_->showDebug();
}

void MainWindow::korvelClick() {
    QDesktopServices::openUrl(QUrl(QStringLiteral(QUINTOR_WEBSITE)));
}

// ---- Painting and the mouse over the icons

void MainWindow::gameboxPaint() {
    dropFocus();
    widgets::Canvas& c = gamebox->canvas();
    c.fillRect(0, 0, boardPixels, boardPixels, boardColour);
    drawBoardGrid(c, boardPixels, boardPixels);
    game_.repaintBoardCells();
}

void MainWindow::FormPaint() {
    widgets::Canvas& c = surface->canvas();
    c.pen.width = 1;
    const int left = boardLeft - 5, top = boardTop - 5;
    const int right = boardLeft + boardPixels + 4, bottom = boardTop + boardPixels + 4;
    for (int i = 0; i <= 4; ++i) {
        const int g = 128 + 16 * i;
        c.pen.color = QColor(g, g, g);
        c.polyline({{right - i, top + i},
                    {left + i, top + i},
                    {left + i, bottom - i},
                    {right - i, bottom - i},
                    {right - i, top + i}});
    }
    c.font = arial(18);
    c.font.name = QStringLiteral("arial");
    c.transparentText = true;
    for (int n = 0; n < boardSize; ++n) {
        c.textOut(boardLeft - 20, boardTop + n * cellPitch + 15, QString::number(n));
        c.textOut(boardLeft + n * cellPitch + 20, boardTop + boardPixels + 10,
                  QString(QChar('A' + n)));
    }
    for (QWidget* icon : {static_cast<QWidget*>(openIcon), static_cast<QWidget*>(saveIcon),
                          static_cast<QWidget*>(hallOfFameIcon), static_cast<QWidget*>(helpIcon)}) {
        frameIcon(icon, iconGrey);
    }
}

void MainWindow::frameIcon(QWidget* picture, const QColor& colour) {
    widgets::Canvas& c = surface->canvas();
    const int L = picture->x(), T = picture->y(), W = picture->width(), H = picture->height();
    // The closed path (L - 2, T - 2), (L - 2, T + H + 1), (L + W + 1, T + H + 1),
    // (L + W + 1, T - 2) in a pen of width 2, which covers the pixel before and the pixel on
    // each point of the path: four bars whose corners meet exactly, with no stub beyond them.
    const int left = L - 3, top = T - 3, right = L + W + 2, bottom = T + H + 2;  // exclusive
    c.fillRect(left, top, right, top + 2, colour);
    c.fillRect(left, bottom - 2, right, bottom, colour);
    c.fillRect(left, top, left + 2, bottom, colour);
    c.fillRect(right - 2, top, right, bottom, colour);
}

void MainWindow::OpenImageMouseMove(QWidget* picture) {
    if (picture == hoveredIcon_) return;
    if (hoveredIcon_) frameIcon(hoveredIcon_, iconGrey);
    hoveredIcon_ = picture;
    frameIcon(picture, markerRed);
}

void MainWindow::FormMouseMove() {
    if (hoveredIcon_) frameIcon(hoveredIcon_, iconGrey);
    hoveredIcon_ = nullptr;
}

void MainWindow::mouseMoveEvent(QMouseEvent*) {
    FormMouseMove();
}

// ---- The board under the mouse, and the keys

CellAt MainWindow::cellAtPoint(int X, int Y) {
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

bool MainWindow::FormKeyDown(int key) {
    if (game_.inMenu()) {
        switch (key) {
            case keyEnter:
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
            case keyLeft:
            case keyRight:
            case keyUp:
            case keyDown:
            case keySpace:
                // The focused control's own keys: arrows move within a radio group, Space
                // presses a button or toggles the check box.
                return false;
            case keyDelete:
                // Puts the owner's name back for a user; any other role's name changes only
                // through its field (nameEditChanged).
                if (store_.role() == PlayerRole::user) accountEvent(AccountEvent::nameEdited);
                return false;
            default:
                return true;
        }
    }
    // Every other key draws the marker again where it is.
    const int dx = key == keyLeft ? -1 : key == keyRight ? 1 : 0;
    const int dy = key == keyUp ? -1 : key == keyDown ? 1 : 0;
    game_.moveMarker(dx, dy);
    return true;
}

int MainWindow::FormKeyPress(int ch) {
    if (nameEdit->hasFocus()) {
        ch = filterNameKey(ch);
    } else if (pwEdit->hasFocus()) {
        ch = filterPasswordKey(ch);
    } else if ((ch == keyEnter || ch == ' ') && game_.playAtMarker()) {
        hover_.valid = 0;
    }
    return ch;
}

int MainWindow::filterNameKey(int ch) {
    return static_cast<int>(quintor::filterNameKey(static_cast<char32_t>(ch)).value_or(0));
}

int MainWindow::filterPasswordKey(int ch) {
    return static_cast<int>(quintor::filterPasswordKey(static_cast<char32_t>(ch)).value_or(0));
}

bool MainWindow::shortcutKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool plain = held == Qt::NoModifier;
    const bool control = held == Qt::ControlModifier;
    if (plain && key == Qt::Key_F1) {
        HelpImageClick();
    } else if (control && key == Qt::Key_O) {
        OpenImageClick();
    } else if (control && key == Qt::Key_S) {
        saveImageClick();
    } else if (control && key == Qt::Key_Q) {
        // The close button's road: the offer to save, the pause after it.
        close();
    } else if ((plain && key == Qt::Key_F2) || (control && key == Qt::Key_N)) {
        // Whatever the game button reads; a disabled button does nothing.
        gameBtn->click();
    } else {
        return false;
    }
    return true;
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
    // A key goes first to the focused control, or to the window when none has the focus; a key
    // the control leaves alone travels on to its parents and is not handled again.
    QWidget* first = focusWidget() ? focusWidget() : this;
    if (watched != first) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Focus navigation keys are the toolkit's own; the window's key handlers never see them.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    // The developer's debug view.
    if (key->key() == Qt::Key_D &&
        (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
            (Qt::ControlModifier | Qt::ShiftModifier)) {
        showDebugView();
        return true;
    }
    if (shortcutKey(key->key(), key->modifiers())) return true;
    const bool swallowed = FormKeyDown(keyCode(key->key()));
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

void MainWindow::closeEvent(QCloseEvent* event) {
    // The pause after saving is over, or a second close came during it: close at once.
    if (closeConfirmed_ || game_.closingPauseRunning()) {
        event->accept();
        return;
    }
    // A close during a learning pause ends the pauses first: the changes still to be shown go
    // by at once, the level and the final position are shown, and the close comes again.
    if (game_.learningPaused()) {
        event->ignore();
        game_.finishLearningPauses();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

}  // namespace quintor
