/*
 * Builds and runs the hall-of-fame dialog. The constructor places fixed-size controls and installs
 * the accessibility factory before the list box exists. prepareHallOfFame loads at most 100
 * entries and forgets the read entry; showHallOfFame then runs the dialog modally. The window's
 * own surface is redrawn into formImage_ with the gradient frame on each paint event, while each
 * paint request of the list box restarts a 25 ms timer that draws one row per tick from the scroll
 * position. Scrolling, whether by mouse or by the reading keys, invalidates the box and so
 * restarts the wipe.
 */
#include "ui/hall_of_fame_window.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "ui/hall_of_fame_accessible.h"
#include "ui/words.h"

namespace quintor {

namespace {

// A name as the Latin-1 characters of its bytes; a control character (which a damaged file may
// hold) shows as nothing rather than as the font's box.
QString displayName(const std::string& name) {
    QString text;
    for (unsigned char c : name) {
        // Each byte becomes one character from 0 to 255; Other_Control covers 0 to 31 and 127 to
        // 159.
        const QChar ch = QChar::fromLatin1(static_cast<char>(c));
        if (ch.category() != QChar::Other_Control) text += ch;
    }
    return text;
}

}  // namespace

HallOfFameWindow::HallOfFameWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      formCanvas_(&formImage_) {
    // Installed before scorebox is made, so the box's first accessibility query already finds the
    // factory.
    installHallOfFameAccessibility();
    setWindowTitle(wordsOf(TextId::hallOfFameCaption));
    setFixedSize(538, 707);
    move(192, 127);
    widgets::setFont(this, listFont());
    setFocusPolicy(Qt::StrongFocus);

    // formCanvas_ holds the image's address, so assigning a new image here or in paintEvent keeps
    // the canvas drawing into it.
    formImage_ = QImage(size(), QImage::Format_RGB32);
    formImage_.fill(palette().color(QPalette::Button));

    scorebox = new RankingBox(this);
    scorebox->setAccessibleName(wordsOf(TextId::rankingName));
    widgets::place(scorebox, 24, 48, 450, 625);
    scorebox->setBackground(palette().color(QPalette::Button));
    scorebox->onPaint = [this] { scoreboxPaint(); };

    ScrollBar1 = new QScrollBar(Qt::Vertical, this);
    widgets::place(ScrollBar1, 504, 40, 19, 641);
    // Position p shows ranks p + 1 to p + 25; a page step of 1 makes a click in the track move one
    // rank, like the arrows.
    ScrollBar1->setRange(0, lastPosition);
    ScrollBar1->setPageStep(1);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setValue(0);
    // Without focus the scroll bar never takes the keys, so Up, Down, Page Up/Down, Home and End
    // reach keyPressEvent.
    ScrollBar1->setFocusPolicy(Qt::NoFocus);
    ScrollBar1->setAccessibleName(wordsOf(TextId::rankingScrollName));
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });

    // Labels size themselves to their text, at least to their designed size.
    auto label = [this](TextId text, int left, int top, int width, int height) {
        auto* l = new QLabel(wordsOf(text), this);
        // A label whose designed width is 58 but whose text needs 70 pixels is placed 70 wide.
        const QSize hint = l->sizeHint();
        widgets::place(l, left, top, std::max(width, hint.width()),
                       std::max(height, hint.height()));
        return l;
    };
    rankHeading = label(TextId::rankHeading, 24, 8, 58, 17);
    nameHeading = label(TextId::nameHeading, 104, 8, 37, 17);
    levelHeading = label(TextId::level, 328, 8, 29, 17);
    dateHeading = label(TextId::dateHeading, 408, 8, 41, 17);
    closeHint = label(TextId::escapeToClose, 16, 688, 136, 17);

    // 25 rows at one per 25 ms tick make a full wipe take about 625 ms.
    wipeTimer = new widgets::Timer(25, this);
    wipeTimer->onTimer = [this] { Timer1Timer(); };
}

QString rankingDateWords(CalendarDate date) {
    return wordsOf(TextId::rankingDate)
        .arg(QString::number(date.day), QString::number(date.month), QString::number(date.year));
}

widgets::Font HallOfFameWindow::listFont() const {
    return widgets::Font{QStringLiteral("Arial"), 15, palette().color(QPalette::WindowText), false};
}

