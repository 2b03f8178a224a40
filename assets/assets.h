#pragma once
// The pictures compiled into the program (":/pictures/"), decoded when asked for.
#include <QImage>
#include <vector>

namespace quintor::assets {

// The picture `name` ("open.png") for screens of device pixel ratio up to `ratio`: the 1x
// picture, and for a ratio above 1 the one sharper version ("open@2x.png", "open@3x.png") a
// surface of that ratio is drawn from: the first at least as sharp, else the sharpest. Only
// those are decoded; each carries its device pixel ratio.
std::vector<QImage> picture(const char* name, qreal ratio);

}  // namespace quintor::assets
