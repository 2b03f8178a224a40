#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "ui/hall_of_fame_window.h"

namespace quintor {
namespace {

constexpr std::uint32_t rankWord(unsigned level, unsigned year, unsigned month, unsigned day) {
    return level << 22 | year << 10 | month << 5 | day;
}

// Entry k (from 1) has a name of k mod 10 + 1 letters W, so its row tells which entry it shows.
HallOfFameList entries(int count) {
    HallOfFameList list;
    for (int k = 1; k <= count; ++k)
        list.push_back(
            {std::string(std::size_t(k % 10 + 1), 'W'), rankWord(unsigned(1000 - k), 2026, 3, 7)});
    return list;
}

QColor bandColour(int row) {
    return row % 2 ? QColor(224, 255, 224) : QColor(255, 224, 224);
}

// The horizontal extent of what is drawn over the band of `row` between x0 and x1 (exclusive);
// {-1, -1} when nothing is.
struct Ink {
    int left = -1, right = -1;
    bool empty() const { return left < 0; }
};

Ink ink(const HallOfFameWindow& form, int row, int x0, int x1) {
    Ink found;
    const QColor band = bandColour(row);
    const int top = (row - 1) * HallOfFameWindow::rowHeight;
    for (int y = top; y < top + HallOfFameWindow::rowHeight; ++y) {
        for (int x = x0; x < x1; ++x) {
            const QColor p = form.scorebox->pixel(x, y);
            const int diff =
                std::max({std::abs(p.red() - band.red()), std::abs(p.green() - band.green()),
                          std::abs(p.blue() - band.blue())});
            if (diff < 80) continue;
            if (found.left < 0 || x < found.left) found.left = x;
            found.right = std::max(found.right, x);
        }
    }
    return found;
}

int textWidth(const QString& text) {
    return QFontMetrics(widgets::Font{QStringLiteral("Arial"), 15}.toQFont())
        .horizontalAdvance(text);
}

class HallOfFameWindowTest : public ::testing::Test {
  protected:
    void open(const HallOfFameList& list) {
        form.prepareHallOfFame([list] { return list; });
        wipe();
    }
    // A repaint of the list area followed by the timer's 25 ticks.
    void wipe() {
        form.scorebox->paintNow();
        ASSERT_EQ(form.nextRow(), 1);
        ASSERT_TRUE(form.wipeTimer->enabled());
        for (int tick = 0; tick < 25; ++tick) form.Timer1Timer();
        ASSERT_FALSE(form.wipeTimer->enabled());
    }
    // The row shows entry k: its rank right-aligned at 30 and its name from 80.
    void expectEntry(int row, int k) {
        SCOPED_TRACE("row " + std::to_string(row) + ", rank " + std::to_string(k));
        const Ink rank = ink(form, row, 0, 60);
        ASSERT_FALSE(rank.empty());
        EXPECT_NEAR(rank.left, 30 - textWidth(QString::number(k)), 2);
        EXPECT_NEAR(rank.right, 29, 2);
        const Ink name = ink(form, row, 60, 300);
        EXPECT_NEAR(name.left, 80, 2);
        EXPECT_NEAR(name.right, 80 + textWidth(QString(k % 10 + 1, 'W')), 2);
    }

