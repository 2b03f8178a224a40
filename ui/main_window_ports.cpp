// The main window as the engine's and the store's window: the ViewPort the flow controller
// draws and asks through, the StoreView of the account and file logic, and the TimerPort of
// animationTimer_ and delayedEventTimer_.
#include "ui/accessibility.h"
#include "ui/main_window.h"

namespace quintor {

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names, passwords and role words are single-byte texts.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// ---- ViewPort: the board box and the move colour

void MainWindow::drawCell(std::uint8_t value, Cell cell) {
    widgets::Canvas& c = gamebox->canvas();
    const int X = cell.x * cellPitch, Y = cell.y * cellPitch;
    c.fillRect(X + 1, Y + 1, X + cellPitch, Y + cellPitch, boardColour);
    if (value == cellRed)
        c.draw(X + 3, Y + 3, redball);
    else if (value == cellBlue)
        c.draw(X + 3, Y + 3, blueball);
    if (auto* a = BoardAccessibility::of(gamebox)) a->cellDrawn(value, cell);
}

void MainWindow::drawCellFrame(FrameColour colour, Cell cell) {
    widgets::Canvas& c = gamebox->canvas();
    c.pen.width = 1;
    c.pen.color = colour == FrameColour::markerRed    ? markerRed
                  : colour == FrameColour::markerBlue ? markerBlue
                                                      : boardColour;
    const int X = cell.x * cellPitch, Y = cell.y * cellPitch;
    for (int i = 0; i < 2; ++i) {
        const int l = X + 2 + i, t = Y + 2 + i, r = X + 53 - i, b = Y + 53 - i;
        c.polyline({{l, t}, {l, b}, {r, b}, {r, t}, {l, t}});
    }
    if (auto* a = BoardAccessibility::of(gamebox))
        a->markerDrawn(colour != FrameColour::board, cell);
}

void MainWindow::drawWinLine(const WinLine& line) {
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

void MainWindow::showPattern(int n) {
    widgets::Canvas& c = gamebox->canvas();
    c.brush.clear = false;
    c.pen.width = 1;
    if (n == 0) {
        for (int y = 0; y < boardSize; ++y) {
            for (int x = 0; x < boardSize; ++x) {
                c.fillRect(x * cellPitch + 1, y * cellPitch + 1, x * cellPitch + cellPitch,
                           y * cellPitch + cellPitch, patternGrey);
            }
        }
        patternNumberText->clear();
        patternLevelText->clear();
        return;
    }
    browserMatcher_.loadPatternView(game_.knowledge, n, 0);
    const PatternView& v = browserMatcher_.view();
    auto disc = [&c](int l, int t, int r, int b, const QColor& colour) {
        c.pen.color = colour;
        c.brush.color = colour;
        c.ellipse(l, t, r, b);
    };
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            const int X = x * cellPitch, Y = y * cellPitch;
            const bool inBox = v.header.minX <= x && x <= v.header.maxX && v.header.minY <= y &&
                               y <= v.header.maxY;
            c.fillRect(X + 1, Y + 1, X + cellPitch, Y + cellPitch,
                       inBox ? boardColour : patternGrey);
            switch (v.grid.at(x, y)) {
                case codeEmpty:
                    disc(X + 20, Y + 20, X + 35, Y + 35, QColor(128, 128, 128));
                    break;
                case codeRed:
                    disc(X + 5, Y + 5, X + 50, Y + 50, QColor(255, 0, 0));
                    break;
                case codeStone:
                    disc(X + 5, Y + 5, X + 50, Y + 50, QColor(0, 0, 255));
                    break;
                default:
                    break;
            }
        }
    }
    const int X = v.header.moveX * cellPitch, Y = v.header.moveY * cellPitch;
    c.pen = {QColor(128, 128, 128), 2};
    c.moveTo(X + 5, Y + 5);
    c.lineTo(X + 50, Y + 50);
    c.moveTo(X + 5, Y + 50);
    c.lineTo(X + 50, Y + 5);
    patternLevelText->setText(QString::number(v.header.level));
    patternNumberText->setText(QString::number(n));
}

void MainWindow::repaintBoardCells() {
    game_.repaintBoardCells();
}

void MainWindow::invalidateBoard() {
    gamebox->invalidate();
}

