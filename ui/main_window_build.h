#pragma once
// What the main window's parts build their controls with: labels, speed buttons and pictures
// placed by pixel. Only the main window's own files include it.
#include <QApplication>
#include <QLabel>
#include <QString>
#include <vector>

#include "assets/assets.h"
#include "ui/widgets/canvas.h"
#include "ui/widgets/controls.h"

namespace quintor::build {

inline QLabel* label(QWidget* parent, const QString& text, int left, int top,
                     const widgets::Font* font = nullptr) {
    auto* l = new QLabel(text, parent);
    if (font) widgets::setFont(l, *font);
    widgets::place(l, left, top);
    return l;
}

inline widgets::SpeedButton* speedButton(QWidget* parent, const QString& text,
                                         const widgets::Font& font, int left, int top, int width,
                                         int height, const QString& hint = {}) {
    auto* b = new widgets::SpeedButton(parent);
    // Tab reaches every button of the window; the mouse leaves the focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    b->setText(text);
    widgets::setFont(b, font);
    widgets::place(b, left, top, width, height);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

// The picture at 1x and its version for the sharpest screen's device pixel ratio.
inline std::vector<QImage> picture(const char* name) {
    return assets::picture(name, qApp->devicePixelRatio());
}

}  // namespace quintor::build