    HallOfFameWindow form;
};

TEST_F(HallOfFameWindowTest, FrameRingsRunFromYellowToOrange) {
    form.FormPaint();
    // Ring i runs along x = 9 + i (left), y = 33 + i (top), x = 487 - i (right), y = 686 - i.
    struct Ring {
        int i;
        QColor topLeft, bottomRight;
    };
    for (const Ring& r : {Ring{0, QColor(255, 255, 0), QColor(255, 128, 1)},
                          Ring{1, QColor(255, 246, 0), QColor(255, 137, 1)},
                          Ring{14, QColor(255, 129, 0), QColor(255, 254, 1)}}) {
        SCOPED_TRACE(r.i);
        const int left = 9 + r.i, top = 33 + r.i, right = 487 - r.i, bottom = 686 - r.i;
        EXPECT_EQ(form.formPixel(200, top), r.topLeft);
        EXPECT_EQ(form.formPixel(left, 300), r.topLeft);
        EXPECT_EQ(form.formPixel(200, bottom), r.bottomRight);
        EXPECT_EQ(form.formPixel(right, 300), r.bottomRight);
        // The top-left colour owns the top-right and top-left corners, the bottom-right
        // colour the bottom-left and bottom-right ones.
        EXPECT_EQ(form.formPixel(right, top), r.topLeft);
        EXPECT_EQ(form.formPixel(left, top), r.topLeft);
        EXPECT_EQ(form.formPixel(left, bottom), r.bottomRight);
        EXPECT_EQ(form.formPixel(right, bottom), r.bottomRight);
    }
}

TEST_F(HallOfFameWindowTest, WipeDrawsBandsAndTexts) {
    HallOfFameList list = entries(2);
    list[1] = {"WWWWWWWWWW", rankWord(5, 2010, 1, 1)};
    form.prepareHallOfFame([list] { return list; });
    form.scorebox->paintNow();
    for (int tick = 0; tick < 3; ++tick) form.Timer1Timer();
    // Three rows so far; below them the list area is still untouched.
    EXPECT_EQ(form.scorebox->pixel(445, 3 * 25 - 1), bandColour(3));
    EXPECT_NE(form.scorebox->pixel(445, 3 * 25), bandColour(4));
    for (int tick = 3; tick < 25; ++tick) form.Timer1Timer();
    EXPECT_FALSE(form.wipeTimer->enabled());

    for (int row : {1, 2, 3, 24, 25}) {
        EXPECT_EQ(form.scorebox->pixel(445, (row - 1) * 25), bandColour(row)) << row;
        EXPECT_EQ(form.scorebox->pixel(449, row * 25 - 1), bandColour(row)) << row;
    }
    EXPECT_EQ(bandColour(1), QColor(224, 255, 224));
    EXPECT_EQ(bandColour(2), QColor(255, 224, 224));

    expectEntry(1, 1);
    // A ten-letter name in full from 80, level 5 ending at 330, the date as 1-1-2010 ending
    // at 430.
    const Ink name = ink(form, 2, 60, 300);
    EXPECT_NEAR(name.left, 80, 2);
    EXPECT_NEAR(name.right, 80 + textWidth(QStringLiteral("WWWWWWWWWW")), 2);
    const Ink level = ink(form, 2, 300, 335);
    EXPECT_NEAR(level.left, 330 - textWidth(QStringLiteral("5")), 2);
    EXPECT_NEAR(level.right, 329, 2);
    const Ink date = ink(form, 2, 335, 450);
    EXPECT_NEAR(date.left, 430 - textWidth(QStringLiteral("1-1-2010")), 2);
    EXPECT_NEAR(date.right, 429, 2);
    // Rows beyond the list are plain bands.
    EXPECT_TRUE(ink(form, 3, 0, 450).empty());
}

TEST_F(HallOfFameWindowTest, ControlCharactersOfANameShowAsNothing) {
    // Names from a damaged file: control characters (C0, DEL and the C1 range of Latin-1) take
    // no room and leave no box; other Latin-1 characters are drawn.
    const std::uint32_t word = rankWord(5, 2026, 3, 7);
    open({{"W\x01\x1f\x7fW\x85\x9f", word}, {"W\xe9", word}});
    const Ink controls = ink(form, 1, 60, 300);
    EXPECT_NEAR(controls.left, 80, 2);
    EXPECT_NEAR(controls.right, 80 + textWidth(QStringLiteral("WW")), 2);
    const Ink accented = ink(form, 2, 60, 300);
    EXPECT_NEAR(accented.right, 80 + textWidth(QString::fromLatin1("W\xe9")), 2);
}

TEST_F(HallOfFameWindowTest, ScrollPositionsChooseTheRanks) {
    open(entries(30));
    expectEntry(1, 1);
    expectEntry(25, 25);

    // A scroll step restarts the wipe from row 1.
    form.Timer1Timer();
    form.ScrollBar1->setValue(5);
    wipe();
    expectEntry(1, 6);
    expectEntry(25, 30);

    form.ScrollBar1->setValue(HallOfFameWindow::lastPosition);
    wipe();
    for (int row = 1; row <= 25; ++row) EXPECT_TRUE(ink(form, row, 0, 450).empty()) << row;
}

TEST_F(HallOfFameWindowTest, AllHundredEntriesCanBeReached) {
    EXPECT_EQ(form.ScrollBar1->maximum(), 75);
    open(entries(100));
    form.ScrollBar1->setValue(form.ScrollBar1->maximum());
    wipe();
    expectEntry(1, 76);
    expectEntry(25, 100);
}

// The keys read entry after entry, page after page, the first and the last; the list scrolls
// as little as it must to show the entry read, and wipes in again from row 1.
TEST_F(HallOfFameWindowTest, TheKeysScrollTheEntryReadIntoView) {
    form.show();
    open(entries(100));
    struct Step {
        const char* name;
        Qt::Key key;
        int presses;
        int entry;     // read, from 0
        int position;  // of the scroll bar
    };
    const Step steps[] = {
        {"Down x25", Qt::Key_Down, 25, 24, 0},         // the last row in view: nothing scrolls
        {"Down x1", Qt::Key_Down, 1, 25, 1},           // past it: one row
        {"PageDown x1", Qt::Key_PageDown, 1, 50, 26},  // a list's height
        {"PageUp x2", Qt::Key_PageUp, 2, 0, 0},        // back to the first, and no further
        {"End x1", Qt::Key_End, 1, 99, 75},            // rank 100 in the last row
        {"Up x25", Qt::Key_Up, 25, 74, 74},            // above the first row in view: one row
        {"Home x1", Qt::Key_Home, 1, 0, 0},
    };
    for (const Step& step : steps) {
        for (int i = 0; i < step.presses; ++i) QTest::keyClick(&form, step.key);
        SCOPED_TRACE(step.name);
        EXPECT_EQ(form.readEntry(), step.entry);
        EXPECT_EQ(form.ScrollBar1->value(), step.position);
    }
    QTest::keyClick(&form, Qt::Key_End);
    wipe();
    expectEntry(1, 76);
    expectEntry(25, 100);
}

TEST_F(HallOfFameWindowTest, EscapeDuringTheWipeClosesAndTheNextOpeningStartsAfresh) {
    form.show();
    open(entries(30));
    form.scorebox->invalidate();
    form.scorebox->paintNow();
    for (int tick = 0; tick < 10; ++tick) form.Timer1Timer();
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.wipeTimer->enabled());

