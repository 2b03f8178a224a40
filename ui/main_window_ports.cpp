// The main window as the engine's and the store's window: the GameView whose reports it maps
// to its widgets, the StoreView of the account and file logic, and the TimerPort of
// animationTimer_ and delayedEventTimer_.
#include "text/catalogue.h"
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

// ---- GameView: each report of the game, mapped to the widgets

void MainWindow::messageShown(int style, const Message& message) {
    showMessage(style, say(message));
}

void MainWindow::gameStarted() {
    gamebox->invalidate();
    gameBtn->setText(QStringLiteral("stop"));
    for (QWidget* w : {static_cast<QWidget*>(nameEdit), static_cast<QWidget*>(pwEdit),
                       static_cast<QWidget*>(modusgroup), static_cast<QWidget*>(move1group),
                       static_cast<QWidget*>(patternBrowser)})
        w->setEnabled(false);
    patternLevelText->clear();
    patternNumberText->clear();
}

void MainWindow::menuShown(bool selfLearning) {
    gameBtn->setText(QStringLiteral("start"));
    modusgroup->setEnabled(true);
    nameEdit->setEnabled(selfLearning && store_.playerRole != PlayerRole::user);
    pwEdit->setEnabled(selfLearning);
    move1group->setEnabled(selfLearning);
    patternBrowser->setEnabled(true);
}

void MainWindow::modeSelected(bool selfLearning) {
    // Two players have no knowledge file: no role is shown.
    if (selfLearning)
        setPlayerRole(store_.playerRole);
    else
        roleText->clear();
}

void MainWindow::stonePlaced(Cell cell, std::uint8_t colour) {
    drawCell(colour, cell);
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

void MainWindow::turnShown(std::uint8_t colour) {
    toMoveBox->canvas().draw(0, 0, colour == cellRed ? redball : blueball);
    toMoveBox->setAccessibleDescription(colour == cellRed ? QStringLiteral("rood")
                                                          : QStringLiteral("blauw"));
    if (auto* a = BoardAccessibility::of(gamebox)) a->turnStarted();
    toMoveLabel->show();
}

void MainWindow::turnCleared() {
    toMoveBox->canvas().fillRect(0, 0, 50, 50, windowColour);
    toMoveBox->setAccessibleDescription({});
    toMoveLabel->hide();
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

void MainWindow::levelShown(unsigned level) {
    levelText->setText(QString::number(level));
}

void MainWindow::attackLevelShown(std::optional<unsigned> level) {
    attackLevelLabel->setText(level ? QString::number(*level) : QString());
}

void MainWindow::patternShown(int number, const ErrorPattern* pattern) {
    widgets::Canvas& c = gamebox->canvas();
    c.brush.clear = false;
    c.pen.width = 1;
    if (number == 0 || !pattern) {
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
    browserMatcher_.loadPatternView(*pattern, 0);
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
    patternNumberText->setText(QString::number(number));
}

void MainWindow::mutationShown(const Mutation& mutation) {
    patternShown(mutation.number, &mutation.pattern);
}

void MainWindow::pauseShown(bool waiting) {
    if (waiting) {
        captionBeforePause_ = gameBtn->text();
        gameBtn->setText(QStringLiteral("verder..."));
    } else {
        gameBtn->setText(captionBeforePause_);
    }
}

void MainWindow::closingPauseOver() {
    closeConfirmed_ = true;
    close();
}

// ---- The board box, the message line and the settings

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

void MainWindow::showMessage(int style, std::string_view text) {
    if (style == styleBlack || style == styleRed) {
        QPalette pal = messageLine->palette();
        pal.setColor(QPalette::WindowText, style == styleRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
        messageLine->setPalette(pal);
    }
    messageLine->setText(qs(text));
    if (auto* a = BoardAccessibility::of(gamebox)) a->messageShown(messageLine->text());
}

GameSettings MainWindow::settings() const {
    GameSettings s;
    s.mode = modusgroup->itemIndex() == 0 ? GameMode::selfLearning : GameMode::twoPlayers;
    s.firstMove = move1group->itemIndex() == 0 ? FirstTurn::player : FirstTurn::computer;
    s.mayLearn = store_.playerRole != PlayerRole::user;
    s.showMutations = mutationCheckBox->isChecked();
    return s;
}

void MainWindow::dropFocus() {
    if (QWidget* f = focusWidget()) f->clearFocus();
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
