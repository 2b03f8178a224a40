// The main window at device pixel ratio 2 (run with QT_SCALE_FACTOR=2 on the offscreen platform):
// stones with their letters, toolbar icons and logo are drawn from pictures made for that ratio,
// with real transparency, and not as 1x pictures doubled.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "tests/main_window/window_test.h"
#include "ui/main_window.h"

namespace quintor {
namespace {

// The mean difference per channel between two images of one size.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                   std::abs(p.blue() - q.blue());
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

QImage withoutRatio(QImage image) {
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_RGB32);
}

// How far a 2x drawing `two` is from the 1x drawing `one` enlarged, pixel for pixel or smoothly
// (the nearer of the two), and from `one` when averaged down to 1x.
struct Comparison {
    double fromEnlarged;
    double fromOneX;
};
Comparison compare(const QImage& one, const QImage& two) {
    const QImage a = withoutRatio(one), b = withoutRatio(two);
    const QSize size = a.size() * 2;
    const QImage doubled = a.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage smooth = a.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage down = b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {std::min(meanDifference(b, doubled), meanDifference(b, smooth)),
            meanDifference(a, down)};
}

// Detail that the 1x drawing does not have, whichever way it is enlarged, in the same picture:
// averaged down, the 2x drawing is the 1x one.
void expectSharp(const Comparison& c, const std::string& what) {
    EXPECT_GT(c.fromEnlarged, 0.25) << what;
    EXPECT_GT(c.fromEnlarged, 4 * c.fromOneX) << what;
    EXPECT_LT(c.fromOneX, 1.5) << what;
}

class ScaleTwoTest : public test::WindowTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_EQ(form->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
        test::control<widgets::PaintBox>(*form, "gamebox")->paintNow();
        test::control<widgets::PaintBox>(*form, "toMoveBox")->paintNow();
    }

    // The ball as a 1x screen shows it, on the board colour.
    static QImage atOneX(const widgets::Picture& ball) {
        QImage image(50, 50, QImage::Format_RGB32);
        image.fill(boardColour);
        widgets::Canvas(&image).draw(0, 0, ball);
        return image;
    }
};

TEST_F(ScaleTwoTest, StonesAndLettersAreDrawnAtFullResolution) {
    for (auto [value, ball] :
         {std::pair{cellRed, &form->ball(cellRed)}, {cellBlue, &form->ball(cellBlue)}}) {
        form->drawCell(value, {1, 1});
        const QImage& board = test::control<widgets::PaintBox>(*form, "gamebox")->image();
        ASSERT_EQ(board.devicePixelRatio(), 2.0);
        const QPoint corner(cellPitch + 3, cellPitch + 3);
        const QImage one = atOneX(*ball);
        // The whole stone, and the letter alone.
        for (const QRect& area : {QRect(0, 0, 50, 50), QRect(18, 16, 16, 18)}) {
            const Comparison c = compare(
                one.copy(area), board.copy(QRect((corner + area.topLeft()) * 2, area.size() * 2)));
            expectSharp(
                c, "stone " + std::to_string(value) + ", area " + std::to_string(area.width()));
        }
    }
}

TEST_F(ScaleTwoTest, TheMoveBoxShowsTheBallWithoutAColourKeyFringe) {
    form->turnShown(cellRed);
    const QImage& box = test::control<widgets::PaintBox>(*form, "toMoveBox")->image();
    ASSERT_EQ(box.size(), QSize(100, 100));
    // The red ball, its white letter and the grey window have equal green and blue, so every
    // blend of them has too; the background colour of a colour-keyed picture would not.
    int fringe = 0;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x) {
            const QColor c = box.pixelColor(x, y);
            if (std::abs(c.green() - c.blue()) > 2) ++fringe;
        }
    }
    EXPECT_EQ(fringe, 0);
    EXPECT_EQ(box.pixelColor(1, 1), windowColour);
    EXPECT_GT(box.pixelColor(50, 50).red(), 150);
}

TEST_F(ScaleTwoTest, IconsAndLogoAreDrawnAtFullResolution) {
    const std::pair<QWidget*, const char*> pictures[] = {
        {test::control<widgets::PictureButton>(*form, "openIcon"), "open.png"},
        {test::control<widgets::PictureButton>(*form, "saveIcon"), "save.png"},
        {test::control<widgets::PictureButton>(*form, "hallOfFameIcon"), "hof.png"},
        {test::control<widgets::PictureButton>(*form, "helpIcon"), "help.png"},
        {test::control<widgets::PictureButton>(*form, "logo"), "logo.png"}};
    for (auto [widget, file] : pictures) {
        const QImage shot = widget->grab().toImage();
        ASSERT_EQ(shot.size(), widget->size() * 2);
        const QImage one(QStringLiteral(":/pictures/") + file);
        expectSharp(compare(one, shot), file);
    }
}

// Every picture comes at 1x, 2x and 3x; a surface gets the first version at least as sharp as
// its ratio, the sharpest beyond 3.
TEST(PictureVersions, EachPictureAtThreeRatiosAndTheChoiceByRatio) {
    const std::pair<const char*, QSize> files[] = {
        {"redball.png", {50, 50}}, {"blueball.png", {50, 50}}, {"open.png", {68, 40}},
        {"save.png", {68, 40}},    {"hof.png", {62, 40}},      {"help.png", {65, 40}},
        {"logo.png", {79, 19}}};
    for (auto [file, size] : files) {
        const auto versions = widgets::loadVersions(QStringLiteral(":/pictures/") + file);
        ASSERT_EQ(versions.size(), 3u) << file;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(versions[i].size(), size * (i + 1)) << file;
            EXPECT_EQ(versions[i].devicePixelRatio(), i + 1) << file;
        }
        EXPECT_FALSE(versions[0].hasAlphaChannel()) << file;  // the 1x picture is unchanged
        EXPECT_TRUE(versions[1].hasAlphaChannel()) << file;
        for (auto [dpr, ratio] : {std::pair{1.0, 1}, {1.25, 2}, {2.0, 2}, {2.5, 3}, {4.0, 3}}) {
            EXPECT_EQ(widgets::versionFor(versions, dpr).devicePixelRatio(), ratio) << dpr;
        }
    }
}

}  // namespace
}  // namespace quintor
