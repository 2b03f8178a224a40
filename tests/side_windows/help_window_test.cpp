#include "ui/help_window.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QTest>
#include <string>
#include <vector>

#include "tests/support/beside_test.h"
#include "ui/help/help_codec.h"
#include "ui/widgets/canvas.h"

namespace quintor {
namespace {

using help::scrambleLine;

const QColor page(255, 255, 224);
const QColor boxGrey(96, 96, 96);

int advance(const QString& text, int cellHeight) {
    return QFontMetrics(widgets::cellHeightFont(QStringLiteral("Arial"), cellHeight))
        .horizontalAdvance(text);
}

// The bounding box of everything darker than the page inside `area`.
QRect inkBox(const HelpWindow& form, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (form.helpbox->pixel(x, y).lightness() < 128) box |= QRect(x, y, 1, 1);
    return box;
}

class HelpWindowTest : public ::testing::Test {
  protected:
    void open(const std::vector<std::string>& plainLines) {
        std::vector<std::string> stored;
        for (const std::string& line : plainLines) stored.push_back(scrambleLine(line));
        form.prepareHelp(stored);
        form.helpbox->paintNow();
    }
    HelpWindow form;
};

TEST_F(HelpWindowTest, OpensAtPageOneOfTheShippedContent) {
    // The title of page 1 is the first "= " line of the source.
    QFile source(QString::fromStdString(test::besideTest(QUINTOR_HELP_SOURCE)));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly | QIODevice::Text));
    QString firstTitle;
    while (firstTitle.isEmpty() && !source.atEnd()) {
        const QString line = QString::fromUtf8(source.readLine()).trimmed();
        if (line.startsWith(QStringLiteral("= "))) firstTitle = line.mid(2);
    }

    const auto content = HelpWindow::storedHelpContent();
    ASSERT_GE(content.size(), 6u * 25u);
    form.viewer().turnPage(1);  // a page turned at an earlier opening
    form.prepareHelp(content);
    form.helpbox->paintNow();
    EXPECT_EQ(form.viewer().currentPage(), 1);
    EXPECT_EQ(form.subtitle->text(), firstTitle);
    EXPECT_EQ(form.pagenrdisplay->text(), QStringLiteral("1"));
    EXPECT_EQ(form.pagenrdisplay->palette().color(QPalette::Window), QColor(240, 240, 192));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("quintor - help"));
    EXPECT_EQ(form.size(), QSize(823, 681));
}

TEST_F(HelpWindowTest, DrawsFrameMarkerBoxesAndFontSizes) {
    open({"titel", "\\Maaa\\Naaa", "\\[X\\[", "\\BH", "H"});
    // The sunken frame: dark top and left rings, light bottom and right ones.
    EXPECT_EQ(form.helpbox->pixel(0, 300), QColor(0, 0, 0));
    EXPECT_EQ(form.helpbox->pixel(400, 2), QColor(0, 0, 0));
    EXPECT_EQ(form.helpbox->pixel(799, 300), QColor(240, 240, 240));
    EXPECT_EQ(form.helpbox->pixel(400, 607), QColor(240, 240, 240));
    EXPECT_EQ(form.helpbox->pixel(400, 300), page);
    EXPECT_EQ(form.subtitle->text(), QStringLiteral("titel"));

    // Line 1 (top 24): grey behind the first three letters, the page behind the next three.
    const int a = advance(QStringLiteral("a"), 20);
    EXPECT_EQ(form.helpbox->pixel(10, 24), QColor(216, 216, 216));
    EXPECT_EQ(form.helpbox->pixel(10 + 3 * a - 1, 24), QColor(216, 216, 216));
    EXPECT_EQ(form.helpbox->pixel(10 + 3 * a, 24), page);

    // Line 2 (top 48): a box around X, its bars at 10 and after X, its edges at 43 and 73.
    const int right = 15 + advance(QStringLiteral("X"), 20);
    for (int y : {45, 60, 72}) {
        EXPECT_EQ(form.helpbox->pixel(10, y), boxGrey) << y;
        EXPECT_EQ(form.helpbox->pixel(right, y), boxGrey) << y;
    }
    for (int x : {12, 15, right - 1}) {
        EXPECT_EQ(form.helpbox->pixel(x, 43), boxGrey) << x;
        EXPECT_EQ(form.helpbox->pixel(x, 73), boxGrey) << x;
    }
    EXPECT_EQ(form.helpbox->pixel(right + 3, 73), page);

    // Lines 3 and 4: \B draws a smaller H seven pixels lower than the normal one.
    const QRect small = inkBox(form, QRect(5, 76, 60, 20));  // below the box above
    const QRect normal = inkBox(form, QRect(5, 96, 60, 24));
    ASSERT_FALSE(small.isEmpty());
    ASSERT_FALSE(normal.isEmpty());
    EXPECT_LT(small.height(), normal.height());
    // H stands on the baseline: the line top + offset + the font's ascent.
    auto ascent = [](int cellHeight) {
        return QFontMetrics(widgets::cellHeightFont(QStringLiteral("Arial"), cellHeight)).ascent();
    };
    EXPECT_NEAR(small.bottom() + 1, 72 + 7 + ascent(17), 1);
    EXPECT_NEAR(normal.bottom() + 1, 96 + ascent(20), 1);
}

