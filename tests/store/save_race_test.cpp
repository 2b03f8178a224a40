// Two running copies of the game pressing "bewaren" at the same instant on one data folder, in
// two processes, again and again within a bounded time; the figures are printed.
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cstdio>
#include <functional>

#include "tests/store/shared_folder.h"

namespace quintor {
namespace {

using test::Copy;
using test::fillTable;
using test::hallOfFameNames;
using test::saveDate;
using test::SharedFolderTest;

using SaveRace = SharedFolderTest;

// Runs `prepare` and then `act` in each of two child processes; both have prepared before
// either acts. Each child's exit status is what its `act` returned.
std::pair<int, int> raceTwoCopies(const std::function<std::unique_ptr<Copy>(int)>& prepare,
                                  const std::function<int(Copy&)>& act) {
    // ready carries one byte from each child once it has prepared; go is never written to, and
    // closing its write end gives every child's read end of file, so both children are released by
    // a single close.
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) return {-1, -1};
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) {
        pids[i] = fork();
        if (pids[i] == 0) {
            close(ready[0]);
            close(go[1]);
            std::unique_ptr<Copy> copy = prepare(i);
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(100);
            // A read that reaches end of file returns 0 and ends the loop; only a failed read such
            // as an interrupted call, returning -1, is repeated.
            while (read(go[0], &byte, 1) < 0) {
            }  // released together when the parent closes its end
            // _exit leaves the forked copy of the test process without running its destructors or
            // atexit handlers; the status keeps only the low byte of act's result, and every act
            // here returns 0, 1 or 2.
            _exit(act(*copy));
        }
    }
    close(ready[1]);
    close(go[0]);
    char bytes[2];
    // A read may return fewer bytes than asked for, so it repeats until both children's bytes have
    // come; a result of 0 or an error ends the wait early.
    for (int got = 0; got < 2;) {
        const ssize_t n = read(ready[0], bytes, 2 - got);
        if (n <= 0) break;
        got += static_cast<int>(n);
    }
    // The children closed their own copies of this end, so the parent's is the last one, and
    // closing it starts both acts at nearly the same instant.
    close(go[1]);
    close(ready[0]);
    // A child that cannot be reaped or that ended by a signal keeps -1, which counts as not 0 in
    // every test.
    int result[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        int status = 0;
        if (waitpid(pids[i], &status, 0) == pids[i] && WIFEXITED(status))
            result[i] = WEXITSTATUS(status);
    }
    return {result[0], result[1]};
}

// Each race runs up to 200 times within a few seconds; the figures are printed.
constexpr int raceRuns = 200;
// The loop stops at whichever limit comes first; if one run takes 80 ms, only 150 of the 200 runs
// fit in 12000 ms.
constexpr qint64 raceMilliseconds = 12000;

// Only saved gives 0; nameTaken or any other outcome gives 1.
int saveAndReport(Copy& copy) {
    copy.save();
    return copy.status() == AccountStatus::saved ? 0 : 1;
}

TEST_F(SaveRace, TwoPlayersSavingTogetherBothEnterTheHallOfFame) {
    QElapsedTimer clock;
    clock.start();
    // refused counts copies, not runs, so a run in which both copies fail adds 2.
    int runs = 0, lost = 0, refused = 0;
    for (; runs < raceRuns && clock.elapsed() < raceMilliseconds; ++runs) {
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        const auto [a, b] = raceTwoCopies(
            [&](int i) {
                auto copy = std::make_unique<Copy>(program);
                copy->view.name = i == 0 ? "Anna" : "Bert";
                fillTable(copy->table, 3 + i);
                return copy;
            },
            saveAndReport);
        refused += (a != 0) + (b != 0);
        // hallOfFameNames sorts its result, so the ranking's order does not matter here.
        if (hallOfFameNames(hallOfFame()) != std::vector<std::string>{"Anna", "Bert"}) ++lost;
    }
    std::printf("two players saving together: %d of %d runs lost an entry\n", lost, runs);
    EXPECT_EQ(lost, 0) << "of " << runs << " runs";
    EXPECT_EQ(refused, 0);
}

TEST_F(SaveRace, TwoNewPlayersTakingOneFreeNameLeaveOneOwner) {
    QElapsedTimer clock;
    clock.start();
    int runs = 0, twoOwners = 0, noOwner = 0, wrongFile = 0;
    for (; runs < raceRuns && clock.elapsed() < raceMilliseconds; ++runs) {
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        const auto [a, b] = raceTwoCopies(
            [&](int i) {
                auto copy = std::make_unique<Copy>(program);
                copy->view.name = "Anna";
                // The two passwords differ, so if both copies were told they own the name, one
                // copy's file would have replaced the other's.
                copy->view.password = i == 0 ? "geheimA" : "geheimB";
                fillTable(copy->table, 3 + i);
                return copy;
            },
            [](Copy& copy) {
                copy.save();
                if (copy.status() == AccountStatus::saved &&
                    copy.store.playerRole() == PlayerRole::owner)
                    return 0;
                // Status 2 covers outcomes other than owner or nameTaken; when both copies return
                // non-zero, the run counts as one without an owner.
                return copy.status() == AccountStatus::nameTaken ? 1 : 2;
            });
        if (a == 0 && b == 0) ++twoOwners;
        if (a != 0 && b != 0) ++noOwner;
        // The file on disk is the one of the copy that was told it saved.
        auto loaded = std::make_unique<KnowledgeTable>();
        const KnowledgeFileContents file = readKnowledgeFile(data + "Anna.fivo", *loaded);
        // Copy 0 filled 3 records and copy 1 filled 4, so when only copy 0 reports that it saved,
        // the file must hold 3.
        if (a == 0 && b != 0 && file.records != 3) ++wrongFile;
        if (b == 0 && a != 0 && file.records != 4) ++wrongFile;
    }
    std::printf("two new players taking one name: %d of %d runs gave two owners\n", twoOwners,
                runs);
    EXPECT_EQ(twoOwners, 0) << "of " << runs << " runs";
    EXPECT_EQ(noOwner, 0);
    EXPECT_EQ(wrongFile, 0);
}

TEST_F(SaveRace, ASaveAndADeleteTogetherBothReachTheHallOfFame) {
    QElapsedTimer clock;
    clock.start();
    int runs = 0, lost = 0;
    for (; runs < raceRuns && clock.elapsed() < raceMilliseconds; ++runs) {
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        // Each run starts from Carl's file and ranking at level 2, so Carl's delete always has an
        // entry to remove.
        writeFile(data + "Carl.fivo", "Carl", "", 2);
        ASSERT_EQ(updateHallOfFame(hallOfFame(), "Carl", 2, saveDate), HallOfFameResult::ok);
        raceTwoCopies(
            [&](int i) {
                auto copy = std::make_unique<Copy>(program);
                if (i == 0) {
                    copy->open(data + "Carl.fivo");
                    copy->table.patternCount = 0;  // "X alle" of an owner
                } else {
                    copy->view.name = "Anna";
                    fillTable(copy->table, 3);
                }
                return copy;
            },
            saveAndReport);
        // Both updates must survive: Carl's entry removed and Anna's added; a run that kept Carl's
        // entry or lacks Anna's counts as lost, whatever the children returned.
        if (hallOfFameNames(hallOfFame()) != std::vector<std::string>{"Anna"}) ++lost;
    }
    std::printf("a save and a delete together: %d of %d runs lost an update\n", lost, runs);
    EXPECT_EQ(lost, 0) << "of " << runs << " runs";
}

}  // namespace
}  // namespace quintor