    form.prepareHallOfFame([] { return entries(3); });
    form.scorebox->paintNow();
    EXPECT_EQ(form.nextRow(), 1);
    form.Timer1Timer();
    expectEntry(1, 1);
    EXPECT_NE(form.scorebox->pixel(445, 25), bandColour(2));
}

TEST(HofimageClick, OpensOnlyInTheMenuWithAFile) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    struct Case {
        GamePhase phase;
        QString path;
        std::vector<std::string> expected;
    };
    const std::string message = "message 1 nog geen Ere-Galerij aanwezig";
    const std::vector<Case> cases = {
        {GamePhase::menu, file.fileName(), {"show", "repaint"}},
        {GamePhase::menu, QString(), {message}},
        {GamePhase::menu, file.fileName() + QStringLiteral(".missing"), {message}},
        {GamePhase::computer, file.fileName(), {}},
        {GamePhase::human, QString(), {}},
        {GamePhase::over, file.fileName(), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        hofimageClick(
            c.phase, c.path,
            {[&] { calls.push_back("show"); }, [&] { calls.push_back("repaint"); },
             [&](int style, const QString& text) {
                 calls.push_back("message " + std::to_string(style) + " " + text.toStdString());
             }});
        EXPECT_EQ(calls, c.expected) << int(c.phase) << " " << c.path.toStdString();
    }
}

}  // namespace
}  // namespace quintor
