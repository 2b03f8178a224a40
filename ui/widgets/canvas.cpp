/*
 * Draws into a borrowed QImage and reports each changed logical rectangle through the canvas's
 * callback. Fonts come from one process-wide cache keyed by name, pixel size, boldness and height
 * rule, so a Font's QFont and its metrics share one stored entry. A Picture keeps a colour-keyed
 * 1x image and alpha-carrying sharper versions, and Canvas::draw picks the version for the
 * target's device pixel ratio. With no image set, the drawing calls draw nothing.
 */
#include "ui/widgets/canvas.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace widgets {

namespace {

// The fonts the windows draw with, each resolved (matched to a font file, its metrics read) the
// first time it is asked for and kept: the windows use a handful of sizes and styles, over and
// over. The kept fonts go with the application object, before the toolkit's own font cache.
class FontCache {
  public:
    struct Entry {
        QFont font;
        QFontMetrics metrics;
    };
    enum class Height : bool { character, cell };

    static FontCache& instance() {
        static FontCache cache;
        return cache;
    }

    const Entry& find(const QString& name, int pixels, bool bold, Height height) {
        const Key key{name, pixels, bold, height};
        auto it = fonts_.find(key);
        if (it == fonts_.end()) {
            // The first insertion registers a routine that empties the cache when the application
            // object is destroyed, so the kept fonts and metrics go before the toolkit's font
            // machinery.
            if (fonts_.empty()) qAddPostRoutine([] { instance().fonts_.clear(); });
            // fitCell calls find again for character-height entries; those are inserted first, and
            // this key is emplaced only after they return.
            QFont f =
                height == Height::cell ? fitCell(name, pixels, bold) : sized(name, pixels, bold);
            // Entries are held by unique_ptr in the map, so the references find hands out stay
            // valid until the cache is cleared.
            it = fonts_.emplace(key, std::make_unique<Entry>(Entry{f, QFontMetrics(f)})).first;
        }
        return *it->second;
    }

  private:
    using Key = std::tuple<QString, int, bool, Height>;

    static QFont sized(const QString& name, int pixels, bool bold) {
        QFont f(name);
        f.setPixelSize(pixels);
        f.setBold(bold);
        return f;
    }
    // The largest pixel size whose ascent + descent still fits the cell.
    QFont fitCell(const QString& name, int pixels, bool bold) {
        // For example, with a 20-pixel cell, 20 is tried first; if its ascent plus descent is,
        // say, 23, then 19 is tried, and so on. If no size fits, the loop ends at 1.
        int size = pixels;
        for (; size > 1; --size) {
            const QFontMetrics& m = find(name, size, bold, Height::character).metrics;
            if (m.ascent() + m.descent() <= pixels) break;
        }
        return find(name, size, bold, Height::character).font;
    }

    std::map<Key, std::unique_ptr<Entry>> fonts_;
};

}  // namespace

QFont characterHeightFont(const QString& name, int pixels, bool bold) {
    return FontCache::instance().find(name, pixels, bold, FontCache::Height::character).font;
}

QFont cellHeightFont(const QString& name, int pixels, bool bold) {
    return FontCache::instance().find(name, pixels, bold, FontCache::Height::cell).font;
}

const QFontMetrics& Font::metrics() const {
    return FontCache::instance().find(name, height, bold, FontCache::Height::character).metrics;
}

QFont Font::toQFont() const {
    return characterHeightFont(name, height, bold);
}

std::vector<QImage> loadVersions(const QString& path) {
    std::vector<QImage> versions{QImage(path)};
    const QString stem = path.endsWith(QStringLiteral(".png")) ? path.chopped(4) : path;
    for (int ratio : {2, 3}) {
        QImage sharper(stem + QStringLiteral("@%1x.png").arg(ratio));
        if (sharper.isNull()) continue;
        sharper.setDevicePixelRatio(ratio);
        versions.push_back(std::move(sharper));
    }
    return versions;
}

// versions must not be empty and must ascend by ratio; for ratios 1, 2 and 3, dpr 1.5 returns the
// 2x image and dpr 4 returns the 3x one.
const QImage& versionFor(const std::vector<QImage>& versions, qreal dpr) {
    for (const QImage& v : versions) {
        if (v.devicePixelRatio() >= dpr) return v;
    }
    return versions.back();
}

void Picture::setImage(const QImage& image) {
    // The 1x image is stored without alpha; its transparency comes only from the colour key in
    // refresh.
    image_ = image.convertToFormat(QImage::Format_RGB32);
    sharper_.clear();
    refresh();
}

void Picture::setImage(const std::vector<QImage>& versions) {
    // An empty list leaves the picture as it was.
    if (versions.empty()) return;
    setImage(versions.front());
    for (std::size_t i = 1; i < versions.size(); ++i) {
        QImage v = versions[i].convertToFormat(QImage::Format_ARGB32_Premultiplied);
        v.setDevicePixelRatio(versions[i].devicePixelRatio());
        sharper_.push_back(std::move(v));
    }
}

void Picture::drawOver(const std::function<void(QImage&)>& draw) {
    draw(image_);
    for (QImage& v : sharper_) draw(v);
    refresh();
}

const QImage& Picture::forRatio(qreal dpr) const {
    // Sharper versions start at ratio 2, so a surface at 1.25 gets the 2x image, while any ratio
    // of 1 or below gets the masked 1x one.
    if (dpr <= 1 || sharper_.empty()) return masked_;
    return versionFor(sharper_, dpr);
}

