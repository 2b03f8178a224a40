#pragma once
// What the main window's parts build their controls with: labels, speed buttons and pictures
// placed by pixel. Only the main window's own files include it.
#include <QLabel>
#include <QString>
#include <vector>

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

// The picture at 1x and its versions for screens of device pixel ratio 2 and 3.
inline std::vector<QImage> picture(const char* name) {
    return widgets::loadVersions(QStringLiteral(":/pictures/") + name);
}

}  // namespace quintor::build