TEST_F(HelpWindowTest, LinkBandIsRemovedExactlyAndFollowsTheLink) {
    std::vector<std::string> lines(30, "tekst");
    lines[3] = "\\K2zie pagina 2";
    lines[25] = "tweede";
    open(lines);
    const QColor before = form.helpbox->pixel(700, 3 * 24 + 10);
    ASSERT_EQ(before, page);
    form.helpbox->onMouseMove(100, 3 * 24 + 5);
    EXPECT_EQ(form.helpbox->pixel(700, 3 * 24 + 10), QColor(255, 255, 224 ^ 160));
    EXPECT_EQ(form.helpbox->pixel(700, 3 * 24 + 20), page);  // the band is 20 lines high
    form.helpbox->onMouseMove(100, 5);
    EXPECT_EQ(form.helpbox->pixel(700, 3 * 24 + 10), page);

    form.helpbox->onMouseMove(100, 3 * 24 + 5);
    form.helpbox->onMouseDown(Qt::LeftButton, 100, 3 * 24 + 5);
    EXPECT_EQ(form.pagenrdisplay->text(), QStringLiteral("2"));
    EXPECT_EQ(form.subtitle->text(), QStringLiteral("tweede"));
}

TEST_F(HelpWindowTest, KeysButtonAndPageNumberTurnPages) {
    std::vector<std::string> lines(80, "tekst");  // four pages
    form.show();
    open(lines);
    QTest::keyClick(&form, Qt::Key_PageDown);
    QTest::keyClick(&form, Qt::Key_PageDown);
    EXPECT_EQ(form.pagenrdisplay->text(), QStringLiteral("3"));
    QTest::keyClick(&form, Qt::Key_PageUp);
    EXPECT_EQ(form.pagenrdisplay->text(), QStringLiteral("2"));
    QTest::keyClick(&form, Qt::Key_Home);
    EXPECT_EQ(form.pagenrdisplay->text(), QStringLiteral("1"));

    // A held left button turns forward at once and keeps the repeat timer running until release.
    QTest::mousePress(form.pagenrdisplay, Qt::LeftButton);
    EXPECT_EQ(form.pagenrdisplay->text(), QStringLiteral("2"));
    EXPECT_TRUE(form.pageRepeatTimer->enabled());
    form.Timer1Timer();
    EXPECT_EQ(form.pagenrdisplay->text(), QStringLiteral("3"));
    QTest::mouseRelease(form.pagenrdisplay, Qt::LeftButton);
    EXPECT_FALSE(form.pageRepeatTimer->enabled());

    QTest::mouseClick(form.page1btn, Qt::LeftButton);
    EXPECT_EQ(form.pagenrdisplay->text(), QStringLiteral("1"));
    EXPECT_EQ(form.page1btn->toolTip(), QStringLiteral("pagina 1"));

    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace quintor
