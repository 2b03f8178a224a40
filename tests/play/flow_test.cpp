// The flow controller headless: a recording view and a manual clock drive whole games.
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

// The message the view must show whenever the flow is in the menu; the stop tests compare against
// it again after 10000 ms to prove nothing late overwrote it.
constexpr std::string_view menuText = "menu: maak selecties en ...start...";

// Each test starts from a harness already in the menu, because SetUp calls toMenu; tests that need
// the two-player mode switch to it themselves through modusgroupClick.
struct Flow : ::testing::Test {
    void SetUp() override { h->toMenu(); }
    Game& game() { return h->game; }
    test::RecordingView& view() { return h->view; }
    // Counts red plus blue from a fresh recount of the board rather than from the move record, so
    // a test can check that a stopped game left no stone even if a late event placed one without
    // recording it.
    int stones() const {
        BoardCensus c;
        recountBoard(h->game.board(), c);
        return c.redCount + c.blueCount;
    }
    std::unique_ptr<Harness> h = std::make_unique<Harness>(11);
};

// Advancing to one millisecond short of startupDelayMs keeps the startup phase; the final
// millisecond fires the scheduled startupOver event, which must reach the menu with the start
// button, enable the browser and move1group, and leave the delayed-event timer off.
TEST(FlowStartup, MenuAfterTwoSeconds) {
    Harness h;
    h.game.initialise();
    h.game.scheduleEvent(GameEvent::startupOver, startupDelayMs);
    h.advance(startupDelayMs - 1);
    EXPECT_EQ(h.game.phase(), GamePhase::startup);
    h.pressGameButton();  // ignored in phase 0
    EXPECT_EQ(h.game.phase(), GamePhase::startup);
    // The ignored press must not produce any message either.
    EXPECT_TRUE(h.view.messages.empty());
    h.advance(1);
    EXPECT_EQ(h.game.phase(), GamePhase::menu);
    EXPECT_EQ(h.view.message, menuText);
    EXPECT_EQ(h.view.text(Field::gameBtn), "start");
    EXPECT_TRUE(h.view.enabled(Control::patternBrowser));
    EXPECT_TRUE(h.view.enabled(Control::move1group));
    EXPECT_FALSE(h.timers.timerEnabled(TimerId::delayedEvent));
}

// One mode value paired with the message expected right after clicking it.
struct ModeCase {
    int mode;
    std::string_view message;
};

class FlowModeClick : public ::testing::TestWithParam<ModeCase> {};

