// The main window on the offscreen platform: what it paints, and games played with the mouse and
// the keyboard. Timers are fired by hand where the toolkit would fire them, so nothing waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "tests/main_window/window_test.h"
#include "ui/main_window.h"

namespace quintor {
namespace {

bool near(const QColor& a, const QColor& b, int tolerance = 0) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor grey(int g) {
    return QColor(g, g, g);
}

class FormTest : public test::WindowTest {
  protected:
    void SetUp() override { open(); }
    QColor window(int X, int Y) {
        return test::control<widgets::PaintBox>(*form, "surface")->pixel(X, Y);
    }
    // The picture as the board shows it, at a pixel of the picture.
    static QColor ballPixel(const widgets::Picture& ball, int x, int y) {
        return ball.masked().pixelColor(x, y);
    }

    void startupDelayOver() { fire(TimerId::delayedEvent); }
    void chooseTwoPlayers() {
        QTest::mouseClick(test::control<widgets::RadioGroup>(*form, "modusgroup")->item(1),
                          Qt::LeftButton);
    }
    void hover(QWidget* w, int X, int Y) {
        QMouseEvent e(QEvent::MouseMove, QPointF(X, Y), w->mapToGlobal(QPointF(X, Y)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void clickCell(int x, int y) {
        const QPoint p(x * cellPitch + 27, y * cellPitch + 27);
        hover(test::control<widgets::PaintBox>(*form, "gamebox"), p.x(), p.y());
        QTest::mouseClick(test::control<widgets::PaintBox>(*form, "gamebox"), Qt::LeftButton, {},
                          p);
    }
    void key(Qt::Key k) { QTest::keyClick(form.get(), k); }
    void moveMarkerTo(int x, int y) {
        for (int i = 0; i < 8 && game().markerCell().x < x; ++i) key(Qt::Key_Right);
        for (int i = 0; i < 8 && game().markerCell().x > x; ++i) key(Qt::Key_Left);
        for (int i = 0; i < 8 && game().markerCell().y < y; ++i) key(Qt::Key_Down);
        for (int i = 0; i < 8 && game().markerCell().y > y; ++i) key(Qt::Key_Up);
        ASSERT_EQ(game().markerCell(), (Cell{std::uint8_t(x), std::uint8_t(y)}));
    }
    Qt::CursorShape boardPointer() const {
        return test::control<widgets::PaintBox>(*form, "gamebox")->cursor().shape();
    }
};

TEST_F(FormTest, PaintsGridBevelAndIconFrames) {
    EXPECT_EQ(test::control<QLabel>(*form, "messageLine")->text().toStdString(),
              "welkom bij Quintor, een zelflerend spel");
    EXPECT_EQ(form->size(), QSize(719, 652));
    // Ten grid lines 0..495; the box is 496 wide, so the last line is inside it.
    for (int at : {0, 55, 440, 495}) {
        EXPECT_TRUE(near(board(at, 100), gridColour)) << at;
        EXPECT_TRUE(near(board(100, at), gridColour)) << at;
    }
    EXPECT_TRUE(near(board(494, 100), boardColour));
    EXPECT_TRUE(near(board(1, 1), boardColour));
    // Five bevel rectangles around the box at (25, 72), the outermost the darkest.
    for (int i = 0; i <= 4; ++i) {
        EXPECT_TRUE(near(window(20 + i, 300), grey(128 + 16 * i))) << i;
        EXPECT_TRUE(near(window(525 - i, 300), grey(128 + 16 * i))) << i;
        EXPECT_TRUE(near(window(300, 67 + i), grey(128 + 16 * i))) << i;
        EXPECT_TRUE(near(window(300, 572 - i), grey(128 + 16 * i))) << i;
    }
    // Icon frames: grey at rest, red under the pointer, grey again once it leaves.
    const int openFrameX = test::control<widgets::PictureButton>(*form, "openIcon")->x() - 2,
              saveFrameX = test::control<widgets::PictureButton>(*form, "saveIcon")->x() - 2;
    EXPECT_TRUE(near(window(openFrameX, 20), iconGrey));
    hover(test::control<widgets::PictureButton>(*form, "openIcon"), 5, 5);
    EXPECT_TRUE(near(window(openFrameX, 20), markerRed));
    hover(test::control<widgets::PictureButton>(*form, "saveIcon"), 5, 5);
    EXPECT_TRUE(near(window(openFrameX, 20), iconGrey));
    EXPECT_TRUE(near(window(saveFrameX, 20), markerRed));
    hover(test::control<widgets::PaintBox>(*form, "surface"), 400, 640);
    EXPECT_TRUE(near(window(saveFrameX, 20), iconGrey));
}

// The hover frame is the closed path of width 2 around the icon: its four corners meet, with
// nothing beyond them (the grey frames at rest included).
TEST_F(FormTest, IconFramesCloseExactlyAtTheirCorners) {
    for (QWidget* icon :
         {static_cast<QWidget*>(test::control<widgets::PictureButton>(*form, "openIcon")),
          static_cast<QWidget*>(test::control<widgets::PictureButton>(*form, "saveIcon")),
          static_cast<QWidget*>(test::control<widgets::PictureButton>(*form, "hallOfFameIcon")),
          static_cast<QWidget*>(test::control<widgets::PictureButton>(*form, "helpIcon"))}) {
        const int L = icon->x(), T = icon->y(), R = L + icon->width(), B = T + icon->height();
        for (const QColor& colour : {iconGrey, markerRed}) {
            if (colour == markerRed) hover(icon, 5, 5);
            const QPoint frame[] = {{L - 3, T - 3}, {R + 1, T - 3}, {L - 3, B + 1}, {R + 1, B + 1},
                                    {R, T - 2},     {R, B},         {L - 2, B},     {L - 2, T - 2}};
            for (QPoint p : frame)
                EXPECT_TRUE(near(window(p.x(), p.y()), colour))
                    << L << " " << p.x() << "," << p.y();
            const QPoint beyond[] = {{R + 2, T - 3}, {R + 2, T - 2}, {R, B + 2},     {R + 1, B + 2},
                                     {L - 4, T - 3}, {L - 3, T - 4}, {L - 3, B + 2}, {R + 1, T - 4},
                                     {R - 1, T - 1}, {L - 1, B - 1}};
            for (QPoint p : beyond)
                EXPECT_FALSE(near(window(p.x(), p.y()), colour))
                    << L << " " << p.x() << "," << p.y();
        }
    }
}

// The captions of the three groups stand in the top edge of their frames, and the radio items
// share the room below the caption in equal rows.
TEST_F(FormTest, GroupCaptionsSitInTheTopEdgeOfTheirFrames) {
    for (QGroupBox* g :
         {static_cast<QGroupBox*>(test::control<widgets::RadioGroup>(*form, "modusgroup")),
          static_cast<QGroupBox*>(test::control<widgets::RadioGroup>(*form, "move1group")),
          test::control<QGroupBox>(*form, "patternBrowser")}) {
        const QImage image = g->grab().toImage();
        const QFontMetrics m(g->font());
        const int captionHeight = m.height();
        const int captionEnd = 8 + m.horizontalAdvance(g->title());
        auto bare = [&](int x, int y) { return near(image.pixelColor(x, y), windowColour, 2); };
        // The frame's top line, found right of the caption, runs through the caption's line.
        int frameTop = 0;
        while (frameTop < g->height() && bare(g->width() - 10, frameTop)) ++frameTop;
        EXPECT_GT(frameTop, 0) << g->title().toStdString();
        EXPECT_LT(frameTop, captionHeight - 3) << g->title().toStdString();
        EXPECT_FALSE(bare(3, frameTop)) << g->title().toStdString();  // left of the caption
        bool interrupted = false;  // the caption stands on the window colour over the line
        for (int x = 8; x < captionEnd; ++x) interrupted = interrupted || bare(x, frameTop);
        EXPECT_TRUE(interrupted) << g->title().toStdString();
        // The left side of the frame reaches from the top line to the bottom.
        EXPECT_FALSE(bare(0, g->height() - 5)) << g->title().toStdString();
    }
    for (widgets::RadioGroup* g : {test::control<widgets::RadioGroup>(*form, "modusgroup"),
                                   test::control<widgets::RadioGroup>(*form, "move1group")}) {
        const QRect first = g->item(0)->geometry(), second = g->item(1)->geometry();
        EXPECT_GE(first.top(), QFontMetrics(g->font()).height());
        EXPECT_EQ(second.top(), first.bottom() + 1);
        EXPECT_EQ(second.height(), first.height());
        EXPECT_LE(second.bottom(), g->height() - 3);
    }
}

// During a game the pattern browser greys out like the other groups: no red, blue or black
// text or button caption is left in it.
TEST_F(FormTest, ADisabledPatternBrowserLooksDisabled) {
    auto strongColours = [this] {
        const QImage image = test::control<QGroupBox>(*form, "patternBrowser")->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool red = c.red() >= 200 && c.green() <= 80 && c.blue() <= 80;
                const bool blue = c.blue() >= 200 && c.red() <= 80 && c.green() <= 80;
                const bool black = c.red() <= 60 && c.green() <= 60 && c.blue() <= 60;
                count += red || blue || black;
            }
        return count;
    };
    startupDelayOver();
    EXPECT_GT(strongColours(), 100);  // the menu: red deletes and caption, blue check box
    clickGameButton();
    ASSERT_FALSE(test::control<QGroupBox>(*form, "patternBrowser")->isEnabled());
    EXPECT_EQ(strongColours(), 0);
}

TEST_F(FormTest, MessageLineColourFollowsTheStyle) {
    auto colour = [&] {
        return test::control<QLabel>(*form, "messageLine")->palette().color(QPalette::WindowText);
    };
    form->showMessage(styleRed, "leesfout");
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    form->showMessage(5, "kennis geladen");  // an unknown style keeps the colour
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    form->showMessage(styleBlack, "");
    EXPECT_EQ(colour(), QColor(0, 0, 0));
    EXPECT_TRUE(test::control<QLabel>(*form, "messageLine")->text().isEmpty());
}

TEST_F(FormTest, StartWorksOnlyAfterTheMenuAppears) {
    clickGameButton();
    EXPECT_EQ(game().phase(), GamePhase::startup);
    startupDelayOver();
    EXPECT_EQ(test::control<QLabel>(*form, "messageLine")->text().toStdString(),
              "menu: maak selecties en ...start...");
    clickGameButton();
    EXPECT_EQ(game().phase(), GamePhase::human);
    EXPECT_EQ(test::control<QLabel>(*form, "messageLine")->text().toStdString(),
              "blauw aan zet ...");
    EXPECT_EQ(test::control<widgets::SpeedButton>(*form, "gameBtn")->text().toStdString(), "stop");
    EXPECT_TRUE(near(board(2, 2), markerBlue));
    EXPECT_TRUE(near(test::control<widgets::PaintBox>(*form, "toMoveBox")->pixel(25, 25),
                     ballPixel(form->ball(cellBlue), 25, 25)));
    EXPECT_TRUE(test::control<QLabel>(*form, "toMoveLabel")->isVisible());
    EXPECT_FALSE(test::control<widgets::RadioGroup>(*form, "modusgroup")->isEnabled());
    EXPECT_FALSE(test::control<QGroupBox>(*form, "patternBrowser")->isEnabled());
}

TEST_F(FormTest, HandPointerOnlyOverEmptyCellsWhileTheBoardIsOpen) {
    startupDelayOver();
    hover(test::control<widgets::PaintBox>(*form, "gamebox"), 80, 80);
    EXPECT_EQ(boardPointer(), Qt::ArrowCursor);  // the menu keeps the board locked
    clickGameButton();
    hover(test::control<widgets::PaintBox>(*form, "gamebox"), 80, 80);
    EXPECT_EQ(boardPointer(), Qt::PointingHandCursor);
    hover(test::control<widgets::PaintBox>(*form, "gamebox"), 60,
          80);  // within 6 pixels of a grid line
    EXPECT_EQ(boardPointer(), Qt::ArrowCursor);
    clickCell(1, 1);
    EXPECT_EQ(boardPointer(), Qt::ArrowCursor);
    EXPECT_EQ(board(1 * 55 + 1, 1 * 55 + 1), boardColour);
    EXPECT_TRUE(near(board(55 + 3 + 25, 55 + 3 + 25), ballPixel(form->ball(cellBlue), 25, 25)));
    hover(test::control<widgets::PaintBox>(*form, "gamebox"), 170, 170);
    EXPECT_EQ(boardPointer(), Qt::ArrowCursor);  // locked until the computer has moved
    fire(TimerId::delayedEvent);
    EXPECT_EQ(game().phase(), GamePhase::computer);
    while (game().phase() == GamePhase::computer) fire(TimerId::animation);
    EXPECT_EQ(game().moves().moveCount, 2);
    hover(test::control<widgets::PaintBox>(*form, "gamebox"), 80, 80);
    EXPECT_EQ(boardPointer(), Qt::ArrowCursor);  // occupied
    for (std::uint8_t y = 0; y < 9; ++y) {
        for (std::uint8_t x = 0; x < 9; ++x) {
            if (game().board().at(x, y) != cellEmpty) continue;
            hover(test::control<widgets::PaintBox>(*form, "gamebox"), x * 55 + 30, y * 55 + 30);
            EXPECT_EQ(boardPointer(), Qt::PointingHandCursor);
            return;
        }
    }
}

TEST_F(FormTest, CellAtPointKeepsAMarginAroundGridLines) {
    struct Case {
        int X, Y;
        CellAt cell;
    };
    const Case cases[] = {{60, 60, {1, 1, 0}}, {85, 65, {1, 1, 1}},   {54, 60, {0, 1, 0}},
                          {6, 6, {0, 0, 1}},   {5, 6, {0, 0, 0}},     {49, 49, {0, 0, 1}},
                          {50, 30, {0, 0, 0}}, {495, 200, {8, 3, 0}}, {470, 494, {8, 8, 0}}};
    for (const Case& c : cases) EXPECT_EQ(cellAtPoint(c.X, c.Y), c.cell) << c.X << "," << c.Y;
}

// Red on the cells where (x / 2 + y) is even, blue elsewhere: 41 red, 40 blue, and no colour
// ever has five in a row, so the board fills up.
TEST_F(FormTest, TwoPlayerGameWithTheMouseFillsTheBoard) {
    chooseTwoPlayers();
    EXPECT_EQ(test::control<QLabel>(*form, "messageLine")->text().toStdString(),
              "2 spelers modus ... klik START");
    EXPECT_FALSE(form->timerEnabled(TimerId::delayedEvent));  // the start-up event is discarded
    clickGameButton();
    EXPECT_EQ(test::control<QLabel>(*form, "messageLine")->text().toStdString(),
              "rood aan zet ... ");
    EXPECT_TRUE(near(board(2, 2), markerRed));
    std::vector<Cell> red, blue;
    for (std::uint8_t y = 0; y < 9; ++y)
        for (std::uint8_t x = 0; x < 9; ++x) ((x / 2 + y) % 2 == 0 ? red : blue).push_back({x, y});
    ASSERT_EQ(red.size(), 41u);
    for (std::size_t i = 0; i < 81; ++i) {
        const Cell c = i % 2 == 0 ? red[i / 2] : blue[i / 2];
        ASSERT_EQ(game().phase(), i % 2 == 0 ? GamePhase::red : GamePhase::blue) << i;
        clickCell(c.x, c.y);
        ASSERT_EQ(game().board().at(c), i % 2 == 0 ? cellRed : cellBlue) << i;
        if (i == 0) {
            // The move-colour box is emptied until the turn has passed.
            EXPECT_TRUE(near(test::control<widgets::PaintBox>(*form, "toMoveBox")->pixel(25, 25),
                             windowColour));
            EXPECT_FALSE(test::control<QLabel>(*form, "toMoveLabel")->isVisible());
        }
        fire(TimerId::delayedEvent);
        if (i == 0) {
            EXPECT_TRUE(near(test::control<widgets::PaintBox>(*form, "toMoveBox")->pixel(25, 25),
                             ballPixel(form->ball(cellBlue), 25, 25)));
            // Red stone on (0, 0): interior from (1, 1), ball picture from (3, 3), its corner
            // transparent; the marker has moved on to (1, 0).
            EXPECT_TRUE(near(board(1, 1), boardColour));
            EXPECT_TRUE(near(board(3, 3), boardColour));
            EXPECT_TRUE(near(board(3 + 25, 3 + 25), ballPixel(form->ball(cellRed), 25, 25)));
            EXPECT_TRUE(near(board(3 + 10, 3 + 25), ballPixel(form->ball(cellRed), 10, 25)));
            EXPECT_TRUE(near(board(55 + 2, 2), markerBlue));
        }
    }
    EXPECT_EQ(game().phase(), GamePhase::over);
    EXPECT_EQ(test::control<QLabel>(*form, "messageLine")->text().toStdString(), "einde spel");
    clickGameButton();
    EXPECT_EQ(game().phase(), GamePhase::menu);
    EXPECT_TRUE(near(board(3 + 25, 3 + 25), boardColour));
}

TEST_F(FormTest, TwoPlayerGameWithTheKeyboardEndsWithYellowRings) {
    chooseTwoPlayers();
    clickGameButton();
    key(Qt::Key_Left);  // no wrap at the edge
    EXPECT_EQ(game().markerCell(), (Cell{0, 0}));
    for (int i = 0; i < 10; ++i) {
        key(Qt::Key_Right);
        key(Qt::Key_Down);
    }
    EXPECT_EQ(game().markerCell(), (Cell{8, 8}));
    // The marker's two rectangles of cell (8, 8) run from pixel 442 to 493.
    for (int at : {442, 443, 492, 493}) EXPECT_TRUE(near(board(at, 470), markerRed)) << at;
    for (int at : {441, 444, 491, 494}) EXPECT_TRUE(near(board(at, 470), boardColour)) << at;
    EXPECT_TRUE(near(board(495, 470), gridColour));

    // Red goes up column I from row 8, blue along row 0.
    int blueX = 0;
    for (int redY = 8; redY >= 4; --redY) {
        moveMarkerTo(8, redY);
        key(Qt::Key_Space);
        fire(TimerId::delayedEvent);
        if (redY == 4) break;
        moveMarkerTo(8, 8);
        key(Qt::Key_Return);  // occupied: nothing happens
        EXPECT_FALSE(form->timerEnabled(TimerId::delayedEvent));
        moveMarkerTo(blueX++, 0);
        key(Qt::Key_Return);
        fire(TimerId::delayedEvent);
    }
    EXPECT_EQ(game().phase(), GamePhase::over);
    EXPECT_EQ(test::control<QLabel>(*form, "messageLine")->text().toStdString(),
              "rood heeft gewonnen");
    // Rings of pen width 2 inside (X + 6, Y + 6) .. (X + 49, Y + 49) on the five cells.
    for (int y = 4; y <= 8; ++y) {
        const QColor top = board(8 * 55 + 27, y * 55 + 6);
        EXPECT_TRUE(top.red() > 240 && top.green() > 240 && top.blue() < 60) << y;
    }
    EXPECT_FALSE(near(board(7 * 55 + 27, 4 * 55 + 6), QColor(255, 255, 0), 60));
}

// The text fields take the usual editing keys; the characters they allow stay as they are.
TEST_F(FormTest, MenuKeysReachTheNameFieldWithTheUsualEditingKeys) {
    startupDelayOver();
    QApplication::setActiveWindow(form.get());
    for (const char* name : {"nameEdit", "pwEdit"}) {
        SCOPED_TRACE(name);
        auto* field = test::control<QLineEdit>(*form, name);
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClicks(field, "abc");
        QTest::keyClick(field, Qt::Key_Left);  // passed on: the cursor moves
        QTest::keyClicks(field, "X");
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClicks(field, "Y");
        EXPECT_EQ(field->text().toStdString(), "YabXc");
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(field, Qt::Key_Backspace);  // the two selected characters go
        EXPECT_EQ(field->text().toStdString(), "Yab");
        QTest::keyClicks(field, " .");  // refused, as before
        EXPECT_EQ(field->text().toStdString(), "Yab");
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(field->selectedText().toStdString(), "Yab");
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_EQ(field->text().toStdString(), "");
    }
    EXPECT_EQ(game().phase(), GamePhase::menu);
}

TEST_F(FormTest, LearningShowsTheNewPatternAndWaitsForContinue) {
    startupDelayOver();
    test::control<QCheckBox>(*form, "mutationCheckBox")->setChecked(true);
    clickGameButton();
    Board four = game().board();
    for (int x = 0; x < 4; ++x) four.set(x, 8, cellBlue);
    game().layOutBoardForTest(four, game().moves().moveCount);
    clickCell(4, 8);

    struct Seen {
        std::string button, message, number;
    };
    std::vector<Seen> seen;
    fire(TimerId::delayedEvent);
    // The player goes on after each pause.
    while (game().learningPaused()) {
        seen.push_back({test::control<widgets::SpeedButton>(*form, "gameBtn")->text().toStdString(),
                        test::control<QLabel>(*form, "messageLine")->text().toStdString(),
                        test::control<QLabel>(*form, "patternNumberText")->text().toStdString()});
        if (seen.size() == 2) {
            // The new pattern is drawn: four blue stones and the key cell at the box's end.
            test::control<widgets::PaintBox>(*form, "gamebox")->paintNow();
            EXPECT_TRUE(near(board(27, 27), QColor(0, 0, 255)));
            EXPECT_TRUE(near(board(4 * 55 + 27, 27), QColor(128, 128, 128)));
            EXPECT_TRUE(near(board(27, 55 + 27), patternGrey));
        }
        QTest::mouseClick(test::control<widgets::SpeedButton>(*form, "gameBtn"), Qt::LeftButton);
    }

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].button, "verder...");
    EXPECT_EQ(seen[0].message, "Gefeliciteerd! Je hebt gewonnen");
    EXPECT_EQ(seen[1].message, "toegevoegd: patroon 1 level 1");
    EXPECT_EQ(seen[1].number, "1");
    EXPECT_EQ(game().phase(), GamePhase::over);  // continuing did not stop the game
    EXPECT_EQ(test::control<widgets::SpeedButton>(*form, "gameBtn")->text().toStdString(), "stop");
    EXPECT_EQ(test::control<QLabel>(*form, "levelText")->text().toStdString(), "1");
    // The final position is back on the board.
    EXPECT_TRUE(near(board(4 * 55 + 28, 8 * 55 + 28), ballPixel(form->ball(cellBlue), 25, 25)));