void Picture::refresh() {
    if (image_.isNull()) return;
    transparent_ = image_.pixelColor(0, image_.height() - 1);
    masked_ = image_.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent_.rgb();
    for (int y = 0; y < masked_.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(masked_.scanLine(y));
        for (int x = 0; x < masked_.width(); ++x) {
            // ORing in full alpha compares colours only; matching pixels become fully transparent
            // zero.
            if ((row[x] | 0xff000000u) == key) row[x] = 0;
        }
    }
}

void Canvas::touched(const QRect& r) {
    if (changed_) changed_(r);
}

void Canvas::fillRect(int left, int top, int right, int bottom) {
    fillRect(left, top, right, bottom, brush.color);
}

void Canvas::fillRect(int left, int top, int right, int bottom, const QColor& color) {
    // Right and bottom are exclusive, so a zero-width or inverted box draws nothing.
    if (!image_ || right <= left || bottom <= top) return;
    QPainter p(image_);
    const QRect r(left, top, right - left, bottom - top);
    p.fillRect(r, color);
    touched(r);
}

void Canvas::lineTo(int x, int y) {
    line(pos_, QPoint(x, y));
    pos_ = QPoint(x, y);
}

// prev points into the list's own storage, which lives for the whole call; a single point draws
// nothing but still moves the pen position there.
void Canvas::polyline(std::initializer_list<QPoint> points) {
    const QPoint* prev = nullptr;
    for (const QPoint& p : points) {
        if (prev) line(*prev, p);
        prev = &p;
    }
    if (prev) pos_ = *prev;
}

void Canvas::line(QPoint a, QPoint b) {
    if (!image_ || a == b) return;
    const int w = std::max(1, pen.width);
    QPainter p(image_);
    // Example: from (10,5) to (14,5) with width 3 gives across0 -1 and ext 1, so x 9..14 and y
    // 4..6 are filled. Reversed, from (14,5) to (10,5), the core becomes x 11..14, so the start is
    // again covered and the end is not.
    if (a.y() == b.y() || a.x() == b.x()) {
        // Whole pixels: from the start point up to, not including, the end point; a wider pen
        // is centred on the line and its ends are squared off so corners close.
        const int across0 = -(w / 2);
        const int ext = w > 1 ? w / 2 : 0;
        QRect r;
        if (a.y() == b.y()) {
            int x0 = a.x() < b.x() ? a.x() : b.x() + 1;
            int x1 = a.x() < b.x() ? b.x() : a.x() + 1;  // exclusive
            r = QRect(QPoint(x0 - ext, a.y() + across0),
                      QPoint(x1 - 1 + ext, a.y() + across0 + w - 1));
        } else {
            int y0 = a.y() < b.y() ? a.y() : b.y() + 1;
            int y1 = a.y() < b.y() ? b.y() : a.y() + 1;
            r = QRect(QPoint(a.x() + across0, y0 - ext),
                      QPoint(a.x() + across0 + w - 1, y1 - 1 + ext));
        }
        p.fillRect(r, pen.color);
        touched(r);
        return;
    }
    // Thin diagonal lines stay aliased; only wider pens are smoothed.
    p.setRenderHint(QPainter::Antialiasing, w > 1);
    QPen qp(pen.color, w);
    qp.setCapStyle(Qt::FlatCap);
    p.setPen(qp);
    // Pixel centres lie at +0.5.
    p.drawLine(QPointF(a) + QPointF(0.5, 0.5), QPointF(b) + QPointF(0.5, 0.5));
    // The reported rectangle is padded by the pen width, because the stroke and antialiasing
    // spread beyond the end points.
    touched(QRect(a, b).normalized().adjusted(-w, -w, w, w));
}

void Canvas::ellipse(int left, int top, int right, int bottom) {
    if (!image_) return;
    QPainter p(image_);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen qp(pen.color, std::max(1, pen.width));
    p.setPen(qp);
    p.setBrush(brush.clear ? QBrush(Qt::NoBrush) : QBrush(brush.color));
    // The outline runs through the centres of the outermost covered pixels.
    p.drawEllipse(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
    touched(QRect(left, top, right - left, bottom - top)
                .adjusted(-pen.width, -pen.width, pen.width, pen.width));
}

void Canvas::textOut(int x, int y, const QString& text) {
    if (!image_) return;
    QPainter p(image_);
    p.setFont(font.toQFont());
    const QFontMetrics& m = font.metrics();
    // The background box is the text's advance wide and one font height tall; drawing at the
    // baseline y + ascent puts the top of the text at y.
    const QRect r(x, y, m.horizontalAdvance(text), m.height());
    if (!transparentText) p.fillRect(r, brush.color);
    p.setPen(font.color);
    p.drawText(QPoint(x, y + m.ascent()), text);
    touched(r);
}

void Canvas::draw(int x, int y, const Picture& picture) {
    if (!image_ || picture.masked().isNull()) return;
    const QImage& version = picture.forRatio(image_->devicePixelRatio());
    QPainter p(image_);
    // A version made for another ratio (a fractional scale) is resampled smoothly.
    p.setRenderHint(QPainter::SmoothPixmapTransform,
                    version.devicePixelRatio() != image_->devicePixelRatio());
    const QRect r(QPoint(x, y), picture.size());
    p.drawImage(r, version);
    touched(r);
}

void Canvas::edit(const QRect& area, const std::function<void(QImage&)>& draw) {
    if (!image_) return;
    draw(*image_);
    touched(area);
}

QColor Canvas::pixel(int x, int y) const {
    if (!image_) return {};
    const qreal dpr = image_->devicePixelRatio();
    // Logical coordinates are scaled and truncated: (3,4) at ratio 2 reads device pixel (6,8).
    return image_->pixelColor(int(x * dpr), int(y * dpr));
}

}  // namespace widgets
