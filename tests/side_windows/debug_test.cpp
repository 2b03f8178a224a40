/*
 * Checks the debug window by reading its pixels and title: Escape closes it, an empty record
 * paints the bare board, 81 recorded moves fill three columns of the move list, and each pattern
 * lookup sets the title text, the highlighted region and the cross. The board is probed through
 * gamebox and the move list through leftmostInk over listPixel.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "game/board.h"
#include "learn/match.h"
#include "ui/debug_window.h"

namespace quintor {
namespace {

const QColor boardGrey(224, 224, 224);
const QColor regionYellow(255, 255, 240);
const QColor discGrey(128, 128, 128);

// Inside the small disc of cell (x, y), clear of the cross through cell (0, 0).
QPoint inDisc(int x, int y) {
    // Cells are 55 pixels apart, and the point sits 27 across and 22 down inside its cell, so cell
    // (2, 3) gives (137, 187).
    return {55 * x + 27, 55 * y + 22};
}

// The leftmost x in the window where the move list draws anything inside `area`, or -1.
int leftmostInk(const DebugWindow& form, const QRect& area, const QColor& colour, bool* exact) {
    int left = -1;
    *exact = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = form.listPixel(x, y);
            // Pixels lighter than 200 count as background, so only drawn text moves the left edge.
            if (p.lightness() > 200) continue;
            if (left < 0 || x < left) left = x;
            // One pixel of exactly the wanted colour is enough to report that the text was drawn
            // in it.
            if (p == colour) *exact = true;
        }
    }
    return left;
}

TEST(DebugView, EscapeClosesIt) {
    MoveRecord moves;
    DebugWindow form(moves);
    form.showDebug();
    QTest::keyClick(&form, Qt::Key_A);
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST(DebugView, InitialSnapshot) {
    MoveRecord moves;
    DebugWindow form(moves);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("debug"));
    form.gamebox->paintNow();
    // Painting adds "debug: " to the title, with nothing after it because no lookup has been made.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("debug: "));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(form.gamebox->pixel(inDisc(x, y).x(), inDisc(x, y).y()), discGrey)
                << x << "," << y;
    // Cell (0, 0) is the region and carries the fuchsia cross; the others are plain grey.
    EXPECT_EQ(form.gamebox->pixel(27, 3), regionYellow);
    EXPECT_EQ(form.gamebox->pixel(55 + 27, 3), boardGrey);
    EXPECT_EQ(form.gamebox->pixel(0, 0), QColor(128, 128, 255));
    EXPECT_EQ(form.gamebox->pixel(495, 300), QColor(128, 128, 255));
    for (QPoint p : {QPoint(10, 10), QPoint(45, 10), QPoint(10, 45)}) {
        const QColor c = form.gamebox->pixel(p.x(), p.y());
        EXPECT_TRUE(c.red() > 200 && c.green() < 100 && c.blue() > 200) << p.x() << "," << p.y();
    }
    // No moves, no text.
    bool exact = false;
    EXPECT_EQ(leftmostInk(form, QRect(504, 0, 497, 562), Qt::black, &exact), -1);
}

TEST(DebugView, EightyOneMovesFillThreeColumns) {
    MoveRecord moves;
    for (int n = 1; n <= 81; ++n) {
        // Odd moves get mark 1 and even ones mark 2, since 2 - n % 2 gives 1 or 2, and move 28 is
        // a defence. The cells run column by column: move 1 is (0, 0), move 10 is (1, 0) and move
        // 81 is (8, 8).
        const std::uint8_t mark = n == 28 ? markDefence : std::uint8_t(2 - n % 2);
        recordMove(moves, mark, Cell{std::uint8_t((n - 1) / 9), std::uint8_t((n - 1) % 9)});
    }
    DebugWindow form(moves);
    form.gamebox->paintNow();
    struct Entry {
        int n, left, top;
        QColor colour;
    };
    // Columns start 150 pixels apart, at 520, 670 and 820, and rows are 18 pixels apart from top
    // 10. So move 27 ends the first column at 478 and move 28 starts the second. Moves 1, 27, 55
    // and 81 are red (mark 1), and move 28 is fuchsia (defence).
    for (const Entry& e :
         {Entry{1, 520, 10, QColor(255, 0, 0)}, Entry{27, 520, 10 + 18 * 26, QColor(255, 0, 0)},
          Entry{28, 670, 10, QColor(255, 0, 255)}, Entry{55, 820, 10, QColor(255, 0, 0)},
          Entry{81, 820, 10 + 18 * 26, QColor(255, 0, 0)}}) {
        SCOPED_TRACE(e.n);
        bool exact = false;
        // From 10 pixels left of the column to the end of the entry's number.
        const int left = leftmostInk(form, QRect(e.left - 10, e.top, 30, 16), e.colour, &exact);
        EXPECT_NEAR(left, e.left, 2);
        EXPECT_TRUE(exact);
    }
    // Nothing follows the third column's 27 rows.
    bool exact = false;
    // Row 28 would start at 10 + 18 * 27 = 496.
    EXPECT_EQ(leftmostInk(form, QRect(504, 10 + 18 * 27, 497, 30), Qt::black, &exact), -1);
}

TEST(DebugView, PatternLookupsFillTheSnapshot) {
    MoveRecord moves;
    DebugWindow form(moves);
    Board board;
    board.set(0, 0, 1);
    board.set(8, 8, 2);
    // The checks below expect the cells from (2, 3) to (4, 5) in region yellow, cells (5, 5) and
    // (1, 3) left grey, and the cross on cell (3, 4).
    form.patternLookedUp(board, LookupResult::defence, MatchResult{2, 3, 4, 5, 3, 4}, 7, 12);
    form.gamebox->paintNow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("debug: verdediging, patroon 7, level 12"));
    // The mark 1 stone at (0, 0) is drawn red and the mark 2 stone at (8, 8) blue.
    EXPECT_EQ(form.gamebox->pixel(27, 27), QColor(255, 0, 0));
    EXPECT_EQ(form.gamebox->pixel(8 * 55 + 27, 8 * 55 + 27), QColor(0, 0, 255));
    EXPECT_EQ(form.gamebox->pixel(2 * 55 + 3, 3 * 55 + 3), regionYellow);
    EXPECT_EQ(form.gamebox->pixel(4 * 55 + 27, 5 * 55 + 3), regionYellow);
    EXPECT_EQ(form.gamebox->pixel(5 * 55 + 27, 5 * 55 + 3), boardGrey);
    EXPECT_EQ(form.gamebox->pixel(1 * 55 + 27, 3 * 55 + 3), boardGrey);
    EXPECT_EQ(form.gamebox->pixel(0 * 55 + 27, 3), boardGrey);
    const QColor cross = form.gamebox->pixel(3 * 55 + 10, 4 * 55 + 10);
    EXPECT_TRUE(cross.red() > 200 && cross.green() < 100 && cross.blue() > 200);

    form.patternLookedUp(board, LookupResult::attack, MatchResult{0, 0, 1, 1, 0, 1}, 2, 3);
    form.gamebox->invalidate();
    form.gamebox->paintNow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("debug: aanval, patroon 2, level 3"));

    // Without a pattern no cell is highlighted.
    form.patternLookedUp(board, LookupResult::none, MatchResult{}, 0, 0);
    form.gamebox->invalidate();
    form.gamebox->paintNow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("debug: geen patroon"));
    // Sampling 3 pixels down in each cell hits the strip where region yellow would show.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(form.gamebox->pixel(55 * x + 27, 55 * y + 3), boardGrey) << x << "," << y;
}

}  // namespace
}  // namespace quintor
