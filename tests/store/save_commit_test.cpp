// A save or a delete prepares everything that can fail before it changes anything, reaches all
// its files through one handle of the data folder, and is interrupted, refused or raced at
// chosen moments: a copy of the game runs in a child process and is stopped or killed at a
// point of its save, or its files may not grow beyond a size. A save also clears what killed
// saves left behind.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>

#include "tests/store/shared_folder.h"

namespace quintor {
namespace {

using test::contents;
using test::Copy;
using test::fillTable;
using test::hallOfFameNames;
using test::saveDate;
using test::SharedFolderTest;

// The store's test hooks of a copy: where its save reports (and may stop), how long it waits
// for the lock.
void onSavePoint(Copy& copy, std::function<void(SavePoint)> hook) {
    copy.store.account.setSavePointHook(std::move(hook));
}
void waitForLock(Copy& copy, int milliseconds) {
    copy.store.account.setLockWait(milliseconds);
}

// How the child's save is cut short.
struct Cut {
    std::optional<SavePoint> stopAt;       // reports there and waits to be released (or killed)
    rlim_t fileSizeLimit = RLIM_INFINITY;  // bytes a file may grow to; writes beyond fail
    bool killedAtLimit = false;            // ... or kill the copy (SIGXFSZ)
};

// The outcomes a child's exit status tells apart (by the store command's status); any other
// is 1.
constexpr int writeError = 2;   // "schrijffout": nothing written, or the hall of fame not
constexpr int deleteError = 3;  // "verwijderen KNfile mislukt"

int exitStatusOf(AccountStatus status) {
    switch (status) {
        case AccountStatus::saved:
        case AccountStatus::deleted:
            return 0;
        case AccountStatus::writeFailed:
        case AccountStatus::savedUnranked:
            return writeError;
        case AccountStatus::deleteFailed:
            return deleteError;
        default:
            return 1;
    }
}

// One copy of the game in a child process, prepared at once and pressing "bewaren" (OK to
// "kennis verwijderen?") straight away. Its exit status is 0 when the save or delete was done,
// writeError or deleteError when it failed so, 1 otherwise; a child that hangs ends by its
// watchdog.
class ChildSave {
  public:
    ChildSave(const QString& program, const std::function<void(Copy&)>& prepare, Cut cut) {
        std::signal(SIGPIPE, SIG_IGN);
        int report[2], go[2];
        if (pipe(report) != 0 || pipe(go) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(report[0]);
            close(go[1]);
            alarm(30);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            std::signal(SIGXFSZ, cut.killedAtLimit ? SIG_DFL : SIG_IGN);
            Copy copy(program);
            waitForLock(copy, 60000);  // a waiting copy is released by the test
            prepare(copy);
            onSavePoint(copy, [&](SavePoint point) {
                if (point != cut.stopAt) return;
                char byte = 'S';
                if (write(report[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(102);
            });
            const rlimit size{cut.fileSizeLimit, cut.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &size);
            copy.save();
            const int exitStatus = exitStatusOf(copy.status());
            if (exitStatus == 1)
                std::fprintf(stderr, "copy's status %d, message: %s\n",
                             static_cast<int>(copy.status()), copy.message().c_str());
            _exit(exitStatus);
        }
        close(report[1]);
        close(go[0]);
        report_ = report[0];
        go_ = go[1];
    }
    ~ChildSave() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(report_);
        close(go_);
    }
    ChildSave(const ChildSave&) = delete;
    ChildSave& operator=(const ChildSave&) = delete;

    // Whether the child has reached its stop point (false when it ended first).
    bool stopped() {
        char byte = 0;
        return read(report_, &byte, 1) == 1 && byte == 'S';
    }
    void release() {
        const char byte = 'G';
        [[maybe_unused]] const ssize_t n = write(go_, &byte, 1);
    }
    void killNow() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
    }
    // The exit status; -1 when it did not exit normally.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    int report_ = -1, go_ = -1;
    bool reaped_ = false;
};

// The hidden files of a folder: temporaries left behind.
QStringList hiddenFiles(const QString& folder) {
    QStringList hidden = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    hidden.removeIf([](const QString& name) { return !name.startsWith('.'); });
    return hidden;
}

class SaveCommitTest : public SharedFolderTest {
  protected:
    // Carl owns a file of level 3 (no password); the ranking is full, so rewriting it takes
    // 2,000 bytes while a knowledge file of level 5 takes 216.
    void carlInAFullRanking() {
        writeFile(data + "Carl.fivo", "Carl", "", 3);
        HallOfFame list;
        for (int i = 0; i < hallOfFameCapacity - 1; ++i)
            enterHallOfFame(list, makeHallOfFameEntry("P" + std::to_string(i), 10 + i, saveDate));
        enterHallOfFame(list, makeHallOfFameEntry("Carl", 3, saveDate));
        ASSERT_EQ(writeHallOfFame(hallOfFame(), list), HallOfFameResult::ok);
    }
    std::function<void(Copy&)> carlSaves(int level) {
        return [this, level](Copy& copy) {
            copy.open(data + "Carl.fivo");
            fillTable(copy.table, level);
        };
    }
};

// Whatever fails before the first rename changes nothing and says so: the new ranking does not
// fit (a disk that takes no more), whichever command was to change it.
TEST_F(SaveCommitTest, ARankingThatCannotBeWrittenLeavesTheKnowledgeFileToo) {
    struct Case {
        const char* what;
        std::function<void(Copy&)> prepare;
        int status;
    };
    const Case cases[] = {
        {"the owner's save", carlSaves(5), writeError},
        {"a new player's first save",
         [](Copy& copy) {
             copy.view.name = "Dora";
             fillTable(copy.table, 5);
         },
         writeError},
        {"the owner's delete", carlSaves(0), deleteError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        carlInAFullRanking();
        const Bytes carl = contents(data + "Carl.fivo");
        const Bytes ranking = contents(hallOfFame());

        ChildSave child(program, c.prepare, Cut{std::nullopt, 1000});
        EXPECT_EQ(child.wait(), c.status);

        EXPECT_EQ(contents(data + "Carl.fivo"), carl);
        EXPECT_EQ(contents(hallOfFame()), ranking);
        EXPECT_FALSE(QFileInfo::exists(data + "Dora.fivo"));
        EXPECT_EQ(hiddenFiles(data), QStringList{});
    }
}

// A delete that ends between its two steps leaves nothing that blocks the next one: the owner
// deletes again from a fresh copy, and afterwards file and ranking agree.
TEST_F(SaveCommitTest, AnInterruptedDeleteIsFinishedByTheNextDelete) {
    writeFile(data + "Carl.fivo", "Carl", "", 3);
    ASSERT_EQ(updateHallOfFame(hallOfFame(), "Carl", 3, saveDate), HallOfFameResult::ok);
    {
        ChildSave child(program, carlSaves(0), Cut{SavePoint::written, RLIM_INFINITY});
        ASSERT_TRUE(child.stopped());
        child.killNow();
    }
    const bool fileLeft = QFileInfo::exists(data + "Carl.fivo");
    const bool entryLeft = hallOfFameNames(hallOfFame()) == std::vector<std::string>{"Carl"};
    EXPECT_FALSE(entryLeft && !fileLeft) << "an entry without its file";

    Copy again(program);
    if (fileLeft) again.open(data + "Carl.fivo");
    again.view.name = "Carl";
    again.table.patternCount = 0;
    again.save();
    EXPECT_EQ(again.message(), "kennisfile verwijderd");
    EXPECT_FALSE(QFileInfo::exists(data + "Carl.fivo"));
    EXPECT_EQ(hallOfFameNames(hallOfFame()), std::vector<std::string>{});
}

// A copy holds the lock of a data folder that is then renamed and replaced by a new one, where
// another copy saves: each save stays whole, in the folder whose lock it held.
TEST_F(SaveCommitTest, AFolderReplacedDuringASaveKeepsTheWholeSaveInTheFolderLocked) {
    ChildSave anna(
        program,
        [](Copy& copy) {
            copy.view.name = "Anna";
            fillTable(copy.table, 2);
        },
        Cut{SavePoint::checked, RLIM_INFINITY});
    ASSERT_TRUE(anna.stopped());
    const QString old = program + "quintordata.old/";
    ASSERT_TRUE(QDir().rename(data, old));
    ASSERT_TRUE(QDir().mkpath(data));

    Copy bert(program);
    bert.view.name = "Bert";
    fillTable(bert.table, 3);
    bert.save();
    EXPECT_EQ(bert.message(), "kennis opgeslagen");
    anna.release();
    EXPECT_EQ(anna.wait(), 0);

    EXPECT_TRUE(QFileInfo::exists(old + "Anna.fivo"));
    EXPECT_EQ(hallOfFameNames(old + "quintor_hall_of_fame"), std::vector<std::string>{"Anna"});
    EXPECT_FALSE(QFileInfo::exists(data + "Anna.fivo"));
    EXPECT_EQ(hallOfFameNames(hallOfFame()), std::vector<std::string>{"Bert"});
    EXPECT_EQ(hiddenFiles(old), QStringList{});
}

// A new player killed while his file was being written leaves its temporary; whoever saves next
// under the lock removes it once it is a minute old, whatever the name.
TEST_F(SaveCommitTest, AKilledNewPlayersTemporaryGoesWithTheNextSaveOfAnyName) {
    {
        ChildSave dora(
            program,
            [](Copy& copy) {
                copy.view.name = "Dora";
                fillTable(copy.table, 5);
            },
            Cut{std::nullopt, 100, true});
        EXPECT_EQ(dora.wait(), -1);
    }
    const QStringList left = hiddenFiles(data);
    ASSERT_EQ(left.size(), 1);
    ASSERT_TRUE(left.front().startsWith(".Dora.fivo."));
    const timespec aMinuteAgo[2] = {{0, UTIME_OMIT}, {time(nullptr) - 61, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(data + left.front()).constData(), aMinuteAgo,
                        AT_SYMLINK_NOFOLLOW),
              0);

    Copy anna(program);
    anna.view.name = "Anna";
    fillTable(anna.table, 2);
    anna.save();
    EXPECT_EQ(anna.message(), "kennis opgeslagen");
    EXPECT_EQ(hiddenFiles(data), QStringList{});
    EXPECT_FALSE(QFileInfo::exists(data + "Dora.fivo"));
}

}  // namespace
}  // namespace quintor
