// An outside engine as blue: a misbehaving engine ends the game or the run with its reason, and
// its process is always reaped, killed when it does not leave.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "tests/support/beside_test.h"
#include "tools/gomocup.h"

namespace quintor::lab {
namespace {

struct EngineRun {
    std::string pidFile = testing::TempDir() + "engine_protocol_test.pid";

    // A short turn for the engine that never answers; room for a busy machine otherwise.
    EngineOptions options(const std::string& mode) const {
        EngineOptions o;
        o.command = {test::besideTest(QUINTOR_LAB_TEST_ENGINE), mode, pidFile};
        o.turnMs = mode == "silent" ? 50 : 2000;
        return o;
    }
    pid_t enginePid() const {
        pid_t pid = -1;
        std::ifstream(pidFile) >> pid;
        return pid;
    }
    // The engine's process is gone and reaped: no zombie of this process is left.
    static void expectReaped(pid_t pid) {
        ASSERT_GT(pid, 0);
        errno = 0;
        EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
};

TEST(EngineProtocol, AnEngineThatCannotGoOnEndsTheRunAndIsReaped) {
    const struct {
        const char* mode;
        const char* reason;
    } cases[] = {
        {"silent", "no answer to BEGIN within 300 ms"},
        {"exit", "exited with status 0"},
        {"crash", "killed by signal 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EngineRun run;
        auto engine = std::make_unique<EnginePlayer>(run.options(c.mode));
        SelfPlay play(1, *engine, FirstMove::human);
        const GameLog log = play.playGame();
        EXPECT_TRUE(log.runOver);
        EXPECT_NE(log.aborted.find(c.reason), std::string::npos) << log.aborted;
        EXPECT_TRUE(log.moves.empty());
        EngineRun::expectReaped(run.enginePid());
        // The flow controller is back in its menu, ready for another game.
        EXPECT_TRUE(play.game().inMenu());
    }
}

TEST(EngineProtocol, AnEngineThatStaysAfterEndIsKilled) {
    EngineRun run;
    EnginePlayer engine(run.options("stay"));
    SelfPlay play(3, engine, FirstMove::computer);
    EXPECT_TRUE(play.playGame().aborted.empty());
    engine.finish();
    EngineRun::expectReaped(run.enginePid());
}

TEST(EngineProtocol, ABadMoveAbortsOnlyItsGame) {
    for (const char* mode : {"garbage", "taken", "offboard"}) {
        SCOPED_TRACE(mode);
        EngineRun run;
        EnginePlayer engine(run.options(mode));
        // The computer begins, so that a taken cell exists at blue's first move.
        SelfPlay play(5, engine, FirstMove::computer);
        const GameLog first = play.playGame();
        EXPECT_FALSE(first.aborted.empty());
        EXPECT_FALSE(first.runOver);
        EXPECT_EQ(first.moves.size(), 1u);
        // Nothing is learned from it, and the engine plays the next game.
        EXPECT_EQ(play.knowledge().patternCount, 0);
        const GameLog second = play.playGame();
        EXPECT_TRUE(second.aborted.empty()) << second.aborted;
        EXPECT_GT(second.moves.size(), 8u);
    }
}

TEST(EngineProtocol, RefusingTheBoardIsAnEngineError) {
    EngineRun run;
    EXPECT_THROW(EnginePlayer(run.options("refuse")), EngineError);
    EngineRun::expectReaped(run.enginePid());
    EngineOptions missing;
    missing.command = {"/nonexistent/engine"};
    EXPECT_THROW(EnginePlayer{missing}, EngineError);
}

}  // namespace
}  // namespace quintor::lab
