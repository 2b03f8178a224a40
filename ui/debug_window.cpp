/*
 * Shows the computer's last pattern lookup on a board of its own, next to the current game's move
 * list. patternLookedUp stores each lookup in snapshot and repaints the board box only while the
 * window is visible; showDebug repaints it before showing. Each board paint draws the highlighted
 * rectangle, the stones and the cross from snapshot, and sets the title from its caption suffix.
 * It then makes the list box repaint at once, so the list is redrawn from the shared MoveRecord
 * every time the board is.
 */
#include "ui/debug_window.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "ui/words.h"

namespace quintor {

DebugWindow::DebugWindow(const MoveRecord& moves, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      moves_(moves) {
    setWindowTitle(wordsOf(TextId::debugCaption));
    setFixedSize(1001, 562);
    move(192, 127);
    widgets::setFont(this, widgets::Font{QStringLiteral("MS Sans Serif"), 11,
                                         palette().color(QPalette::WindowText), false});
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The window's background takes the button colour, and the list box gets the same colour, so
    // the list's surface blends into the window.
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    // Nothing in the window takes the focus; the window takes the keys (Escape closes it).
    setFocusPolicy(Qt::StrongFocus);

    gamebox = new widgets::PaintBox(this);
    widgets::place(gamebox, 8, 8, 496, 496);
    gamebox->onPaint = [this] { gameboxPaint(); };

    // The window's own surface right of the board, where the move list is drawn.
    listbox_ = new widgets::PaintBox(this);
    // Spans the window from listLeft to its right edge, 1001 - 504 = 497 pixels wide and the full
    // 562 high.
    widgets::place(listbox_, listLeft, 0, width() - listLeft, height());
    listbox_->setBackground(pal.color(QPalette::Button));
    listbox_->onPaint = [this] { drawMoves(listbox_->canvas()); };
}

void DebugWindow::showDebug() {
    gamebox->invalidate();
    show();
    raise();
    activateWindow();
}

void DebugWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(e);
}

void DebugWindow::gameboxPaint() {
    drawSnapshotBoard();
    drawSnapshotStones();
    drawMoveList();
}

void DebugWindow::drawSnapshotBoard() {
    // The title is set on each paint, so after a lookup it changes at the next repaint.
    setWindowTitle(
        wordsOf(TextId::debugCaptionOf).arg(QString::fromStdString(snapshot.captionSuffix)));
    widgets::Canvas& c = gamebox->canvas();
    const int w = gamebox->width();
    const int h = gamebox->height();
    c.fillRect(0, 0, w, h, QColor(224, 224, 224));
    drawBoardGrid(c, w, h);
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            // Only cells inside the inclusive rectangle are lightened; the empty rectangle of a
            // failed lookup (columns 1 to 0) lets no cell through.
            if (x < snapshot.regionX1 || x > snapshot.regionX2 || y < snapshot.regionY1 ||
                y > snapshot.regionY2)
                continue;
            // Starting one pixel past the grid line keeps the lines drawn by drawBoardGrid
            // visible.
            c.fillRect(cellPitch * x + 1, cellPitch * y + 1, cellPitch * x + cellPitch,
                       cellPitch * y + cellPitch, QColor(255, 255, 240));
        }
    }
}

void DebugWindow::drawSnapshotStones() {
    widgets::Canvas& c = gamebox->canvas();
    c.pen.width = 2;
    c.brush.clear = false;
    for (int y = 0; y < boardSize; ++y) {
        for (int x = 0; x < boardSize; ++x) {
            // Snapshot cells are column-major: cell (2, 5) sits at 9 * 2 + 5 = 23.
            const int v = snapshot.cells[std::size_t(boardSize * x + y)];
            const int left = cellPitch * x;
            const int top = cellPitch * y;
            // An empty cell gets a small grey dot; any value other than 0, 1 or 2 draws nothing.
            if (v == 0) {
                c.pen.color = c.brush.color = QColor(128, 128, 128);
                c.ellipse(left + 20, top + 20, left + 34, top + 34);
            } else if (v == 1 || v == 2) {
                c.pen.color = c.brush.color = v == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255);
                c.ellipse(left + 5, top + 5, left + 50, top + 50);
            }
        }
    }
    // The magenta cross is drawn even when no pattern answered, at whatever moveX and moveY the
    // match held.
    c.pen.color = QColor(255, 0, 255);
    const int mx = cellPitch * snapshot.markX;
    const int my = cellPitch * snapshot.markY;
    c.moveTo(mx + 5, my + 5);
    c.lineTo(mx + 50, my + 50);
    c.moveTo(mx + 50, my + 5);
    c.lineTo(mx + 5, my + 50);
}

