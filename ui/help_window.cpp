/*
 * HelpWindow is the fixed-size help dialog: it owns a HelpViewer and is its HelpSurface, painting
 * the viewer's rectangles, lines, characters and XOR band on the page box and showing its subtitle
 * and page number. Keys, the page-number label's mouse buttons and the box's mouse moves and
 * presses go to the viewer, which calls back pageShown and linkChosen; these hand on to the
 * accessibility functions so a screen reader hears each page and each chosen link. The visible
 * words come from wordsOf, and showHelp loads the help content, runs the dialog modally and stops
 * the repeat timer when it closes.
 */
#include "ui/help_window.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/help_accessible.h"
#include "ui/words.h"

namespace quintor {

using help::HelpFont;
using help::Rgb;

namespace {

QColor toColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

const widgets::Font titleFont{QStringLiteral("Arial"), 19, QColor(0, 0, 128), true};
const widgets::Font buttonFont{QStringLiteral("Arial"), 16, QColor(0, 0, 128), true};

}  // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      viewer_(*this) {
    // Installing also drops any interface already made for this window, so the next query gets the
    // one with the notice.
    installHelpAccessibility(this);
    setWindowTitle(wordsOf(TextId::helpCaption));
    setFixedSize(823, 681);
    move(325, 166);
    widgets::setFont(this, widgets::Font{QStringLiteral("Arial"), 13,
                                         palette().color(QPalette::WindowText), false});

    helpbox = new HelpPageBox(this);
    helpbox->setAccessibleName(wordsOf(TextId::helpTextName));
    widgets::place(helpbox, 8, 56, 800, 610);
    helpbox->setBackground(toColor(help::pageColour));
    // Mouse tracking delivers moves with no button pressed, so helpboxMouseMove hears every move
    // over the box.
    helpbox->setMouseTracking(true);
    helpbox->onPaint = [this] { helpboxPaint(); };
    helpbox->onMouseMove = [this](int, int y) { viewer_.helpboxMouseMove(y); };
    helpbox->onMouseDown = [this](Qt::MouseButton, int, int) { viewer_.helpboxMouseDown(); };

    subtitle = new widgets::StaticText(this);
    widgets::setFont(subtitle, titleFont);
    widgets::place(subtitle, 8, 16, 561, 33);
    // The title names the page box, so a screen reader reads it with the page, not on its own.
    subtitle->setBuddy(helpbox);

    pageLabel = new QLabel(wordsOf(TextId::helpPageHeading), this);
    widgets::place(pageLabel, 592, 24, 28, 16);
    upLabel = new QLabel(wordsOf(TextId::helpUpHeading), this);
    widgets::place(upLabel, 632, 16, 18, 16);
    downLabel = new QLabel(wordsOf(TextId::helpDownHeading), this);
    widgets::place(downLabel, 632, 32, 41, 16);

    page1btn = new widgets::SpeedButton(this);
    page1btn->setText(wordsOf(TextId::helpFirstPageButton));
    widgets::setFont(page1btn, buttonFont);
    page1btn->setToolTip(wordsOf(TextId::helpFirstPageHint));
    // The button shows only its text, so the tooltip serves as the name read aloud.
    page1btn->setAccessibleName(page1btn->toolTip());
    widgets::place(page1btn, 680, 16, 33, 33);
    page1btn->onClick = [this] { page1btnClick(); };

    pagenrdisplay = new widgets::StaticText(this, Qt::AlignHCenter);
    widgets::setFont(pagenrdisplay, titleFont);
    widgets::place(pagenrdisplay, 728, 16, 70, 33);
    pagenrdisplay->installEventFilter(this);
    pagenrdisplay->setAccessibleName(pageLabel->text());  // and the number, once it shows one

    // Interval of 1000 milliseconds.
    pageRepeatTimer = new widgets::Timer(1000, this);
    pageRepeatTimer->onTimer = [this] { Timer1Timer(); };

    // Nothing in the window takes the keyboard focus, so the window's own handlers get the keys.
    setFocusPolicy(Qt::StrongFocus);
}

// A missing resource gives no lines. Splits on '\n' and drops it: "a\nb\n" gives {"a", "b"},
// "a\n\nb" gives {"a", "", "b"}.
std::vector<std::string> HelpWindow::storedHelpContent() {
    std::vector<std::string> lines;
    QFile file(QStringLiteral(":/quintor/help-content"));
    if (!file.open(QIODevice::ReadOnly)) return lines;
    const QByteArray data = file.readAll();
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0) end = data.size();
        lines.emplace_back(data.constData() + start, std::size_t(end - start));
        start = end + 1;
    }
    return lines;
}

void HelpWindow::prepareHelp(std::vector<std::string> storedLines) {
    QPalette pal = pagenrdisplay->palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 192));
    pagenrdisplay->setPalette(pal);
    // The label only paints its Window colour with autofill on.
    pagenrdisplay->setAutoFillBackground(true);
    viewer_.showHelp(std::move(storedLines));
    helpbox->invalidate();
}

void HelpWindow::showHelp() {
    prepareHelp(storedHelpContent());
    // exec blocks until the dialog closes; the timer is stopped afterwards so that no turn repeats
    // once it is gone.
    exec();
    pageRepeatTimer->setEnabled(false);
}

