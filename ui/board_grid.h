#pragma once
// The grid of a 9 x 9 board box, shared by the main window and the debug view: one-pixel lines
// on every multiple of the cell pitch inside the box, so the last line of a 496-pixel box lies
// at 495.
#include <QColor>

#include "ui/widgets/canvas.h"

namespace quintor {

inline constexpr int boardCellPitch = 55;
inline const QColor boardGridColour{128, 128, 255};

inline void drawBoardGrid(widgets::Canvas& c, int width, int height) {
    c.pen = widgets::Pen{boardGridColour, 1};
    for (int x = 0; x < width; x += boardCellPitch) {
        c.moveTo(x, 0);
        c.lineTo(x, height);
    }
    for (int y = 0; y < height; y += boardCellPitch) {
        c.moveTo(0, y);
        c.lineTo(width, y);
    }
}

}  // namespace quintor