void DebugWindow::drawMoveList() {
    // Invalidate, then paint now: the list box is repainted in the same pass as the board.
    listbox_->invalidate();
    listbox_->paintNow();
}

// The moves in columns of 27, in the colour of their mark; positions are in the window's
// client area.
void DebugWindow::drawMoves(widgets::Canvas& c) {
    const QFont font = widgets::cellHeightFont(QStringLiteral("arial"), 16);
    const QFontMetrics m(font);
    QColor colour = Qt::black;
    // At most cellCount moves are listed, three full columns of 27.
    for (int n = 1; n <= moves_.moveCount && n <= cellCount; ++n) {
        const MoveEntry& e = moves_.move(n);
        // A mark outside these three keeps the previous entry's colour, or black for the first
        // entry.
        if (e.mark == markRed)
            colour = QColor(255, 0, 0);
        else if (e.mark == markBlue)
            colour = QColor(0, 0, 255);
        else if (e.mark == markDefence)
            colour = QColor(255, 0, 255);
        // Window x becomes list box x: the 28th move opens the second column at 520 + 150 - 504 =
        // 166, top 10.
        const int left = 520 + 150 * ((n - 1) / 27) - listLeft;
        const int top = 10 + 18 * ((n - 1) % 27);
        const QString texts[3] = {QString::number(n), wordsOf(TextId::debugMoveX).arg(e.x),
                                  wordsOf(TextId::debugMoveY).arg(e.y)};
        c.edit(QRect(left, top, 150, m.height()), [&](QImage& image) {
            QPainter p(&image);
            p.setFont(font);
            p.setPen(colour);
            for (int i = 0; i < 3; ++i)
                p.drawText(QPoint(left + 40 * i, top + m.ascent()), texts[i]);
        });
    }
}

QColor DebugWindow::listPixel(int x, int y) const {
    // Window x 504 is the list box's x 0.
    return listbox_->pixel(x - listLeft, y);
}

void DebugWindow::patternLookedUp(const Board& board, LookupResult result, const MatchResult& match,
                                  int patternNumber, unsigned patternLevel) {
    snapshot.cells = board.cells();
    snapshot.markX = match.moveX;
    snapshot.markY = match.moveY;
    if (result == LookupResult::none) {
        // No pattern answered: an empty rectangle (first column beyond the last).
        snapshot.regionX1 = 1;
        snapshot.regionX2 = 0;
        snapshot.regionY1 = 1;
        snapshot.regionY2 = 0;
        snapshot.captionSuffix = std::string(words(TextId::debugNoPattern));
    } else {
        snapshot.regionX1 = match.originX;
        snapshot.regionY1 = match.originY;
        snapshot.regionX2 = match.boxEndX;
        snapshot.regionY2 = match.boxEndY;
        const TextId kind =
            result == LookupResult::attack ? TextId::debugAttack : TextId::debugDefence;
        snapshot.captionSuffix =
            wordsOf(TextId::debugPatternOf)
                .arg(wordsOf(kind), QString::number(patternNumber), QString::number(patternLevel))
                .toStdString();
    }
    // While the window is hidden the snapshot still updates; showDebug repaints it when the window
    // opens.
    if (isVisible()) gamebox->invalidate();
}

}  // namespace quintor
