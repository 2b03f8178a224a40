#pragma once
// The windows' own controls on Qt Widgets: a paint box with a backing image, picture buttons,
// speed buttons, sunken static texts, framed group boxes, radio groups and timers. Each control
// is placed with an absolute position and size, in logical pixels.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/widgets/canvas.h"

namespace widgets {

// Applies a font (character height in pixels) and font colour to a control.
void setFont(QWidget* w, const Font& font);
void place(QWidget* w, int left, int top, int width = -1, int height = -1);

// A paint box: drawing goes into a backing image at the widget's device pixel ratio and reaches
// the screen at the next update. The paint handler runs when the box is first shown and after
// every invalidate(), not on every expose, so drawings made outside it stay until redrawn.
class PaintBox : public QWidget {
    Q_OBJECT
  public:
    explicit PaintBox(QWidget* parent = nullptr);
    Canvas& canvas() { return canvas_; }
    const QImage& image() const { return image_; }
    QColor pixel(int x, int y) const { return canvas_.pixel(x, y); }
    // The background the image starts from before the paint handler runs.
    void setBackground(const QColor& c) { background_ = c; }
    void invalidate();
    // Makes the backing image current (runs a pending paint handler) without a screen update.
    void paintNow();

    std::function<void()> onPaint;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void(Qt::MouseButton, int x, int y)> onMouseDown;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void ensureImage();
    bool runPaintHandler();  // true when it ran
    QImage image_;
    Canvas canvas_;
    QColor background_ = Qt::white;
    bool dirty_ = true;
    bool inPaint_ = false;  // the whole box reaches the screen anyway
};

// A picture used as a button: the image, a hint, optionally the hand pointer; clicks and
// pointer moves go to its handlers. With the keyboard focus (a focus policy set by its window)
// it shows the style's focus frame, and Space or Return click it.
class PictureButton : public QWidget {
    Q_OBJECT
  public:
    explicit PictureButton(QWidget* parent = nullptr);
    void setPicture(const QImage& image);
    // The 1x picture and its sharper versions (see loadVersions); each screen gets its own.
    void setPicture(const std::vector<QImage>& versions);
    std::function<void()> onClick;
    std::function<void()> onMouseMove;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::vector<QImage> versions_;
};

// A flat button with mouse down, mouse up and click handlers. It takes the keyboard focus only
// where its window sets a focus policy; then Space or Return press it once: down, click, up.
class SpeedButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit SpeedButton(QWidget* parent = nullptr);
    std::function<void()> onClick;
    std::function<void()> onMouseDown;
    std::function<void()> onMouseUp;
    QSize sizeHint() const override { return size(); }

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent*) override;
};

// A static text with a sunken border.
class StaticText : public QLabel {
    Q_OBJECT
  public:
    explicit StaticText(QWidget* parent = nullptr, Qt::Alignment align = Qt::AlignLeft);
};

// A group box with an etched frame whose top line runs through the
// middle of the caption, the caption at 8 pixels from the left on the window's colour, greyed
// when the box is disabled. Children keep their positions relative to the box.
class GroupBox : public QGroupBox {
    Q_OBJECT
  public:
    explicit GroupBox(const QString& caption, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent*) override;
};

// A group of radio buttons with a caption; onClick runs when the user picks another item.
class RadioGroup : public GroupBox {
    Q_OBJECT
  public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    int itemIndex() const { return index_; }
    void setItemIndex(int i);
    QAbstractButton* item(int i) const { return group_.button(i); }
    std::function<void()> onClick;

  protected:
    void resizeEvent(QResizeEvent*) override;

  private:
    void layoutItems();
    QButtonGroup group_;
    int index_ = -1;
};

// A timer whose enabled state and interval are properties: enabling it, or changing the interval
// while enabled, restarts its period.
class Timer : public QObject {
    Q_OBJECT
  public:
    explicit Timer(unsigned interval, QObject* parent = nullptr);
    void setInterval(unsigned ms);
    unsigned interval() const { return interval_; }
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    std::function<void()> onTimer;

  private:
    QTimer timer_;
    unsigned interval_;
    bool enabled_ = false;
};

}  // namespace widgets
