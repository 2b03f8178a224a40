#include "ui/widgets/controls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace widgets {

void setFont(QWidget* w, const Font& font) {
    w->setFont(font.toQFont());
    QPalette pal = w->palette();
    // The font colour for the enabled states only: a disabled control (and what it holds)
    // greys out like every other.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, font.color);
        pal.setColor(group, QPalette::ButtonText, font.color);
        pal.setColor(group, QPalette::Text, font.color);
    }
    w->setPalette(pal);
}

void place(QWidget* w, int left, int top, int width, int height) {
    if (width < 0 || height < 0) {
        w->adjustSize();
        if (width < 0) width = w->width();
        if (height < 0) height = w->height();
    }
    w->setGeometry(left, top, width, height);
}

// ---- PaintBox

PaintBox::PaintBox(QWidget* parent)
    : QWidget(parent), canvas_(&image_, [this](const QRect& r) {
          if (!inPaint_) update(r);
      }) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::ensureImage() {
    const qreal dpr = devicePixelRatioF();
    const QSize want = size() * dpr;
    if (image_.size() == want && image_.devicePixelRatio() == dpr) return;
    image_ = QImage(want, QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
    image_.fill(background_);
    dirty_ = true;
}

void PaintBox::invalidate() {
    dirty_ = true;
    update();
}

void PaintBox::paintNow() {
    if (runPaintHandler()) update();
}

bool PaintBox::runPaintHandler() {
    ensureImage();
    if (!dirty_) return false;
    dirty_ = false;
    image_.fill(background_);
    inPaint_ = true;
    if (onPaint) onPaint();
    inPaint_ = false;
    return true;
}

void PaintBox::paintEvent(QPaintEvent* e) {
    if (runPaintHandler() && e->rect() != rect()) update();
    QPainter p(this);
    p.drawImage(e->rect(), image_,
                QRectF(QPointF(e->rect().topLeft()) * image_.devicePixelRatio(),
                       QSizeF(e->rect().size()) * image_.devicePixelRatio()));
}

void PaintBox::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) onMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void PaintBox::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown)
        onMouseDown(e->button(), e->position().toPoint().x(), e->position().toPoint().y());
}

// ---- PictureButton

PictureButton::PictureButton(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void PictureButton::setPicture(const QImage& image) {
    setPicture(std::vector<QImage>{image});
}

void PictureButton::setPicture(const std::vector<QImage>& versions) {
    versions_ = versions;
    update();
}

namespace {

// The keys that press a focused button.
bool pressKey(const QKeyEvent* e) {
    return !e->isAutoRepeat() && e->modifiers() == Qt::NoModifier &&
           (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
}

}  // namespace

void PictureButton::paintEvent(QPaintEvent*) {
    if (versions_.empty()) return;
    const qreal dpr = devicePixelRatioF();
    const QImage& version = versionFor(versions_, dpr);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, version.devicePixelRatio() != dpr);
    p.drawImage(rect(), version);
    if (!hasFocus()) return;
    // The focus frame just inside the picture: the frame the window draws around it stays.
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(1, 1, -1, -1);
    // Only the keyboard gives these buttons the focus.
    frame.state |= QStyle::State_KeyboardFocusChange;
    frame.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &p, this);
}

void PictureButton::keyPressEvent(QKeyEvent* e) {
    if (!pressKey(e)) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (isEnabled() && onClick) onClick();
}

void PictureButton::mouseMoveEvent(QMouseEvent*) {
    if (onMouseMove) onMouseMove();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
        onClick();
}

// ---- SpeedButton

SpeedButton::SpeedButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick) onClick();
    });
}

// Mouse down and up are the plain button events, for any mouse button; dragging the pointer
// off and back onto a held button does not repeat them.
void SpeedButton::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown) onMouseDown();
    QAbstractButton::mousePressEvent(e);
}

void SpeedButton::mouseReleaseEvent(QMouseEvent* e) {
    QAbstractButton::mouseReleaseEvent(e);
    if (onMouseUp) onMouseUp();
}

void SpeedButton::keyPressEvent(QKeyEvent* e) {
    if (!pressKey(e)) {
        QAbstractButton::keyPressEvent(e);
        return;
    }
    if (!isEnabled()) return;
    if (onMouseDown) onMouseDown();
    click();
    if (onMouseUp) onMouseUp();
}

// Losing the focus does not let go of a button held with the mouse: the window may drop the
// focus while the board is redrawn.
void SpeedButton::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);  // NOLINT(bugprone-parent-virtual-call)
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.text = text();
    opt.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    // Only the keyboard gives a speed button the focus: the style's focus frame shows it.
    if (hasFocus()) opt.state |= QStyle::State_KeyboardFocusChange;
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
}

// ---- StaticText

StaticText::StaticText(QWidget* parent, Qt::Alignment align) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAlignment(align | Qt::AlignVCenter);
}

// ---- GroupBox

GroupBox::GroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics m(font());
    const int h = m.height();
    // Etched frame: a shadow rectangle with a light one a pixel further in.
    const QRect frame(0, h / 2 - 1, width() - 1, height() - h / 2);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(frame.adjusted(1, 1, 0, 0));
    if (title().isEmpty()) return;
    const QRect caption(8, 0, m.horizontalAdvance(title()), h);
    p.fillRect(caption, palette().color(QPalette::Window));
    style()->drawItemText(&p, caption, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                          title(), QPalette::WindowText);
}

// ---- RadioGroup

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : GroupBox(caption, parent) {
    for (int i = 0; i < items.size(); ++i) group_.addButton(new QRadioButton(items[i], this), i);
    connect(&group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == index_) return;
        index_ = id;
        if (onClick) onClick();
    });
    setItemIndex(0);
}

void RadioGroup::setItemIndex(int i) {
    index_ = i;
    if (auto* b = group_.button(i)) b->setChecked(true);
}

void RadioGroup::resizeEvent(QResizeEvent*) {
    layoutItems();
}

void RadioGroup::layoutItems() {
    // The items share the height below the caption in equal rows, what is left over split
    // above and below them.
    const int count = int(group_.buttons().size());
    if (count == 0) return;
    const int captionHeight = QFontMetrics(font()).height();
    const int room = height() - captionHeight - 5;
    const int rowHeight = room / count;
    const int top = captionHeight + 1 + (room % count) / 2;
    for (int i = 0; i < count; ++i)
        group_.button(i)->setGeometry(8, top + i * rowHeight, width() - 16, rowHeight);
}

// ---- Timer

Timer::Timer(unsigned interval, QObject* parent) : QObject(parent), interval_(interval) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (onTimer) onTimer();
    });
}

void Timer::setInterval(unsigned ms) {
    interval_ = ms;
    if (enabled_) timer_.start(int(ms));
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on && interval_ > 0)
        timer_.start(int(interval_));
    else
        timer_.stop();
}

}  // namespace widgets
