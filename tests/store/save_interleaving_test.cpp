// Two running copies of the game on one data folder, one of them stopped at a chosen point of
// its save or delete while the other acts, then released: the interleavings that natural timing
// gives only now and then, forced every time.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>

#include "tests/store/shared_folder.h"

namespace quintor {
namespace {

using test::contents;
using test::Copy;
using test::fillTable;
using test::saveDate;
using test::SharedFolderTest;

constexpr char readyReport = 'R';
constexpr char doneReport = 'D';
char reportOf(SavePoint point) {
    return static_cast<char>('0' + static_cast<int>(point));
}

// One copy of the game in a child process: prepared (a file opened, a name typed ...) at once,
// it presses "bewaren" (and OK to "kennis verwijderen?") when started. It reports each
// SavePoint it passes, and doneReport when its save has ended, through a pipe; at `stopAt` it
// waits until released. Its exit status is 0 when the message
// line says the save or delete was done. A child that hangs is ended by a watchdog, so a test
// fails instead of waiting for ever.
class ChildCopy {
  public:
    ChildCopy(const QString& program, const std::function<void(Copy&)>& prepare,
              std::optional<SavePoint> stopAt = std::nullopt) {
        std::signal(SIGPIPE, SIG_IGN);  // a child that has ended reads no more releases
        int report[2], go[2];
        if (pipe(report) != 0 || pipe(go) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(report[0]);
            close(go[1]);
            alarm(30);
            Copy copy(program);
            copy.store.account.setLockWait(
                60000);  // a waiting copy is released by the test, not a timer
            prepare(copy);
            char byte = readyReport;
            if (write(report[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(102);
            copy.store.account.setSavePointHook([&](SavePoint point) {
                const char byte = reportOf(point);
                if (write(report[1], &byte, 1) != 1) _exit(101);
                char go_byte;
                if (stopAt == point && read(go[0], &go_byte, 1) < 0) _exit(102);
            });
            copy.save();
            byte = doneReport;
            if (write(report[1], &byte, 1) != 1) _exit(101);
            const bool done =
                copy.status() == AccountStatus::saved || copy.status() == AccountStatus::deleted;
            if (!done) std::fprintf(stderr, "copy's message: %s\n", copy.message().c_str());
            _exit(done ? 0 : 1);
        }
        close(report[1]);
        close(go[0]);
        report_ = report[0];
        go_ = go[1];
        ready_ = next() == readyReport;
    }
    ~ChildCopy() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(report_);
        close(go_);
    }
    ChildCopy(const ChildCopy&) = delete;
    ChildCopy& operator=(const ChildCopy&) = delete;

    bool ready() const { return ready_; }
    // Lets the prepared copy press "bewaren".
    void start() { release(); }

    // The next report; 0 when the child has gone.
    char next() {
        char byte = 0;
        return read(report_, &byte, 1) == 1 ? byte : 0;
    }
    // Reads reports until one of `wanted` (or the end); returns it.
    char until(std::string_view wanted) {
        for (char c = next();; c = next())
            if (c == 0 || wanted.find(c) != std::string_view::npos) return c;
    }
    bool reach(SavePoint point) { return until(std::string(1, reportOf(point))) != 0; }
    // Until the copy waits for the lock or has finished its save: what it did.
    char waitingOrDone() { return until(std::string{reportOf(SavePoint::lockBusy), doneReport}); }
    // Releases a stopped copy and waits for its end: its exit status, -1 when it was killed.
    int finish() {
        release();
        return reap();
    }
    int killNow() {
        kill(pid_, SIGKILL);
        return reap();
    }

  private:
    void release() {
        const char byte = 1;
        [[maybe_unused]] const ssize_t sent = write(go_, &byte, 1);  // fails once it has ended
    }
    int reap() {
        int status = 0;
        reaped_ = true;
        if (waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    pid_t pid_ = -1;
    int report_ = -1;
    int go_ = -1;
    bool reaped_ = false;
    bool ready_ = false;
};

class SaveInterleaving : public SharedFolderTest {
  protected:
    // Carl's file of level 2 without a password, ranked.
    void makeCarl() {
        writeFile(data + "Carl.fivo", "Carl", "", 2);
        ASSERT_EQ(updateHallOfFame(hallOfFame(), "Carl", 2, saveDate), HallOfFameResult::ok);
    }
    // Carl's level from his file (0 when it is gone) and from the hall of fame (0 when he has
    // no entry).
    std::pair<int, int> carlLevels() const {
        auto table = std::make_unique<KnowledgeTable>();
        const KnowledgeFileContents file = readKnowledgeFile(data + "Carl.fivo", *table);
        HallOfFame list;
        loadHallOfFame(hallOfFame(), list);
        int ranked = 0;
        for (int i = 0; i < list.hallOfFameCount; ++i)
            if (list.entries[i].nameText() == "Carl")
                ranked = static_cast<int>(list.entries[i].level());
        return {file.status == FileStatus::ok ? file.records : 0, ranked};
    }
    std::function<void(Copy&)> carlOwner(int level, std::string password = "") {
        return [this, level, password](Copy& copy) {
            copy.open(data + "Carl.fivo");
            copy.view.password = password;
            fillTable(copy.table, level);
            copy.table.patternCount = static_cast<std::uint16_t>(level);
        };
    }
};

// The first copy stops at a point of its save; the second then acts, and runs to its end or
// waits for the first; the first is released. Both end with "done", and the file and the hall
// of fame agree on Carl's level.
TEST_F(SaveInterleaving, OwnerSavingOrDeletingInTwoCopiesKeepsFileAndHallOfFameAgreeing) {
    struct Case {
        const char* what;
        int firstLevel;  // 0: a delete
        SavePoint stop;
        int secondLevel;
        bool secondIsNewPlayer;
    };
    const Case cases[] = {
        {"saves at 3 and 5, first stopped after checking", 3, SavePoint::checked, 5, false},
        {"saves at 3 and 5, first stopped after writing", 3, SavePoint::written, 5, false},
        {"delete stopped after unlinking, owner saves", 0, SavePoint::written, 5, false},
        {"delete stopped after unlinking, new player takes the name", 0, SavePoint::written, 5,
         true},
        {"save stopped after writing, owner deletes", 5, SavePoint::written, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        makeCarl();
        ChildCopy first(program, carlOwner(c.firstLevel), c.stop);
        const auto newCarl = [](Copy& copy) {
            copy.view.name = "Carl";
            fillTable(copy.table, 5);
        };
        ChildCopy second(program, c.secondIsNewPlayer ? std::function<void(Copy&)>(newCarl)
                                                      : carlOwner(c.secondLevel));
        ASSERT_TRUE(first.ready() && second.ready());
        first.start();
        ASSERT_TRUE(first.reach(c.stop));
        second.start();
        second.waitingOrDone();
        EXPECT_EQ(first.finish(), 0);
        const int secondStatus = second.finish();
        if (!c.secondIsNewPlayer) {
            EXPECT_EQ(secondStatus, 0);
        }
        const auto [fileLevel, rankedLevel] = carlLevels();
        EXPECT_EQ(fileLevel, rankedLevel) << "the file's level against the hall of fame's";
    }
}

// A copy that checked the file while it had no password must not replace or delete it after
// another copy has protected it.
TEST_F(SaveInterleaving, ACheckMadeBeforeAnotherCopyProtectedTheFileDoesNotCount) {
    for (int firstLevel : {3, 0}) {
        SCOPED_TRACE(firstLevel == 0 ? "delete" : "save");
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        makeCarl();
        ChildCopy first(program, carlOwner(firstLevel), SavePoint::checked);
        ChildCopy second(program, carlOwner(5, "geheim"));
        ASSERT_TRUE(first.ready() && second.ready());
        first.start();
        ASSERT_TRUE(first.reach(SavePoint::checked));
        second.start();
        second.waitingOrDone();
        first.finish();
        EXPECT_EQ(second.finish(), 0);
        const StoredOwner stored = readStoredOwner(data + "Carl.fivo");
        EXPECT_EQ(stored.kind, FileKind::regular);
        EXPECT_FALSE(stored.passwordCode.empty()) << "the protected file was replaced";
        const auto [fileLevel, rankedLevel] = carlLevels();
        EXPECT_EQ(fileLevel, 5);
        EXPECT_EQ(rankedLevel, 5);
    }
}

// While another copy holds the lock, a save that cannot have it in time changes nothing at all.
TEST_F(SaveInterleaving, ALockNotTakenInTimeIsAWriteErrorWithNothingChanged) {
    makeCarl();
    const Bytes rankingBefore = contents(hallOfFame());
    ChildCopy holder(program, carlOwner(3), SavePoint::checked);
    holder.start();
    ASSERT_TRUE(holder.reach(SavePoint::checked));
    Copy anna(program);
    anna.store.account.setLockWait(0);
    anna.view.name = "Anna";
    fillTable(anna.table, 4);
    anna.save();
    EXPECT_EQ(anna.message(), "schrijffout");
    EXPECT_FALSE(QFileInfo::exists(data + "Anna.fivo"));
    EXPECT_EQ(contents(hallOfFame()), rankingBefore);
    EXPECT_EQ(anna.view.roleText, "nieuw");
    EXPECT_EQ(holder.finish(), 0);
}

// Whatever a copy that died left behind, or a planted file next to the lock, the next save
// takes the lock at once.
TEST_F(SaveInterleaving, NoLeftOverLockOrPlantedFileStopsASave) {
    const QString lock = hallOfFame() + ".lock";
    const QByteArray lockName = QFile::encodeName(lock);
    enum Leftover { emptyLock, staleLockWithFifoBesideIt, holderKilled };
    for (Leftover leftover : {emptyLock, staleLockWithFifoBesideIt, holderKilled}) {
        SCOPED_TRACE(static_cast<int>(leftover));
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        makeCarl();
        switch (leftover) {
            case emptyLock: {  // a copy killed after making the lock file, before filling it
                QFile file(lock);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                break;
            }
            case staleLockWithFifoBesideIt: {
                QFile file(lock);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("999999\nquintor\nnowhere\n");
                file.close();
                const timespec longAgo[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
                ASSERT_EQ(utimensat(AT_FDCWD, lockName.constData(), longAgo, 0), 0);
                ASSERT_EQ(mkfifo((lockName + ".rmlock").constData(), 0600), 0);
                break;
            }
            case holderKilled: {
                ChildCopy holder(program, carlOwner(3), SavePoint::checked);
                holder.start();
                ASSERT_TRUE(holder.reach(SavePoint::checked));
                holder.killNow();
                break;
            }
        }
        ChildCopy saver(program, [](Copy& copy) {
            copy.store.account.setLockWait(0);
            copy.view.name = "Anna";
            fillTable(copy.table, 4);
        });
        saver.start();
        EXPECT_EQ(saver.waitingOrDone(), doneReport);
        EXPECT_EQ(saver.finish(), 0);
        EXPECT_EQ(test::hallOfFameNames(hallOfFame()), (std::vector<std::string>{"Anna", "Carl"}));
    }
}

}  // namespace
}  // namespace quintor
