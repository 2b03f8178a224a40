// Whole self-learning games through the flow controller, with quintor-lab's bots as blue:
// what a win teaches, and what learning does to the next game.
#include "tools/selfplay.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/engine_fakes.h"

namespace quintor {
namespace {

using test::Field;
using test::Harness;

// Plays a self-learning game to its end with a bot as blue.
void playOut(Harness& h, lab::Opponent bot, SeededRandom& botRandom,
             std::vector<Cell>* blueMoves = nullptr) {
    while (h.game.phase() != GamePhase::over) {
        if (h.game.phase() == GamePhase::human && h.game.boardInputOpen()) {
            const Cell c = lab::botMove(bot, h.game.board(), h.game.lines(), botRandom);
            if (blueMoves) blueMoves->push_back(c);
            h.play(c.x, c.y, false);
        } else {
            ASSERT_TRUE(h.timers.fireNext([&h](TimerId id) { h.fire(id); }));
        }
    }
    // The player goes on after every learning pause.
    while (h.game.learningPaused()) h.pressGameButton();
}

TEST(SelfLearningGame, HumanWinIsAnnouncedThenLearned) {
    for (std::uint32_t seed = 1; seed < 50; ++seed) {
        auto h = std::make_unique<Harness>(seed);
        h->toMenu();
        h->view.mutations = true;
        SeededRandom botRandom(seed);
        h->pressGameButton();
        playOut(*h, lab::Opponent::greedy, botRandom);
        WinLine line;
        if (!findWinLine(h->game.board(), cellBlue, line)) continue;

        EXPECT_EQ(h->view.winLines, std::vector<WinLine>{line});
        // Announced first, then the finished game waits, then the added pattern is shown.
        const auto& m = h->view.messages;
        ASSERT_GE(m.size(), 2u);
        EXPECT_EQ(m[m.size() - 2], "Gefeliciteerd! Je hebt gewonnen");
        EXPECT_EQ(m.back(), "toegevoegd: patroon 1 level 1");
        EXPECT_EQ(h->view.continueWaits, 2);
        EXPECT_EQ(h->game.knowledge().patternCount, 1);
        EXPECT_TRUE(h->game.modified());
        EXPECT_EQ(h->view.text(Field::levelText), "1");
        // The key cell is blue's winning move, learned as a level 1 pattern.
        const MoveEntry last = h->game.moves().move(h->game.moves().moveCount);
        EXPECT_EQ(last.mark, markBlue);
        EXPECT_EQ(patternLevel(h->game.knowledge().pattern(1)), 1u);
        // The finished game stays until the button is clicked.
        const Board finished = h->game.board();
        h->advance(10000);
        EXPECT_EQ(h->game.phase(), GamePhase::over);
        EXPECT_EQ(h->game.board().cells(), finished.cells());
        h->pressGameButton();
        EXPECT_EQ(h->game.phase(), GamePhase::menu);
        return;
    }
    FAIL() << "no seed gave a blue win";
}

TEST(SelfLearningGame, UserRoleWinLearnsNothing) {
    for (std::uint32_t seed = 1; seed < 50; ++seed) {
        auto h = std::make_unique<Harness>(seed);
        h->toMenu();
        h->view.role = test::Role::user;
        SeededRandom botRandom(seed);
        h->pressGameButton();
        playOut(*h, lab::Opponent::greedy, botRandom);
        WinLine line;
        if (!findWinLine(h->game.board(), cellBlue, line)) continue;
        EXPECT_EQ(h->view.message, "Gefeliciteerd! Je hebt gewonnen");
        EXPECT_EQ(h->game.knowledge().patternCount, 0);
        EXPECT_FALSE(h->game.modified());
        EXPECT_EQ(h->view.text(Field::levelText), "");
        return;
    }
    FAIL() << "no seed gave a blue win";
}

TEST(SelfLearningGame, ComputerWinLearnsNothing) {
    for (std::uint32_t seed = 1; seed < 50; ++seed) {
        auto h = std::make_unique<Harness>(seed);
        h->toMenu();
        h->view.firstMove = 1;
        SeededRandom botRandom(seed);
        h->pressGameButton();
        playOut(*h, lab::Opponent::random, botRandom);
        WinLine line;
        if (!findWinLine(h->game.board(), cellRed, line)) continue;
        EXPECT_EQ(h->view.message, "de computer heeft gewonnen");
        EXPECT_EQ(h->view.winLines, std::vector<WinLine>{line});
        EXPECT_EQ(h->game.knowledge().patternCount, 0);
        EXPECT_EQ(h->game.moves().move(1).mark, markRed);  // the computer began
        EXPECT_EQ(h->game.moves().move(h->game.moves().moveCount).mark, markRed);
        return;
    }
    FAIL() << "no seed gave a red win";
}

// A blue win adds exactly one pattern (pruning may take older ones away in the same step);
// every other game leaves the level alone.
TEST(SelfLearningGame, EveryBlueWinAddsExactlyOnePattern) {
    auto play =
        std::make_unique<lab::SelfPlay>(77, lab::Opponent::greedy, lab::FirstMove::alternate);
    int level = 0, blueWins = 0;
    for (int g = 0; g < 40; ++g) {
        const lab::GameLog log = play->playGame();
        if (log.winner == cellBlue) {
            ++blueWins;
            EXPECT_TRUE(log.added);
            EXPECT_EQ(log.level, level + 1 - int(log.removed.size()));
        } else {
            EXPECT_FALSE(log.added);
            EXPECT_EQ(log.level, level);
        }
        level = log.level;
    }
    EXPECT_GT(blueWins, 0);
    EXPECT_EQ(play->game().phase(), GamePhase::menu);
}

// The computer's moves depend only on the seed while no pattern fits, so the second game
// follows the first until the learned pattern fits: the computer then takes the key cell.
TEST(SelfLearningGame, LearnedDefeatIsNotRepeated) {
    for (std::uint32_t seed = 1; seed < 60; ++seed) {
        auto h = std::make_unique<Harness>(seed);
        h->toMenu();
        SeededRandom botRandom(seed);
        std::vector<Cell> blue;
        h->random.reseed(seed);
        h->pressGameButton();
        playOut(*h, lab::Opponent::greedy, botRandom, &blue);
        WinLine firstWin;
        if (!findWinLine(h->game.board(), cellBlue, firstWin)) continue;
        ASSERT_EQ(h->game.knowledge().patternCount, 1);
        const MoveRecord first = h->game.moves();
        const Cell winningCell = blue.back();

        h->pressGameButton();  // menu
        h->random.reseed(seed);
        h->pressGameButton();
        std::size_t next = 0;
        while (h->game.phase() != GamePhase::over) {
            if (h->game.phase() == GamePhase::human && h->game.boardInputOpen()) {
                if (next == blue.size() || h->game.board().at(blue[next]) != cellEmpty) break;
                h->play(blue[next].x, blue[next].y, false);
                ++next;
            } else {
                ASSERT_TRUE(h->timers.fireNext([&](TimerId id) { h->fire(id); }));
            }
        }
        // The first move that differs is the computer's defence on blue's winning cell.
        const MoveRecord& second = h->game.moves();
        int differs = 1;
        while (differs <= second.moveCount && second.move(differs) == first.move(differs))
            ++differs;
        ASSERT_LE(differs, second.moveCount) << "seed " << seed;
        EXPECT_EQ(second.move(differs), (MoveEntry{winningCell.x, winningCell.y, markDefence}))
            << "seed " << seed;
        WinLine secondWin;
        if (findWinLine(h->game.board(), cellBlue, secondWin)) {
            EXPECT_NE(secondWin, firstWin);
        }
        return;
    }
    FAIL() << "no seed gave a blue win";
}

}  // namespace
}  // namespace quintor