void HelpWindow::FormKeyDown(int key) {
    switch (key) {
        case Qt::Key_PageUp:
            // PageUp is direction 2 (back) and PageDown direction 1 (forward).
            viewer_.turnPage(2);
            break;
        case Qt::Key_PageDown:
            viewer_.turnPage(1);
            break;
        case Qt::Key_Home:
            viewer_.goToFirstPage();
            break;
        // The contents by keys: a page by its digit (0 for page 10), the last with End, and
        // the arrows choose a line that links, Enter follows it.
        case Qt::Key_End:
            // The page count is the last page's number.
            viewer_.goToPage(viewer_.pageCount());
            break;
        case Qt::Key_Down:
            viewer_.chooseLink(1);
            break;
        case Qt::Key_Up:
            viewer_.chooseLink(-1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            viewer_.followLink();
            break;
        default:
            if (key >= Qt::Key_0 && key <= Qt::Key_9)
                viewer_.goToPage(key == Qt::Key_0 ? 10 : key - Qt::Key_0);
            break;
    }
}

void HelpWindow::FormKeyPress(int character) {
    // 27 is the Escape character; closing by it counts as accepted.
    if (character == 27) done(QDialog::Accepted);
}

void HelpWindow::pagenrdisplayMouseDown(Qt::MouseButton button) {
    using help::MouseButton;
    // Any button other than right or middle counts as left.
    viewer_.pagenrdisplayMouseDown(button == Qt::RightButton    ? MouseButton::right
                                   : button == Qt::MiddleButton ? MouseButton::middle
                                                                : MouseButton::left);
}

void HelpWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The page the window opens at is told once it shows.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Queued so that it runs after the show has finished; if the window was hidden again
            // before then, nothing is announced.
            if (isVisible()) helpPageShown(*this);
        },
        Qt::QueuedConnection);
}

void HelpWindow::pageShown() {
    // Announced only when a sink or an accessibility client listens.
    helpPageShown(*this);
}

void HelpWindow::linkChosen(int line) {
    // line is the body position of the chosen link; 0 matches no child, so no focus event goes
    // out.
    helpLinkChosen(*this, line);
}

void HelpWindow::keyPressEvent(QKeyEvent* e) {
    FormKeyDown(e->key());
    // Every key goes to FormKeyDown; Escape is also passed on as character 27.
    if (e->key() == Qt::Key_Escape) FormKeyPress(27);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* e) {
    // Presses and releases on the page-number label stop here so the label never handles them; all
    // other events go on to QDialog.
    if (watched == pagenrdisplay) {
        if (e->type() == QEvent::MouseButtonPress) {
            pagenrdisplayMouseDown(static_cast<QMouseEvent*>(e)->button());
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            pagenrdisplayMouseUp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---- drawing on helpbox

const QFont& HelpWindow::helpFont(const HelpFont& font) {
    // Each height, bold and italic combination is built once; later calls return the stored font.
    const auto key = std::make_tuple(font.cellHeight, font.bold, font.italic);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        QFont f = widgets::cellHeightFont(QStringLiteral("Arial"), font.cellHeight, font.bold);
        f.setItalic(font.italic);
        it = fonts_.emplace(key, f).first;
    }
    return it->second;
}

void HelpWindow::fillRect(int x1, int y1, int x2, int y2, Rgb colour) {
    helpbox->canvas().fillRect(x1, y1, x2, y2, toColor(colour));
}

void HelpWindow::drawLine(int x1, int y1, int x2, int y2, Rgb colour, int penWidth) {
    widgets::Canvas& c = helpbox->canvas();
    c.pen = widgets::Pen{toColor(colour), penWidth};
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
}

void HelpWindow::drawChar(int x, int y, char c, const HelpFont& font, const Rgb* background) {
    // y names the top of the character, so the text goes on the baseline at y plus the ascent. The
    // edited area is 4 pixels wider on each side to hold italic overhang, while the background
    // fills only the advance width.
    const QFont& f = helpFont(font);
    const QFontMetrics m(f);
    // Through unsigned char, bytes above 127 map to Latin-1 characters rather than negative
    // values.
    const QString text(QChar(static_cast<unsigned char>(c)));
    const QRect area(x, y, m.horizontalAdvance(text), m.height());
    helpbox->canvas().edit(area.adjusted(-4, 0, 4, 0), [&](QImage& image) {  // italic overhang
        QPainter p(&image);
        if (background) p.fillRect(area, toColor(*background));
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(x, y + m.ascent()), text);
    });
}

int HelpWindow::charWidth(char c, const HelpFont& font) {
    // The advance, the same width that drawChar fills behind a character.
    return QFontMetrics(helpFont(font)).horizontalAdvance(QChar(static_cast<unsigned char>(c)));
}

// The band is combined with the page by exclusive or, so drawing it twice restores the page.
void HelpWindow::invertBand(int x1, int y1, int x2, int y2, Rgb colour) {
    const QRect area(x1, y1, x2 - x1, y2 - y1);
    // Alpha is masked out, so only colour bits flip and the pixel stays opaque; XOR with the same
    // bits twice restores each pixel.
    const QRgb bits = qRgb(colour.r, colour.g, colour.b) & 0x00FFFFFFu;
    helpbox->canvas().edit(area, [&](QImage& image) {
        const qreal dpr = image.devicePixelRatio();
        // Scaled to device pixels. At ratio 2, a band from y 24 to 48 covers image rows 48..95;
        // clipping keeps the loop inside the image.
        const QRect device(int(std::lround(x1 * dpr)), int(std::lround(y1 * dpr)),
                           int(std::lround(area.width() * dpr)),
                           int(std::lround(area.height() * dpr)));
        const QRect clipped = device & image.rect();
        for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = clipped.left(); x <= clipped.right(); ++x) row[x] ^= bits;
        }
    });
}

void HelpWindow::setSubtitle(std::string_view text) {
    subtitle->setText(latin1(text));
}

void HelpWindow::setPageNumber(std::string_view text) {
    pagenrdisplay->setText(latin1(text));
    // The accessible name pairs the heading with the number: heading "H" and text "3" give "H: 3".
    pagenrdisplay->setAccessibleName(pageLabel->text() + QStringLiteral(": ") + latin1(text));
}

}  // namespace quintor
