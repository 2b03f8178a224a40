// The computer's move through the flow controller: defences recorded for learning, and the
// pattern browser's paging.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/board_text.h"
#include "tests/support/engine_fakes.h"

namespace quintor {
namespace {

using test::Control;
using test::Field;
using test::FrameColour;
using test::Harness;
using test::makePattern;

// With one level-1 pattern, the computer's reply to the human's (4,4) is (5,4), recorded with
// markDefence and no attack level. The loss record gets its box set, with (4,4) as a stone and
// (5,4) as empty.
TEST(SelfLearningGame, DefenceIsRecordedWithMarkThree) {
    Harness h;
    h.toMenu();
    test::addPatterns(h.game, {makePattern({"BK"}, 1)});
    h.pressGameButton();
    h.play(4, 4);
    EXPECT_EQ(h.game.phase(), GamePhase::computer);
    h.finishComputerMove();
    ASSERT_EQ(h.game.moves().moveCount, 2);
    EXPECT_EQ(h.game.moves().move(2), (MoveEntry{5, 4, markDefence}));
    EXPECT_EQ(h.view.text(Field::attackLevelLabel), "");
    EXPECT_EQ(h.game.lossForTest().header.boxSet, 1);
    EXPECT_EQ(h.game.lossForTest().grid.at(4, 4), codeStone);
    EXPECT_EQ(h.game.lossForTest().grid.at(5, 4), codeEmpty);
}

// The sequence checks when the pending defence survives. A defence at (2,0) fills the loss grid;
// when red already holds (2,0) nothing fits, the strategy moves, and the box and grid are cleared.
// A later defence is also cleared when red's own attack at (2,8) is chosen instead.
TEST(SelfLearningGame, StrategyOrAttackBetweenDefencesDiscardsTheFirst) {
    Harness h;
    h.toMenu();
    test::addPatterns(h.game, {makePattern({"BBK"}, 1)});
    Game& g = h.game;
    // Lays out red and blue stones, asks for a computer move and returns the cell it chose.
    auto lookupOn = [&](std::initializer_list<Cell> red, std::initializer_list<Cell> blue) {
        g.layOutBoardForTest(test::boardOf(red, blue), 10);
        g.chooseComputerMove();
        return g.pendingMove();
    };
    EXPECT_EQ(lookupOn({}, {{0, 0}, {1, 0}}), (Cell{2, 0}));
    EXPECT_EQ(g.lastLookupResult(), LookupResult::defence);
    EXPECT_EQ(g.lossForTest().grid.at(0, 0), codeStone);

    lookupOn({{2, 0}}, {{0, 0}, {1, 0}});  // nothing fits: the strategy moves
    EXPECT_EQ(g.lastLookupResult(), LookupResult::none);
    EXPECT_EQ(g.lossForTest().header.boxSet, 0);
    EXPECT_EQ(g.lossForTest().grid.at(0, 0), codeAny);

    EXPECT_EQ(lookupOn({}, {{5, 5}, {6, 5}}), (Cell{7, 5}));
    EXPECT_EQ(lookupOn({{0, 8}, {1, 8}}, {{5, 5}, {6, 5}}), (Cell{2, 8}));  // red's attack first
    EXPECT_EQ(g.lastLookupResult(), LookupResult::attack);
    EXPECT_EQ(h.view.text(Field::attackLevelLabel), "1");
    EXPECT_EQ(g.lossForTest().header.boxSet, 0);
    EXPECT_EQ(g.lossForTest().grid.at(5, 5), codeAny);

    // Two defences in a row are merged.
    lookupOn({}, {{0, 0}, {1, 0}});
    lookupOn({{2, 0}}, {{0, 0}, {1, 0}, {4, 4}, {4, 5}});
    EXPECT_EQ(g.lastLookupResult(), LookupResult::defence);
    EXPECT_EQ(g.lossForTest().grid.at(0, 0), codeStone);
    EXPECT_EQ(g.lossForTest().grid.at(4, 5), codeStone);
}

// ---- Pattern browser ----------------------------------------------------------------------

struct Browser : ::testing::Test {
    // Patterns 1 to 5 are added one at a time with levels equal to their numbers, which the
    // clamping and delete tests rely on.
    void SetUp() override {
        h->toMenu();
        for (unsigned i = 1; i <= 5; ++i) test::addPatterns(h->game, {makePattern({"BK"}, i)});
    }
    // Presses a paging button and releases it at once; returns the pattern drawn, or -1.
    int press(BrowseButton tag) {
        const std::size_t before = h->view.shownPatterns.size();
        h->game.browserButtonDown(tag);
        // Only previous and next are followed by browserButtonUp; first and last get no release
        // call.
        if (tag == BrowseButton::previous || tag == BrowseButton::next) h->game.browserButtonUp();
        // An unchanged shownPatterns size means nothing was drawn, reported as -1.
        return h->view.shownPatterns.size() == before ? -1 : h->view.shownPatterns.back();
    }
    std::unique_ptr<Harness> h = std::make_unique<Harness>();
};

// Each step's expected pattern must also be the browse position: previous at 1 and next at 5 stay
// put instead of wrapping, and previous from position 0 shows 1.
TEST_F(Browser, PagingStaysWithinTheTable) {
    struct Step {
        BrowseButton tag;
        int shown;
    };
    // After a return to the menu the position is 0; "<" then shows pattern 1.
    for (Step s :
         {Step{BrowseButton::previous, 1}, Step{BrowseButton::next, 2}, Step{BrowseButton::last, 5},
          Step{BrowseButton::next, 5}, Step{BrowseButton::first, 1},
          Step{BrowseButton::previous, 1}, Step{BrowseButton::next, 2}, Step{BrowseButton::next, 3},
          Step{BrowseButton::previous, 2}}) {
        EXPECT_EQ(press(s.tag), s.shown) << int(s.tag);
        EXPECT_EQ(h->game.browseIndex(), s.shown);
    }
    h->pressGameButton();  // a game and back to the menu resets the position
    h->pressGameButton();
    EXPECT_EQ(h->game.browseIndex(), 0);
    EXPECT_EQ(press(BrowseButton::next), 1);
}

// After last sets the position to 5, the count drops to 0. Every paging button must then draw
// nothing and reset the position to 0, and deleting must neither show a message nor start the
// animation timer.
TEST_F(Browser, EmptyTableDrawsNothing) {
    press(BrowseButton::last);
    test::setPatternCount(h->game, 0);  // the position is left behind
    for (BrowseButton tag :
         {BrowseButton::first, BrowseButton::previous, BrowseButton::next, BrowseButton::last}) {
        EXPECT_EQ(press(tag), -1);
        EXPECT_EQ(h->game.browseIndex(), 0);
    }
    const std::size_t shown = h->view.messages.size();
    h->game.deleteBrowsedPattern();
    EXPECT_EQ(h->view.messages.size(), shown);
    EXPECT_FALSE(h->timers.timerEnabled(TimerId::animation));
}

// With ten patterns, pressing next draws pattern 1 at once. Each repeat then comes 50 ms sooner
// than the previous one, from 500 down to 200 ms, where it stays: seven shrinking gaps, then four
// of 200.
TEST_F(Browser, HoldingNextRepeatsFasterDownToTwoHundredMilliseconds) {
    for (unsigned i = 6; i <= 10; ++i) test::addPatterns(h->game, {makePattern({"BK"}, i)});
    const std::uint64_t pressed = h->timers.now();
    h->game.browserButtonDown(BrowseButton::next);
    EXPECT_EQ(h->view.shownPatterns.back(), 1);
    std::vector<std::uint64_t> gaps;
    std::vector<int> shown;
    std::uint64_t last = pressed;
    for (int tick = 0; tick < 11; ++tick) {
        // Each gap is measured from the previous firing; the first is measured from the press
        // itself.
        ASSERT_TRUE(h->timers.fireNext([this](TimerId id) { h->fire(id); }));
        gaps.push_back(h->timers.now() - last);
        last = h->timers.now();
        shown.push_back(h->view.shownPatterns.back());
    }
    EXPECT_EQ(gaps,
              (std::vector<std::uint64_t>{500, 450, 400, 350, 300, 250, 200, 200, 200, 200, 200}));
    // At the last pattern each tick draws it again.
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}));
    h->game.browserButtonUp();
    EXPECT_FALSE(h->game.browserRepeating());
    // After the release no timer is left, so fireNext returns false.
    EXPECT_FALSE(h->timers.fireNext([this](TimerId id) { h->fire(id); }));
}