void MainWindow::setHandCursor(bool hand) {
    gamebox->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MainWindow::showToMove(std::uint8_t colour) {
    toMoveBox->canvas().draw(0, 0, colour == cellRed ? redball : blueball);
    toMoveBox->setAccessibleDescription(colour == cellRed ? QStringLiteral("rood")
                                                          : QStringLiteral("blauw"));
    if (auto* a = BoardAccessibility::of(gamebox)) a->turnStarted();
    toMoveLabel->show();
}

void MainWindow::clearToMove() {
    toMoveBox->canvas().fillRect(0, 0, 50, 50, windowColour);
    toMoveBox->setAccessibleDescription({});
    toMoveLabel->hide();
}

// ---- ViewPort: the message line, captions, enabled states, settings and the wait

void MainWindow::showMessage(int style, std::string_view text) {
    if (style == styleBlack || style == styleRed) {
        QPalette pal = messageLine->palette();
        pal.setColor(QPalette::WindowText, style == styleRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
        messageLine->setPalette(pal);
    }
    messageLine->setText(qs(text));
    if (auto* a = BoardAccessibility::of(gamebox)) a->messageShown(messageLine->text());
}

void MainWindow::setText(Field field, std::string_view text) {
    QAbstractButton* button = nullptr;
    QLabel* l = nullptr;
    switch (field) {
        case Field::gameBtn:
            button = gameBtn;
            break;
        case Field::levelText:
            l = levelText;
            break;
        case Field::xlabel:
            l = xlabel;
            break;
        case Field::roleText:
            l = roleText;
            break;
        case Field::patternNumberText:
            l = patternNumberText;
            break;
        case Field::patternLevelText:
            l = patternLevelText;
            break;
    }
    if (button) button->setText(qs(text));
    if (l) l->setText(qs(text));
}

void MainWindow::setEnabled(Control control, bool enabled) {
    QWidget* w = nullptr;
    switch (control) {
        case Control::nameEdit:
            w = nameEdit;
            break;
        case Control::pwEdit:
            w = pwEdit;
            break;
        case Control::modusgroup:
            w = modusgroup;
            break;
        case Control::move1group:
            w = move1group;
            break;
        case Control::patternBrowser:
            w = patternBrowser;
            break;
    }
    if (w) w->setEnabled(enabled);
}

int MainWindow::modeIndex() const {
    return modusgroup->itemIndex();
}

int MainWindow::firstMoveIndex() const {
    return move1group->itemIndex();
}

bool MainWindow::mutationsShown() const {
    return mutationCheckBox->isChecked();
}

void MainWindow::dropFocus() {
    if (QWidget* f = focusWidget()) f->clearFocus();
}

void MainWindow::waitForContinue() {
    // After a close during learning the remaining pauses end at once.
    if (closeAfterLearning_) return;
    const QString caption = gameBtn->text();
    gameBtn->setText(QStringLiteral("verder..."));
    waitFlag_ = true;
    inContinueWait_ = true;
    widgets::waitUntil([this] { return !waitFlag_; });
    inContinueWait_ = false;
    waitFlag_ = false;
    gameBtn->setText(caption);
}

void MainWindow::endContinueWait() {
    waitFlag_ = false;
    widgets::wakeWaits();
}

// ---- StoreView: the account fields

std::string MainWindow::nameText() const {
    return nameEdit->text().toLatin1().toStdString();
}
void MainWindow::setNameText(std::string_view text) {
    nameEdit->setText(latin1(text));
}
void MainWindow::setNameEnabled(bool enabled) {
    // The account logic allows the name by role; the game flow narrows it further: during a
    // game, and at the menu in two-player mode, the field stays disabled.
    const bool flowAllows =
        game_.phase() == GamePhase::startup || (game_.inMenu() && game_.selfLearning());
    nameEdit->setEnabled(enabled && flowAllows);
}
std::string MainWindow::passwordText() const {
    return pwEdit->text().toLatin1().toStdString();
}
void MainWindow::setPasswordText(std::string_view text) {
    pwEdit->setText(latin1(text));
}
void MainWindow::setRoleText(std::string_view text) {
    roleText->setText(latin1(text));
}
void MainWindow::setLevelText(std::string_view text) {
    levelText->setText(latin1(text));
}

// ---- TimerPort

void MainWindow::setTimerInterval(TimerId id, unsigned milliseconds) {
    timer(id).setInterval(milliseconds);
}
unsigned MainWindow::timerInterval(TimerId id) const {
    return timer(id).interval();
}
void MainWindow::setTimerEnabled(TimerId id, bool enabled) {
    timer(id).setEnabled(enabled);
}
bool MainWindow::timerEnabled(TimerId id) const {
    return timer(id).enabled();
}

}  // namespace quintor