void HallOfFameWindow::prepareHallOfFame(const HallOfFameLoader& loadHallOfFame) {
    // Stops any running wipe; the invalidate below starts a new one over the fresh list.
    wipeTimer->setEnabled(false);
    // An empty loader gives an empty list, on which the reading keys do nothing.
    entries_ = loadHallOfFame ? loadHallOfFame() : HallOfFameList{};
    if (entries_.size() > 100) entries_.resize(100);
    // With -1, the first Down reads entry 0 and the first Page Down entry 24; Up is clamped to 0.
    readEntry_ = -1;
    scorebox->invalidate();
    rankingChanged(scorebox);
}

void HallOfFameWindow::showHallOfFame(const HallOfFameLoader& loadHallOfFame) {
    prepareHallOfFame(loadHallOfFame);
    exec();
    // Stopped after the dialog closes so no tick draws into the hidden box.
    wipeTimer->setEnabled(false);
}

void HallOfFameWindow::FormPaint() {
    drawGradientFrame();
}

// A frame 15 pixels wide around the list, each ring yellow-to-orange at its top and left and
// the reverse at its bottom and right, so the frame looks bevelled.
void HallOfFameWindow::drawGradientFrame() {
    constexpr int n = 15;
    const int left = scorebox->x() - n;
    const int top = scorebox->y() - n;
    // With the box at x 24 and width 450 the outer ring spans x 9 to 487; with top 48 and height
    // 625 it spans y 33 to 686.
    const int right = scorebox->x() + scorebox->width() + n - 1;
    const int bottom = scorebox->y() + scorebox->height() + n - 1;
    constexpr int a[3] = {255, 255, 0};
    constexpr int b[3] = {255, 128, 0};
    // The step is kept in single precision and the product taken exactly (in double): the
    // step's rounding makes 14 steps fall just short of the full difference, so the innermost
    // ring ends at green 129 and 254, not 128 and 255.
    float step[3];
    for (int c = 0; c < 3; ++c) step[c] = float(b[c] - a[c]) / float(n - 1);

    formCanvas_.pen = widgets::Pen{Qt::black, 1};
    for (int i = 0; i < n; ++i) {
        int topLeft[3];
        int bottomRight[3];
        for (int c = 0; c < 3; ++c) {
            const int d = int(double(i) * double(step[c]));  // truncation toward zero
            // Masking keeps each channel in 0..255 whatever the offset.
            topLeft[c] = (a[c] + d) & 0xFF;
            bottomRight[c] = (b[c] - d) & 0xFF;
        }
        // Blue is 0 in both colours, so this gives bottom-right blue 1 on every ring.
        bottomRight[2] = (bottomRight[2] & 252) | 1;
        const int x0 = left + i;
        const int y0 = top + i;
        const int x1 = right - 1 - i;
        const int y1 = bottom - 1 - i;
        formCanvas_.pen.color = QColor(topLeft[0], topLeft[1], topLeft[2]);
        // Each ring is two L-shaped lines: the top-left colour from the top-right corner across
        // and down, the bottom-right colour from the bottom-left corner across and up.
        formCanvas_.polyline({QPoint(x1, y0), QPoint(x0, y0), QPoint(x0, y1)});
        formCanvas_.pen.color = QColor(bottomRight[0], bottomRight[1], bottomRight[2]);
        formCanvas_.polyline({QPoint(x0, y1), QPoint(x1, y1), QPoint(x1, y0)});
    }
}

void HallOfFameWindow::scoreboxPaint() {
    nextRow_ = 1;
    // Turning the timer off and on restarts its interval, so row 1 comes one full interval after
    // the latest repaint.
    wipeTimer->setEnabled(false);  // a repaint restarts the sequence at row 1
    wipeTimer->setEnabled(true);
}

