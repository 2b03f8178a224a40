// The main window's handlers: clicks on the icons and buttons, the close offer, painting,
// the mouse over the board and the icons, and the keys.
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QUrl>
#include <QWindow>

#include "store/password.h"
#include "ui/debug_unit.h"
#include "ui/help_unit.h"
#include "ui/hof_unit.h"
#include "ui/unit1.h"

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
        default:
            // Qt names printable keys by their character ('.' is 46, like Delete): every other
            // key gets a code that no handler acts on.
            return keyOther;
    }
}

}  // namespace

// ---- Clicks: the account, the files, the side windows, the logo and the close offer

void TForm1::setPlayerRole(PlayerRole role) {
    store_.setPlayerRole(role);
}

void TForm1::pwBtnClick() {
    accountEvent(AccountEvent::passwordConfirmed);
}

void TForm1::OpenImageClick() {
    store_.openCommand(game_.inMenu());
}

void TForm1::saveImageClick() {
    store_.saveCommand(game_.inMenu());
}

void TForm1::hofimageClick() {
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
    quintor::hofimageClick(game_.phase(), store_.paths.hallOfFamePath, actions);
}

void TForm1::HelpImageClick() {
    if (!game_.inMenu()) return;
    if (helpform_) helpform_->showHelp();
    repaintBoardCells();
}

void TForm1::showDebugView() {
    if (debugform_) debugform_->showDebug();
}

void TForm1::korvelClick() {
    QDesktopServices::openUrl(QUrl(QStringLiteral(QUINTOR_WEBSITE)));
}

bool TForm1::FormClose() {
    switch (store_.closeCommand()) {
        case CloseDecision::close:
            return true;
        case CloseDecision::keepOpen:
            return false;
        case CloseDecision::closeAfterPause:
            closing_ = true;
            if (start_.closingPause)
                start_.closingPause(closingPauseMs);
            else
                waitMilliseconds(closingPauseMs);
            closing_ = false;
            return true;
    }
    return true;
}

void TForm1::waitMilliseconds(unsigned milliseconds) {
    QElapsedTimer clock;
    clock.start();
    const auto total = static_cast<qint64>(milliseconds);
    // The timer is armed again for whatever is left should it fire early, so the wait always
    // gets its wake-up.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, [&] {
        const qint64 left = total - clock.elapsed();
        if (left > 0)
            timer.start(std::chrono::milliseconds(left));
        else
            vcl::wakeWaits();
    });
    timer.start(std::chrono::milliseconds(total));
    vcl::waitUntil([&] { return clock.elapsed() >= total; });
}

// ---- Painting and the mouse over the icons

void TForm1::gameboxPaint() {
    dropFocus();
    vcl::Canvas& c = gamebox->canvas();
    c.fillRect(0, 0, boardPixels, boardPixels, boardColour);
    drawBoardGrid(c, boardPixels, boardPixels);
    game_.repaintBoardCells();
}

void TForm1::FormPaint() {
    vcl::Canvas& c = surface->canvas();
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
    for (QWidget* icon : {static_cast<QWidget*>(OpenImage), static_cast<QWidget*>(saveImage),
                          static_cast<QWidget*>(hofimage), static_cast<QWidget*>(HelpImage)}) {
        frameIcon(icon, iconGrey);
    }
}

void TForm1::frameIcon(QWidget* picture, const QColor& colour) {
    vcl::Canvas& c = surface->canvas();
    c.pen = {colour, 2};
    const int L = picture->x(), T = picture->y(), W = picture->width(), H = picture->height();
    c.polyline({{L - 2, T - 2},
                {L - 2, T + H + 1},
                {L + W + 1, T + H + 1},
                {L + W + 1, T - 2},
                {L - 2, T - 2}});
}

void TForm1::OpenImageMouseMove(QWidget* picture) {
    if (picture == hoveredIcon_) return;
    if (hoveredIcon_) frameIcon(hoveredIcon_, iconGrey);
    hoveredIcon_ = picture;
    frameIcon(picture, markerRed);
}

void TForm1::FormMouseMove() {
    if (hoveredIcon_) frameIcon(hoveredIcon_, iconGrey);
    hoveredIcon_ = nullptr;
}

void TForm1::mouseMoveEvent(QMouseEvent*) {
    FormMouseMove();
}

// ---- The board under the mouse, and the keys

CellAt TForm1::cellAtPoint(int X, int Y) {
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

void TForm1::gameboxMouseMove(int X, int Y) {
    if (!game_.boardInputOpen()) return;
    const CellAt c = cellAtPoint(X, Y);
    if (c == hover_) return;
    setHandCursor(c.valid && game_.board.at(c.x, c.y) == cellEmpty);
    hover_ = c;
}

void TForm1::gameboxMouseDown() {
    if (hover_.valid && game_.clickCell(Cell{hover_.x, hover_.y})) hover_.valid = 0;
}

bool TForm1::FormKeyDown(int key) {
    if (game_.inMenu()) {
        switch (key) {
            case keyEnter:
                if (pwEdit->hasFocus()) pwBtnClick();
                return false;
            case keyLeft:
            case keyRight:
                return false;
            case keyDelete:
                accountEvent(AccountEvent::nameEdited);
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

int TForm1::FormKeyPress(int ch) {
    if (nameEdit->hasFocus()) {
        ch = filterNameKey(ch);
    } else if (pwEdit->hasFocus()) {
        ch = filterPasswordKey(ch);
    } else if ((ch == keyEnter || ch == ' ') && game_.playAtMarker()) {
        hover_.valid = 0;
    }
    if (nameEdit->hasFocus() && ch != 0) accountEvent(AccountEvent::nameEdited);
    return ch;
}

int TForm1::filterNameKey(int ch) {
    return static_cast<int>(quintor::filterNameKey(static_cast<char32_t>(ch)).value_or(0));
}

int TForm1::filterPasswordKey(int ch) {
    return static_cast<int>(quintor::filterPasswordKey(static_cast<char32_t>(ch)).value_or(0));
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A second close while the pause after saving runs reaches only the native window (the
    // widget is already closing): it ends the pause, and the program, at once.
    if (event->type() == QEvent::Close && closing_ &&
        watched == static_cast<QObject*>(windowHandle())) {
        vcl::terminate();
        return false;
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

void TForm1::closeEvent(QCloseEvent* event) {
    // A second close during the pause after saving ends the program at once.
    if (closing_ || FormClose()) {
        vcl::terminate();
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace quintor