    // In the menu the browser shows the pattern again; "X alle" clears the table.
    clickGameButton();
    QTest::mouseClick(test::control<widgets::SpeedButton>(*form, "lastPatternButton"),
                      Qt::LeftButton);
    EXPECT_EQ(test::control<QLabel>(*form, "patternNumberText")->text().toStdString(), "1");
    EXPECT_EQ(test::control<QLabel>(*form, "patternLevelText")->text().toStdString(), "1");
    EXPECT_TRUE(near(board(3 * 55 + 27, 27), QColor(0, 0, 255)));
    QTest::mouseClick(test::control<widgets::SpeedButton>(*form, "deleteAllButton"),
                      Qt::LeftButton);
    EXPECT_EQ(test::control<QLabel>(*form, "messageLine")->text().toStdString(),
              "kennis is gewist");
    EXPECT_EQ(test::control<QLabel>(*form, "levelText")->text().toStdString(), "0");
    EXPECT_TRUE(near(board(3 * 55 + 27, 27), patternGrey));
}

class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls.append(url); }
};

TEST_F(FormTest, LogoOpensTheMakersAddress) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QTest::mouseClick(test::control<widgets::PictureButton>(*form, "logo"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toString().toStdString(), QUINTOR_WEBSITE);
    EXPECT_EQ(test::control<widgets::PictureButton>(*form, "logo")->cursor().shape(),
              Qt::PointingHandCursor);
}

}  // namespace
}  // namespace quintor

#include "form_test.moc"
