// The main window's toolbar and surface: the file, hall-of-fame and help icons with their hover
// frames, the maker's logo, the bevel and coordinates drawn round the board, and the desktop's
// keys for the toolbar, the close button and the game button.
#include <QAction>
#include <QDesktopServices>
#include <QUrl>

#include "ui/accessibility.h"
#include "ui/debug_window.h"
#include "ui/hall_of_fame_window.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/main_window_build.h"
#include "ui/words.h"

#ifndef QUINTOR_WEBSITE
#define QUINTOR_WEBSITE "https://example.org/"
#endif

namespace quintor {

// The window's surface, the file, hall-of-fame and help icons, and the logo.
void MainWindow::createToolbar() {
    surface = new widgets::PaintBox(this);
    surface->setBackground(windowColour);
    surface->setGeometry(0, 0, formWidth, formHeight);
    surface->setMouseTracking(true);
    surface->onPaint = [this] { FormPaint(); };
    surface->onMouseMove = [this](int, int) { FormMouseMove(); };

    // Each picture reads by the words under it; its hint describes it.
    auto icon = [this](const char* file, int left, int width, TextId hint, TextId name) {
        auto* p = new widgets::PictureButton(this);
        p->setPicture(build::picture(file));
        widgets::place(p, left, 8, width, 40);
        p->setToolTip(wordsOf(hint));
        p->setFocusPolicy(Qt::TabFocus);
        p->onMouseMove = [this, p] { OpenImageMouseMove(p); };
        p->setAccessibleName(wordsOf(name));
        return p;
    };
    openIcon = icon("open.png", 24, 68, TextId::open, TextId::open);
    openIcon->setCursor(Qt::PointingHandCursor);
    openIcon->onClick = unlessWaiting([this] { OpenImageClick(); });
    saveIcon = icon("save.png", 104, 68, TextId::save, TextId::save);
    saveIcon->onClick = unlessWaiting([this] { saveImageClick(); });
    hallOfFameIcon = icon("hof.png", 184, 62, TextId::hallOfFame, TextId::hallOfFame);
    hallOfFameIcon->onClick = unlessWaiting([this] { hofimageClick(); });
    helpIcon = icon("help.png", 264, 65, TextId::helpInfo, TextId::help);
    helpIcon->onClick = unlessWaiting([this] { HelpImageClick(); });
    for (widgets::PictureButton* picture : {openIcon, saveIcon, hallOfFameIcon, helpIcon})
        readAsButton(picture);
    const widgets::Font small = arial(11);
    build::label(this, wordsOf(TextId::open), 32, 50, &small);
    build::label(this, wordsOf(TextId::save), 120, 50, &small);
    build::label(this, wordsOf(TextId::hallOfFame), 192, 50, &small);
    build::label(this, wordsOf(TextId::help), 280, 50, &small);

    logo = new widgets::PictureButton(this);
    logo->setPicture(build::picture("logo.png"));
    widgets::place(logo, 440, 16, 79, 19);
    logo->setToolTip(wordsOf(TextId::visitWebsite));
    logo->setCursor(Qt::PointingHandCursor);
    logo->onClick = [this] { korvelClick(); };
    logo->setAccessibleName(wordsOf(TextId::visitWebsite));
    readAsLink(logo);
    build::label(this, wordsOf(TextId::software), 440, 40);
}

// The desktop's keys: F1 help, Ctrl+O open, Ctrl+S save, Ctrl+Q the close button's road, F2 or
// Ctrl+N the game button (whatever it reads; a disabled button does nothing), Ctrl+Shift+D the
// developer's debug view. They act for the whole window, whichever control has the focus, and
// only where the toolbar or the button would act; while a command waits they do nothing.
void MainWindow::createDesktopKeys() {
    auto key = [this](const char* name, QList<QKeySequence> keys, QKeySequence usual,
                      std::function<void()> act) {
        // The platform's standard keys, and the usual one wherever the platform has none.
        if (!keys.contains(usual)) keys.append(usual);
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, unlessWaiting(std::move(act)));
        addAction(action);
    };
    using K = QKeySequence;
    // Help, open and save act only in the menu; during a game a screen reader hears why not.
    auto inMenu = [this](void (MainWindow::*act)()) {
        return [this, act] {
            if (game_.inMenu())
                (this->*act)();
            else
                tell(wordsOf(TextId::notDuringAGame));
        };
    };
    key("helpKey", K::keyBindings(K::HelpContents), K(Qt::Key_F1),
        inMenu(&MainWindow::HelpImageClick));
    key("openKey", K::keyBindings(K::Open), K(Qt::CTRL | Qt::Key_O),
        inMenu(&MainWindow::OpenImageClick));
    key("saveKey", K::keyBindings(K::Save), K(Qt::CTRL | Qt::Key_S),
        inMenu(&MainWindow::saveImageClick));
    key("closeKey", K::keyBindings(K::Quit), K(Qt::CTRL | Qt::Key_Q), [this] { close(); });
    key("gameKey", K::keyBindings(K::New) << K(Qt::Key_F2), K(Qt::CTRL | Qt::Key_N),
        [this] { gameBtn->click(); });
    key("debugKey", {}, K(Qt::CTRL | Qt::SHIFT | Qt::Key_D), [this] { showDebugView(); });
}