// A stale position of 5 is clamped before use. With 3 patterns, previous shows 2; with 4, next
// shows 4. Delete removes pattern 3, leaving patterns 1 and 2 with levels 1 and 2.
TEST_F(Browser, PositionIsClampedWhenTheTableShrankBehindIt) {
    press(BrowseButton::last);
    test::setPatternCount(h->game, 3);  // a shorter table was loaded
    EXPECT_EQ(press(BrowseButton::previous), 2);

    test::setPatternCount(h->game, 5);
    press(BrowseButton::last);
    test::setPatternCount(h->game, 4);
    EXPECT_EQ(press(BrowseButton::next), 4);

    test::setPatternCount(h->game, 5);
    press(BrowseButton::last);
    test::setPatternCount(h->game, 3);
    h->game.deleteBrowsedPattern();  // removes pattern 3, not the stale slot 5
    EXPECT_EQ(h->game.knowledge().patternCount, 2);
    EXPECT_EQ(patternLevel(h->game.knowledge().pattern(2)), 2u);
    EXPECT_EQ(h->view.shownPatterns.back(), 2);
}

// Deleting the last of 4 steps back to 3 and shows its level, 3. It leaves the modified flag false
// as it was set just before. Deleting the only pattern leaves position 0, with pattern 0 shown and
// level "0".
TEST_F(Browser, DeleteOneOnTheLastAndOnTheOnlyPattern) {
    test::setPatternCount(h->game, 4);
    press(BrowseButton::last);
    h->game.setModified(false);
    h->game.deleteBrowsedPattern();
    EXPECT_EQ(h->game.knowledge().patternCount, 3);
    EXPECT_EQ(h->game.browseIndex(), 3);
    EXPECT_EQ(h->view.shownPatterns.back(), 3);
    EXPECT_EQ(h->view.message, "patroon verwijderd");
    EXPECT_EQ(h->view.text(Field::levelText), "3");
    EXPECT_FALSE(h->game.modified());

    test::setPatternCount(h->game, 1);
    press(BrowseButton::first);
    h->game.deleteBrowsedPattern();
    EXPECT_EQ(h->game.knowledge().patternCount, 0);
    EXPECT_EQ(h->game.browseIndex(), 0);
    EXPECT_EQ(h->view.shownPatterns.back(), 0);
    EXPECT_EQ(h->view.text(Field::levelText), "0");
}

// Deleting all knowledge also clears the modified flag and resets the position to 0. Once the
// table is refilled, deleteBrowsedPattern at position 0 removes nothing, and next shows pattern 1.
TEST_F(Browser, DeleteAllShowsTheBlankGridAndStartsFromNothingShown) {
    press(BrowseButton::first);
    press(BrowseButton::next);
    h->game.setModified(true);
    h->game.deleteAllKnowledge();
    EXPECT_EQ(h->game.knowledge().patternCount, 0);
    EXPECT_FALSE(h->game.modified());
    EXPECT_EQ(h->view.message, "kennis is gewist");
    EXPECT_EQ(h->view.text(Field::levelText), "0");
    EXPECT_EQ(h->view.shownPatterns.back(), 0);
    EXPECT_EQ(h->game.browseIndex(), 0);
    test::setPatternCount(h->game, 3);  // filled again: "X 1" waits for a paging press
    h->game.deleteBrowsedPattern();
    EXPECT_EQ(h->game.knowledge().patternCount, 3);
    EXPECT_EQ(press(BrowseButton::next), 1);
}

}  // namespace
}  // namespace quintor