void HallOfFameWindow::Timer1Timer() {
    const int r = nextRow_;
    // Guards ticks that arrive after row 25 was drawn.
    if (r < 1 || r > rowCount) {
        wipeTimer->setEnabled(false);
        return;
    }
    widgets::Canvas& c = scorebox->canvas();
    const int y = (r - 1) * rowHeight;
    c.fillRect(0, y, scorebox->width(), y + rowHeight,
               r % 2 ? QColor(224, 255, 224) : QColor(255, 224, 224));

    // k is the 1-based rank: scroll value 10 and row 1 give rank 11, read from entries_[10].
    const int k = ScrollBar1->value() + r;
    if (k <= hallOfFameCount()) {
        const HallOfFameRow& e = entries_[std::size_t(k - 1)];
        c.font = listFont();
        c.transparentText = true;
        const QFontMetrics m(c.font.toQFont());
        auto rightAligned = [&](int end, const QString& text) {
            // Right-aligned text ends at `end`: rank at x 30, level at 330, date at 430; the name
            // starts at 80.
            c.textOut(end - m.horizontalAdvance(text), y + 5, text);
        };
        rightAligned(30, QString::number(k));
        c.textOut(80, y + 5, displayName(e.name));
        rightAligned(330, QString::number(e.level()));
        rightAligned(430, rankingDateWords(e.date()));
    }

    ++nextRow_;
    // After row 25 the timer stays off until the next repaint of the box.
    if (nextRow_ > rowCount) wipeTimer->setEnabled(false);
}

void HallOfFameWindow::ScrollBar1Change() {
    scorebox->invalidate();
}

void HallOfFameWindow::FormKeyPress(int character) {
    // 27 is Escape's character code; done ends the modal exec in showHallOfFame.
    if (character == 27) {
        wipeTimer->setEnabled(false);
        done(QDialog::Accepted);
    }
}

void HallOfFameWindow::paintEvent(QPaintEvent*) {
    if (formImage_.size() != size()) {
        formImage_ = QImage(size(), QImage::Format_RGB32);
    }
    // Refilled on every paint so the frame is drawn on a clean background.
    formImage_.fill(palette().color(QPalette::Button));
    FormPaint();
    QPainter p(this);
    p.drawImage(0, 0, formImage_);
}

void HallOfFameWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) FormKeyPress(27);
    // The keys read the entries to assistive technology, one by one (Up, Down), a list's
    // height at a time (Page Up, Page Down), the first and the last (Home, End); the list
    // scrolls as little as it must to show the entry read.
    if (entries_.empty()) return;
    const int last = hallOfFameCount() - 1;
    switch (e->key()) {
        case Qt::Key_Down:
            readEntryAt(readEntry_ + 1);
            break;
        case Qt::Key_Up:
            readEntryAt(readEntry_ - 1);
            break;
        case Qt::Key_PageDown:
            readEntryAt(readEntry_ + rowCount);
            break;
        case Qt::Key_PageUp:
            readEntryAt(readEntry_ - rowCount);
            break;
        case Qt::Key_Home:
            readEntryAt(0);
            break;
        case Qt::Key_End:
            readEntryAt(last);
            break;
        default:
            break;
    }
}

void HallOfFameWindow::readEntryAt(int entry) {
    // Page Up from entry 10 clamps -15 to 0; End with 40 entries reads 39.
    readEntry_ = std::clamp(entry, 0, hallOfFameCount() - 1);
    const int first = ScrollBar1->value();
    // Scrolls the least needed: at value 0, reading 30 sets value 6 so it is the last row; then
    // reading 5 sets value 5 so it is the first.
    if (readEntry_ < first)
        ScrollBar1->setValue(readEntry_);
    else if (readEntry_ >= first + rowCount)
        ScrollBar1->setValue(std::min(readEntry_ - rowCount + 1, lastPosition));
    rankingEntryFocused(scorebox, readEntry_);
}

void hofimageClick(GamePhase gamePhase, const QString& hallOfFamePath,
                   const HofimageActions& actions) {
    if (gamePhase != GamePhase::menu) return;
    // An empty path or one that is not a regular file gets the message with style 1 instead.
    if (!hallOfFamePath.isEmpty() && QFileInfo(hallOfFamePath).isFile()) {
        // Each action is called only when set; the board is repainted after showHallOfFame
        // returns.
        if (actions.showHallOfFame) actions.showHallOfFame();
        if (actions.repaintBoardCells) actions.repaintBoardCells();
    } else if (actions.showMessage) {
        actions.showMessage(1, wordsOf(TextId::noHallOfFameYet));
    }
}

}  // namespace quintor
