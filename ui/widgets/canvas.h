#pragma once
// A drawing surface with a pen, brush and font state, drawing at once
// into an image. Coordinates are logical pixels; the image may have a higher device pixel ratio.
//
// Edge conventions: rectangles, fills and ellipses cover their left and top edge but not their
// right and bottom edge; a line covers its start point but not its end point. Axis-parallel lines
// are filled as whole logical pixels, so they stay sharp at any pixel ratio.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

namespace widgets {

struct Pen {
    QColor color = Qt::black;
    int width = 1;
};

struct Brush {
    QColor color = Qt::white;
    bool clear = false;  // draws nothing behind shapes
};

struct Font {
    QString name = QStringLiteral("Arial");
    int height = 13;  // character height in pixels
    QColor color = Qt::black;
    bool bold = false;
    QFont toQFont() const;
    const QFontMetrics& metrics() const;  // of toQFont()
};

// Fonts are resolved once for each name, size and style, and kept.
// A font whose "character height" (ascent + descent without internal leading) is `pixels`.
QFont characterHeightFont(const QString& name, int pixels, bool bold = false);
// A font whose cell height (ascent + descent) is `pixels`.
QFont cellHeightFont(const QString& name, int pixels, bool bold = false);

// A picture file and the sharper versions of it made for screens with more device pixels per
// logical pixel: "name.png" (1x) followed by "name@2x.png" and "name@3x.png" where they exist,
// each carrying its device pixel ratio.
std::vector<QImage> loadVersions(const QString& path);
// Of `versions` ordered by ratio, the one to show at device pixel ratio `dpr`: the first whose
// ratio is at least `dpr`, else the sharpest.
const QImage& versionFor(const std::vector<QImage>& versions, qreal dpr);

// A picture drawn with a transparent colour: every pixel of the colour of its bottom-left pixel
// is left out when the 1x picture is drawn. Its sharper versions, for surfaces of a higher device
// pixel ratio, carry real transparency (an alpha channel) instead.
class Picture {
  public:
    Picture() = default;
    explicit Picture(const QImage& image) { setImage(image); }
    void setImage(const QImage& image);
    // The 1x picture first, then its sharper versions (see loadVersions).
    void setImage(const std::vector<QImage>& versions);
    const QImage& image() const { return image_; }
    const QImage& masked() const { return masked_; }
    QSize size() const { return image_.size(); }  // in logical pixels
    // Runs `draw` on every version (the image carries its device pixel ratio, so a painter on
    // it works in logical pixels), then refreshes the transparency of the 1x picture.
    void drawOver(const std::function<void(QImage&)>& draw);
    // The version to draw on a surface of device pixel ratio `dpr`.
    const QImage& forRatio(qreal dpr) const;

  private:
    void refresh();  // the masked 1x picture from the picture
    QImage image_;
    QImage masked_;
    QColor transparent_;
    std::vector<QImage> sharper_;  // ratio 2 and up, premultiplied alpha
};

class Canvas {
  public:
    // `changed` is told the logical rectangle that was drawn to.
    explicit Canvas(QImage* image = nullptr, std::function<void(const QRect&)> changed = {})
        : image_(image), changed_(std::move(changed)) {}
    void setImage(QImage* image) { image_ = image; }

    Pen pen;
    Brush brush;
    Font font;
    bool transparentText = false;  // background mode: nothing behind text

    // Brush colour over (left, top) .. (right, bottom), right and bottom excluded.
    void fillRect(int left, int top, int right, int bottom);
    void fillRect(int left, int top, int right, int bottom, const QColor& color);
    void moveTo(int x, int y) { pos_ = QPoint(x, y); }
    void lineTo(int x, int y);
    // Lines through the points in order (a closed path repeats its first point at the end).
    void polyline(std::initializer_list<QPoint> points);
    // Ellipse inside the box (left, top) .. (right, bottom), right and bottom excluded; filled
    // with the brush unless the brush is clear, outlined with the pen.
    void ellipse(int left, int top, int right, int bottom);
    // Text with its top-left corner at (x, y), in the font; behind it the brush colour unless
    // the text background is transparent.
    void textOut(int x, int y, const QString& text);
    // The picture's version for this surface's device pixel ratio, top-left at (x, y).
    void draw(int x, int y, const Picture& picture);

    QColor pixel(int x, int y) const;  // logical pixel, for tests

    // Hands the image to `draw` for drawing the canvas's own operations do not cover (other fonts,
    // raster operations); `area` is the logical rectangle it changes. The image carries its
    // device pixel ratio, so a QPainter on it works in logical pixels.
    void edit(const QRect& area, const std::function<void(QImage&)>& draw);

  private:
    void line(QPoint from, QPoint to);
    void touched(const QRect& r);

    QImage* image_;
    std::function<void(const QRect&)> changed_;
    QPoint pos_;
};

}  // namespace widgets
