/*
 * Loads a compiled-in picture, plus at most one sharper version picked for the screen's pixel
 * ratio.
 */
#include "assets/assets.h"

#include <QFile>
#include <QString>

namespace quintor::assets {

std::vector<QImage> picture(const char* name, qreal ratio) {
    const QString path = QStringLiteral(":/pictures/") + QLatin1String(name);
    std::vector<QImage> versions{QImage(path)};
    if (ratio <= 1) return versions;
    const QString stem = path.endsWith(QStringLiteral(".png")) ? path.chopped(4) : path;
    QString sharpest;
    int sharpestRatio = 0;
    // For ratio 1.5 the @2x file is taken if present; for 2.5 the @3x file if present, else @2x;
    // the loop stops at the first file at least as sharp as the screen.
    for (int r : {2, 3}) {
        const QString file = stem + QStringLiteral("@%1x.png").arg(r);
        if (!QFile::exists(file)) continue;
        sharpest = file;
        sharpestRatio = r;
        if (r >= ratio) break;
    }
    if (sharpestRatio == 0) return versions;
    QImage sharper(sharpest);
    sharper.setDevicePixelRatio(sharpestRatio);
    versions.push_back(std::move(sharper));
    return versions;
}

}  // namespace quintor::assets
