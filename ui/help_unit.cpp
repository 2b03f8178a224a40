/*
 * Thelpform is the fixed-size help dialog that owns a HelpViewer and serves as its HelpSurface:
 * the viewer decides what the page holds and calls back into fillRect, drawLine, drawChar,
 * invertBand and the text setters, which paint on the helpbox canvas or set labels. Keys and the
 * page-number label's mouse buttons are turned into viewer calls. showHelp reads the help content
 * from the resource, gives it to the viewer, runs the dialog modally and stops the timer after it
 * closes. Fonts are built once per size and style and kept.
 */
#include "ui/help_unit.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/accessibility.h"

namespace quintor {

using help::HelpFont;
using help::Rgb;

namespace {

QColor toColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Help text is Latin-1, one character per byte.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Used for both the subtitle and the page number.
const vcl::Font titleFont{QStringLiteral("Arial"), 19, QColor(0, 0, 128), true};
const vcl::Font buttonFont{QStringLiteral("Arial"), 16, QColor(0, 0, 128), true};

}  // namespace

// viewer_ gets this window as its surface, so every drawing call of the viewer lands in the
// methods below.
Thelpform::Thelpform(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      viewer_(*this) {
    setWindowTitle(QStringLiteral("quintor - help"));
    // Leaves room around the 800 by 610 help box placed at (8, 56).
    setFixedSize(823, 681);
    move(325, 166);
    vcl::setFont(
        this, vcl::Font{QStringLiteral("Arial"), 13, palette().color(QPalette::WindowText), false});

    helpbox = new vcl::PaintBox(this);
    // The size the viewer draws for: help::boxWidth by help::boxHeight.
    vcl::place(helpbox, 8, 56, 800, 610);
    helpbox->setBackground(toColor(help::pageColour));
    // Mouse tracking delivers moves with no button pressed, so helpboxMouseMove hears every move
    // over the box.
    helpbox->setMouseTracking(true);
    helpbox->onPaint = [this] { helpboxPaint(); };
    // Only the vertical position reaches the viewer, which finds the line from it.
    helpbox->onMouseMove = [this](int, int y) { viewer_.helpboxMouseMove(y); };
    helpbox->onMouseDown = [this](Qt::MouseButton, int, int) { viewer_.helpboxMouseDown(); };

    subtitle = new vcl::StaticText(this);
    vcl::setFont(subtitle, titleFont);
    vcl::place(subtitle, 8, 16, 561, 33);

    Label1 = new QLabel(QStringLiteral("page"), this);
    vcl::place(Label1, 592, 24, 28, 16);
    Label2 = new QLabel(QStringLiteral("UP"), this);
    vcl::place(Label2, 632, 16, 18, 16);
    Label3 = new QLabel(QStringLiteral("DOWN"), this);
    vcl::place(Label3, 632, 32, 41, 16);

    page1btn = new vcl::SpeedButton(this);
    page1btn->setText(QStringLiteral("1"));
    vcl::setFont(page1btn, buttonFont);
    page1btn->setToolTip(QStringLiteral("pagina 1"));
    vcl::place(page1btn, 680, 16, 33, 33);
    page1btn->onClick = [this] { page1btnClick(); };

    pagenrdisplay = new vcl::StaticText(this, Qt::AlignHCenter);
    vcl::setFont(pagenrdisplay, titleFont);
    vcl::place(pagenrdisplay, 728, 16, 70, 33);
    // Presses and releases on the label are taken in eventFilter below.
    pagenrdisplay->installEventFilter(this);

    // Interval of 1000 milliseconds.
    Timer1 = new vcl::Timer(1000, this);
    Timer1->onTimer = [this] { Timer1Timer(); };

    // Nothing in the window takes the keyboard focus, so the window's own handlers get the keys.
    setFocusPolicy(Qt::StrongFocus);
    makeAccessible(*this);
}

// A missing resource gives no lines. Splits on '\n' and drops the newline: "a\nb\n" gives {"a",
// "b"} with no empty line after the last newline, and "a\n\nb" gives {"a", "", "b"}.
std::vector<std::string> Thelpform::storedHelpContent() {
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

// The label only paints its Window colour with autofill on.
void Thelpform::prepareHelp(std::vector<std::string> storedLines) {
    QPalette pal = pagenrdisplay->palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 192));
    pagenrdisplay->setPalette(pal);
    pagenrdisplay->setAutoFillBackground(true);
    viewer_.showHelp(std::move(storedLines));
    helpbox->invalidate();
}

void Thelpform::showHelp() {
    prepareHelp(storedHelpContent());
    // exec blocks until the dialog closes; the timer is stopped afterwards so that no turn repeats
    // once it is gone.
    exec();
    Timer1->setEnabled(false);
}

void Thelpform::FormKeyDown(int key) {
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
        default:
            break;
    }
}

void Thelpform::FormKeyPress(int character) {
    // 27 is the Escape character; closing by it counts as accepted.
    if (character == 27) done(QDialog::Accepted);
}

void Thelpform::pagenrdisplayMouseDown(Qt::MouseButton button) {
    using help::MouseButton;
    // Any button other than right or middle counts as left.
    viewer_.pagenrdisplayMouseDown(button == Qt::RightButton    ? MouseButton::right
                                   : button == Qt::MiddleButton ? MouseButton::middle
                                                                : MouseButton::left);
}

// Every key goes to FormKeyDown; Escape is also passed on as character 27.
void Thelpform::keyPressEvent(QKeyEvent* e) {
    FormKeyDown(e->key());
    if (e->key() == Qt::Key_Escape) FormKeyPress(27);
}

bool Thelpform::eventFilter(QObject* watched, QEvent* e) {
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

const QFont& Thelpform::helpFont(const HelpFont& font) {
    // Each height, bold and italic combination is built once; later calls return the stored font.
    const auto key = std::make_tuple(font.cellHeight, font.bold, font.italic);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        QFont f = vcl::cellHeightFont(QStringLiteral("Arial"), font.cellHeight, font.bold);
        f.setItalic(font.italic);
        it = fonts_.emplace(key, f).first;
    }
    return it->second;
}

void Thelpform::fillRect(int x1, int y1, int x2, int y2, Rgb colour) {
    helpbox->canvas().fillRect(x1, y1, x2, y2, toColor(colour));
}

void Thelpform::drawLine(int x1, int y1, int x2, int y2, Rgb colour, int penWidth) {
    vcl::Canvas& c = helpbox->canvas();
    c.pen = vcl::Pen{toColor(colour), penWidth};
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
}

void Thelpform::drawChar(int x, int y, char c, const HelpFont& font, const Rgb* background) {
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

int Thelpform::charWidth(char c, const HelpFont& font) {
    // The advance, the same width that drawChar fills behind a character.
    return QFontMetrics(helpFont(font)).horizontalAdvance(QChar(static_cast<unsigned char>(c)));
}

// The band is combined with the page by exclusive or, so drawing it twice restores the page.
void Thelpform::invertBand(int x1, int y1, int x2, int y2, Rgb colour) {
    // Alpha is masked out, so only colour bits flip and the pixel stays opaque.
    const QRect area(x1, y1, x2 - x1, y2 - y1);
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
            // XOR with the same bits twice restores each pixel.
            for (int x = clipped.left(); x <= clipped.right(); ++x) row[x] ^= bits;
        }
    });
}

void Thelpform::setSubtitle(std::string_view text) {
    subtitle->setText(latin1(text));
}

void Thelpform::setPageNumber(std::string_view text) {
    pagenrdisplay->setText(latin1(text));
    accessibleContentChanged(helpbox);
}

}  // namespace quintor