// ---- The side windows and the logo

void MainWindow::hofimageClick() {
    HofimageActions actions;
    actions.showHallOfFame = [this] {
        if (!hofform_) return;
        hofform_->showHallOfFame([this] {
            HallOfFame list;
            store_.loadHallOfFame(list);
            HallOfFameList rows;
            for (int n = 0; n < list.hallOfFameCount; ++n) {
                const HallOfFameEntry& e = list.entries[static_cast<std::size_t>(n)];
                rows.push_back({e.nameText(), e.rankWord});
            }
            return rows;
        });
    };
    actions.repaintBoardCells = [this] { repaintBoardCells(); };
    actions.showMessage = [this](int style, const QString& text) {
        showMessage(style, text.toStdString());
    };
    quintor::hofimageClick(game_.phase(), store_.dataPaths().hallOfFamePath, actions);
}

void MainWindow::HelpImageClick() {
    if (!game_.inMenu()) return;
    if (helpform_) helpform_->showHelp();
    repaintBoardCells();
}

void MainWindow::showDebugView() {
    if (debugform_) debugform_->showDebug();
}

void MainWindow::korvelClick() {
    QDesktopServices::openUrl(QUrl(QStringLiteral(QUINTOR_WEBSITE)));
}

// ---- The surface: bevel, coordinates and the icons' frames

void MainWindow::FormPaint() {
    widgets::Canvas& c = surface->canvas();
    c.pen.width = 1;
    const int left = boardLeft - 5, top = boardTop - 5;
    const int right = boardLeft + boardPixels + 4, bottom = boardTop + boardPixels + 4;
    for (int i = 0; i <= 4; ++i) {
        const int g = 128 + 16 * i;
        c.pen.color = QColor(g, g, g);
        c.polyline({{right - i, top + i},
                    {left + i, top + i},
                    {left + i, bottom - i},
                    {right - i, bottom - i},
                    {right - i, top + i}});
    }
    c.font = arial(18);
    c.font.name = QStringLiteral("arial");
    c.transparentText = true;
    for (int n = 0; n < boardSize; ++n) {
        c.textOut(boardLeft - 20, boardTop + n * cellPitch + 15, QString::number(n));
        c.textOut(boardLeft + n * cellPitch + 20, boardTop + boardPixels + 10,
                  QString(QChar('A' + n)));
    }
    for (QWidget* icon : {static_cast<QWidget*>(openIcon), static_cast<QWidget*>(saveIcon),
                          static_cast<QWidget*>(hallOfFameIcon), static_cast<QWidget*>(helpIcon)}) {
        frameIcon(icon, iconGrey);
    }
}

void MainWindow::frameIcon(QWidget* picture, const QColor& colour) {
    widgets::Canvas& c = surface->canvas();
    const int L = picture->x(), T = picture->y(), W = picture->width(), H = picture->height();
    // The closed path (L - 2, T - 2), (L - 2, T + H + 1), (L + W + 1, T + H + 1),
    // (L + W + 1, T - 2) in a pen of width 2, which covers the pixel before and the pixel on
    // each point of the path: four bars whose corners meet exactly, with no stub beyond them.
    const int left = L - 3, top = T - 3, right = L + W + 2, bottom = T + H + 2;  // exclusive
    c.fillRect(left, top, right, top + 2, colour);
    c.fillRect(left, bottom - 2, right, bottom, colour);
    c.fillRect(left, top, left + 2, bottom, colour);
    c.fillRect(right - 2, top, right, bottom, colour);
}

void MainWindow::OpenImageMouseMove(QWidget* picture) {
    if (picture == hoveredIcon_) return;
    if (hoveredIcon_) frameIcon(hoveredIcon_, iconGrey);
    hoveredIcon_ = picture;
    frameIcon(picture, markerRed);
}

void MainWindow::FormMouseMove() {
    if (hoveredIcon_) frameIcon(hoveredIcon_, iconGrey);
    hoveredIcon_ = nullptr;
}

void MainWindow::mouseMoveEvent(QMouseEvent*) {
    FormMouseMove();
}

}  // namespace quintor