// A mode click 500 ms into startup goes to the menu at once. The 5000 ms that follow would pass
// the startup delay, so an unchanged message count shows the startupOver event was dropped and not
// merely late.
TEST_P(FlowModeClick, InPhaseZeroShowsTheModeAndDropsTheStartupEvent) {
    Harness h;
    h.game.initialise();
    // The role field is filled beforehand so that mode 1 can be seen clearing it, while mode 0
    // must instead refresh the role once.
    h.view.texts[static_cast<int>(Field::roleText)] = "eigenaar";
    h.game.scheduleEvent(GameEvent::startupOver, startupDelayMs);
    h.advance(500);
    h.view.mode = GetParam().mode;
    // The mode is read back through the view's settings, the same path a real click takes.
    h.game.modusgroupClick(h.view.settings().mode);
    EXPECT_EQ(h.game.phase(), GamePhase::menu);
    EXPECT_EQ(h.view.message, GetParam().message);
    EXPECT_FALSE(h.timers.timerEnabled(TimerId::delayedEvent));
    const std::size_t shown = h.view.messages.size();
    h.advance(5000);
    EXPECT_EQ(h.view.messages.size(), shown);
    EXPECT_EQ(h.view.enabled(Control::move1group), GetParam().mode == 0);
    if (GetParam().mode == 1) {
        EXPECT_EQ(h.view.text(Field::roleText), "");
    } else {
        EXPECT_EQ(h.view.roleRefreshes, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FlowModeClick,
                         ::testing::Values(ModeCase{0, "speler tegen computer ... klik START"},
                                           ModeCase{1, "2 spelers modus ... klik START"}));

// In the two-player mode the startupOver event is asserted to leave the phase in startup even when
// it fires exactly on time.
TEST(FlowStartup, TwoPlayerModeIgnoresTheStartupEvent) {
    Harness h;
    h.game.initialise(GameMode::twoPlayers);
    h.game.scheduleEvent(GameEvent::startupOver, startupDelayMs);
    h.advance(startupDelayMs);
    EXPECT_EQ(h.game.phase(), GamePhase::startup);
}

// With the default settings the human moves first as blue: board input opens, the marker sits on
// cell (0,0), the button reads stop and the five menu controls are disabled.
TEST_F(Flow, HumanBeginsWithTheBlueMarkerOnTheCorner) {
    h->pressGameButton();
    EXPECT_EQ(game().phase(), GamePhase::human);
    EXPECT_EQ(game().boardInputOpen(), true);
    EXPECT_EQ(view().message, "blauw aan zet ...");
    EXPECT_EQ(view().toMove, cellBlue);
    EXPECT_TRUE(view().markerVisible);
    EXPECT_EQ(view().markerCell, (Cell{0, 0}));
    EXPECT_EQ(view().markerColour, FrameColour::markerBlue);
    EXPECT_EQ(view().text(Field::gameBtn), "stop");
    for (Control c : {Control::nameEdit, Control::pwEdit, Control::modusgroup, Control::move1group,
                      Control::patternBrowser})
        EXPECT_FALSE(view().enabled(c));
}

// firstMove = 1 makes the computer move first. The marker toggles every 200 ms, shown at 200 and
// 600 and hidden at 400 and 800; each edge is checked one millisecond early as well, so a toggle
// that came too soon would fail.
TEST_F(Flow, ComputerMoveBlinksTwiceThenPlacesTheStoneInTheSameTick) {
    view().firstMove = 1;
    h->pressGameButton();
    EXPECT_EQ(game().phase(), GamePhase::computer);
    EXPECT_EQ(view().message, "computer aan zet ...");
    EXPECT_EQ(game().boardInputOpen(), false);
    // The computer's cell is already chosen at the press, before any blink, so every shown marker
    // can be compared with it.
    const Cell chosen = game().pendingMove();
    struct Tick {
        unsigned at;
        bool marker;
    };
    unsigned now = 0;
    for (Tick t : {Tick{200, true}, Tick{400, false}, Tick{600, true}, Tick{800, false}}) {
        h->advance(t.at - 1 - now);
        EXPECT_EQ(view().markerVisible, !t.marker) << "just before " << t.at;
        h->advance(1);
        now = t.at;
        EXPECT_EQ(view().markerVisible, t.marker) << "at " << t.at;
        if (t.marker) {
            EXPECT_EQ(view().markerCell, chosen);
            EXPECT_EQ(view().markerColour, FrameColour::markerRed);
        }
        EXPECT_EQ(stones(), 0);
    }
    // After the last toggle at 800 ms, 199 ms more reach 999 with no stone; the next millisecond,
    // at 1000, places it.
    h->advance(199);
    EXPECT_EQ(stones(), 0);
    EXPECT_EQ(game().phase(), GamePhase::computer);
    h->advance(1);
    // The stone and event 2 in the same tick: the human is to move.
    EXPECT_EQ(game().board().at(chosen), cellRed);
    EXPECT_EQ(game().moves().moveCount, 1);
    EXPECT_EQ(game().moves().move(1), (MoveEntry{chosen.x, chosen.y, markRed}));
    EXPECT_EQ(game().phase(), GamePhase::human);
    EXPECT_FALSE(h->timers.timerEnabled(TimerId::animation));
    // The marker moved on to the next empty cell after the stone.
    EXPECT_TRUE(view().markerVisible);
    EXPECT_EQ(view().markerColour, FrameColour::markerBlue);
    EXPECT_NE(view().markerCell, chosen);
    EXPECT_EQ(game().board().at(view().markerCell), cellEmpty);
}

// After the human's stone, input closes and the message and the side to move are cleared; the turn
// passes to the computer at exactly 500 ms, not at 499.
TEST_F(Flow, HumanStoneIsJudgedAfterHalfASecond) {
    h->pressGameButton();
    h->play(4, 4, false);
    EXPECT_EQ(game().board().at(4, 4), cellBlue);
    EXPECT_EQ(game().moves().move(1), (MoveEntry{4, 4, markBlue}));
    EXPECT_EQ(game().boardInputOpen(), false);
    EXPECT_EQ(view().message, "");
    EXPECT_EQ(view().toMove, 0);
    h->advance(499);
    EXPECT_EQ(game().phase(), GamePhase::human);
    h->advance(1);
    EXPECT_EQ(game().phase(), GamePhase::computer);
    EXPECT_EQ(view().message, "computer aan zet ...");
    // The marker stays on the human's stone until the computer's animation moves it.
    EXPECT_EQ(view().markerCell, (Cell{4, 4}));
}

// The stop at 700 ms falls between the toggles at 600 and 800. The animation's remaining steps
// must draw nothing, place no stone and record no move over the next 10000 ms.
TEST_F(Flow, StopDuringTheComputersAnimationLeavesNoLateStone) {
    view().firstMove = 1;
    h->pressGameButton();
    h->advance(700);
    h->pressGameButton();
    EXPECT_EQ(game().phase(), GamePhase::menu);
    EXPECT_EQ(view().message, menuText);
    EXPECT_FALSE(view().markerVisible);
    const std::size_t drawn = view().drawn.size();
    h->advance(10000);
    EXPECT_EQ(game().phase(), GamePhase::menu);
    EXPECT_EQ(stones(), 0);
    EXPECT_EQ(game().moves().moveCount, 0);
    EXPECT_EQ(view().drawn.size(), drawn);
    EXPECT_EQ(view().message, menuText);
}

// The stop comes 300 ms after a human stone, before the 500 ms judgement, so the pending turn
// change must never fire; the board ends empty and the animation timer stays off.
TEST_F(Flow, StopRightAfterAHumanStoneLeavesNoTurnChange) {
    h->pressGameButton();
    h->play(2, 2, false);
    h->advance(300);
    h->pressGameButton();
    EXPECT_EQ(game().phase(), GamePhase::menu);
    h->advance(10000);
    EXPECT_EQ(game().phase(), GamePhase::menu);
    EXPECT_EQ(stones(), 0);
    EXPECT_EQ(view().message, menuText);
    EXPECT_FALSE(h->timers.timerEnabled(TimerId::animation));
}

// Events sent straight to handleGameEvent in the menu add no message and keep the phase; in the
// human phase startupOver and computerStone change neither the phase nor the board.
TEST_F(Flow, EventsInPhasesThatDoNotHandleThemChangeNothing) {
    for (GameEvent event :
         {GameEvent::startupOver, GameEvent::computerStone, GameEvent::humanStone}) {
        const std::size_t shown = view().messages.size();
        game().handleGameEvent(event);
        EXPECT_EQ(game().phase(), GamePhase::menu) << int(event);
        EXPECT_EQ(view().messages.size(), shown);
    }
    h->pressGameButton();  // human to move
    for (GameEvent event : {GameEvent::startupOver, GameEvent::computerStone}) {
        game().handleGameEvent(event);
        EXPECT_EQ(game().phase(), GamePhase::human) << int(event);
        EXPECT_EQ(stones(), 0);
    }
}

// Red has 5 cells in each of the 5 even rows and 4 in each of the 4 odd rows, 25 + 16 = 41, so
// blue has 40.
TEST_F(Flow, TwoPlayersFillTheBoardWithoutFive) {
    // Pairs of columns alternate per row: no line holds five of one colour; red has 41.
    const char* rows[9] = {"RRBBRRBBR", "BBRRBBRRB", "RRBBRRBBR", "BBRRBBRRB", "RRBBRRBBR",
                           "BBRRBBRRB", "RRBBRRBBR", "BBRRBBRRB", "RRBBRRBBR"};
    std::vector<Cell> red, blue;
    // Row-major order: red[i] and blue[i] are the i-th red and blue cells, played alternately with
    // red first.
    for (std::uint8_t y = 0; y < 9; ++y)
        for (std::uint8_t x = 0; x < 9; ++x) (rows[y][x] == 'R' ? red : blue).push_back({x, y});
    view().mode = 1;
    game().modusgroupClick(view().settings().mode);
    h->pressGameButton();
    EXPECT_EQ(game().phase(), GamePhase::red);
    EXPECT_EQ(view().message, "rood aan zet ... ");
    EXPECT_EQ(view().markerCell, (Cell{0, 0}));
    EXPECT_EQ(view().markerColour, FrameColour::markerRed);
    for (std::size_t i = 0; i < red.size(); ++i) {
        ASSERT_EQ(game().phase(), GamePhase::red);
        h->play(red[i].x, red[i].y);
        // The red list is one longer, so red's 41st stone fills the 81st cell and there is no blue
        // stone left to play.
        if (i == red.size() - 1) break;
        ASSERT_EQ(game().phase(), GamePhase::blue);
        EXPECT_EQ(view().message, "blauw aan zet ...");
        h->play(blue[i].x, blue[i].y);
    }
    EXPECT_EQ(game().phase(), GamePhase::over);
    EXPECT_EQ(view().message, "einde spel");
    EXPECT_TRUE(view().winLines.empty());
    // A full board without five gives the over phase with no win line; the next press returns to
    // the menu and clears the board.
    EXPECT_EQ(game().moves().moveCount, 81);
    h->pressGameButton();
    EXPECT_EQ(game().phase(), GamePhase::menu);
    EXPECT_EQ(stones(), 0);
}

// The marker goes to the next cell in row order after each stone, and from (8,8) it wraps to
// (0,0).
TEST_F(Flow, TwoPlayersMarkerAdvancesAndRedWins) {
    view().mode = 1;
    game().modusgroupClick(view().settings().mode);
    h->pressGameButton();
    h->play(3, 3);
    // Red's stone, then the marker on the next empty cell after it, blue.
    EXPECT_EQ(game().phase(), GamePhase::blue);
    EXPECT_EQ(view().markerCell, (Cell{4, 3}));
    EXPECT_EQ(view().markerColour, FrameColour::markerBlue);
    h->play(4, 3);
    EXPECT_EQ(view().markerCell, (Cell{5, 3}));
    h->play(8, 8);
    EXPECT_EQ(view().markerCell, (Cell{0, 0}));  // wraps to the top
    // After red's (8,8) it is blue's turn, so blue fills (0,0)…(3,0) and red fills (0,6)…(3,6),
    // four stones each.
    for (int x = 0; x < 4; ++x) {
        h->play(x, 0);  // blue
        h->play(x, 6);  // red
    }
    ASSERT_EQ(game().phase(), GamePhase::blue);
    // Blue's stone at (5,5) stays off (4,0), so only red's (4,6) completes five, from (0,6) to
    // (4,6).
    h->play(5, 5);
    h->play(4, 6);
    EXPECT_EQ(game().phase(), GamePhase::over);
    EXPECT_EQ(view().message, "rood heeft gewonnen");
    ASSERT_EQ(view().winLines.size(), 1u);
    EXPECT_EQ(view().winLines[0], (WinLine{0, 6, 4, 6}));
    // The win needs the button; nothing else happens meanwhile.
    const std::size_t shown = view().messages.size();
    // No message appears in 10000 ms and the button still reads stop.
    h->advance(10000);
    EXPECT_EQ(view().messages.size(), shown);
    EXPECT_EQ(view().text(Field::gameBtn), "stop");
}

TEST_F(Flow, LastEmptyCellCompletingFiveIsAWin) {
    view().mode = 1;
    game().modusgroupClick(view().settings().mode);
    h->pressGameButton();
    // The only empty cell is (4,0), and 80 is the number of filled cells in the layout.
    game().layOutBoardForTest(
        test::boardFrom("RRRR.BBRR/BBRRBBRRB/RRBBRRBBR/BBRRBBRRB/RRBBRRBBR/BBRRBBRRB/RRBBRRBBR/"
                        "BBRRBBRRB/RRBBRRBBR"),
        80);
    // This fills the board and also completes RRRRR in row 0; the win must be reported, not the
    // end of a full board.
    h->play(4, 0);
    EXPECT_EQ(game().phase(), GamePhase::over);
    EXPECT_EQ(view().message, "rood heeft gewonnen");
    EXPECT_EQ(view().winLines, std::vector<WinLine>{(WinLine{0, 0, 4, 0})});
}

// After the human's (4,4) and the computer's reply in move 2, playing either occupied cell must
// record nothing, keep input open and schedule no delayed event.
TEST_F(Flow, StoneOnAnOccupiedCellIsRefused) {
    h->pressGameButton();
    h->play(4, 4, false);
    h->advance(500);
    h->finishComputerMove();
    ASSERT_EQ(game().phase(), GamePhase::human);
    const MoveRecord before = game().moves();
    for (Cell c : {Cell{4, 4}, Cell{game().moves().move(2).x, game().moves().move(2).y}}) {
        h->play(c.x, c.y, false);
        EXPECT_EQ(game().moves().moveCount, before.moveCount);
        EXPECT_EQ(game().boardInputOpen(), true);
        EXPECT_FALSE(h->timers.timerEnabled(TimerId::delayedEvent));
    }
}

// Blue, played by the human, has (0,0)…(3,0) and red has (0,8)…(3,8); blue's (4,0) makes five.
// With mutations on, the game ends in a learning pause, and each of the next two presses only
// steps the learning; the third press reaches the menu.
TEST_F(Flow, GameButtonDuringALearningPauseOnlyGoesOn) {
    view().mutations = true;
    h->pressGameButton();
    game().layOutBoardForTest(test::boardFrom("BBBB...../........./........./........./"
                                              "........./........./........./........./RRRR....."),
                              8);
    h->play(4, 0);
    ASSERT_EQ(game().phase(), GamePhase::over);
    ASSERT_TRUE(game().learningPaused());
    EXPECT_EQ(view().continueWaits, 1);
    h->pressGameButton();  // the new pattern is shown, the game stays over
    EXPECT_EQ(view().message, "toegevoegd: patroon 1 level 1");
    EXPECT_EQ(view().continueWaits, 2);
    EXPECT_EQ(game().phase(), GamePhase::over);
    h->pressGameButton();  // the learning ends
    EXPECT_FALSE(game().learningPaused());
    EXPECT_FALSE(view().waitPending);
    EXPECT_EQ(view().text(Field::levelText), "1");
    EXPECT_EQ(game().phase(), GamePhase::over);
    h->pressGameButton();
    EXPECT_EQ(game().phase(), GamePhase::menu);
}

// Two presses go into a game and back, so the menu controls are set again for each role: the name
// edit is enabled for every role but user, and the password edit always is. The two-player mode
// then disables both edits and move1group.
TEST_F(Flow, NameFieldFollowsTheRoleInTheMenu) {
    for (test::Role role : {test::Role::newPlayer, test::Role::user, test::Role::owner}) {
        view().role = role;
        h->pressGameButton();
        h->pressGameButton();
        EXPECT_EQ(view().enabled(Control::nameEdit), role != test::Role::user) << int(role);
        EXPECT_TRUE(view().enabled(Control::pwEdit));
    }
    view().mode = 1;
    game().modusgroupClick(view().settings().mode);
    EXPECT_FALSE(view().enabled(Control::nameEdit));
    EXPECT_FALSE(view().enabled(Control::pwEdit));
    EXPECT_FALSE(view().enabled(Control::move1group));
}

}  // namespace
}  // namespace quintor
