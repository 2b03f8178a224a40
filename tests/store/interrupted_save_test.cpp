// A save that breaks off part-way, because the disk refuses more bytes or the process is
// killed while writing, leaves the previous file exactly as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <memory>

#include "store/hall_of_fame.h"
#include "store/knowledge_file.h"
#include "tests/support/board_text.h"
#include "tests/support/store_fakes.h"

namespace quintor {
namespace {

constexpr CalendarDate saveDate{14, 12, 2026};

enum class Interruption { writeRefused, processKilled };

// Runs `save` in a child process whose files may not grow beyond `limit` bytes. A refused
// write returns the save's result as the exit status; a killed child ends on SIGXFSZ.
void saveInChild(Interruption how, rlim_t limit, const std::function<bool()>& save) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::signal(SIGXFSZ, how == Interruption::writeRefused ? SIG_IGN : SIG_DFL);
        const rlimit fileSize{limit, limit};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        _exit(save() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (how == Interruption::writeRefused) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    } else {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    }
}

Bytes contents(const QString& path) {
    return *readFileStart(path, 1 << 20);
}

TEST(InterruptedSave, KnowledgeFileKeepsTheOldVersion) {
    // Limits below and above the size that is written through a buffer in one piece.
    for (Interruption how : {Interruption::writeRefused, Interruption::processKilled})
        for (rlim_t limit : {rlim_t{200}, rlim_t{20000}}) {
            QTemporaryDir dir;
            const QString path = dir.filePath("Anna.fivo");
            auto table = std::make_unique<KnowledgeTable>();
            test::fillTable(*table, 3);
            ASSERT_TRUE(writeKnowledgeFile(path, "Anna", "", *table, saveDate));
            const Bytes before = contents(path);

            test::fillTable(*table, knowledgeCapacity);
            saveInChild(how, limit,
                        [&] { return writeKnowledgeFile(path, "Anna", "", *table, saveDate); });

            EXPECT_EQ(contents(path), before);
            auto loaded = std::make_unique<KnowledgeTable>();
            EXPECT_EQ(readKnowledgeFile(path, *loaded).status, FileStatus::ok);
            EXPECT_EQ(loaded->patternCount, 3);
            if (how == Interruption::writeRefused) {  // a refused write also cleans up after itself
                EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                          QStringList{"Anna.fivo"});
            }
        }
}

TEST(InterruptedSave, HallOfFameKeepsTheOldVersion) {
    QTemporaryDir dir;
    const QString path = dir.filePath("quintor_hall_of_fame");
    for (int i = 0; i < hallOfFameCapacity; ++i)
        ASSERT_EQ(updateHallOfFame(path, "P" + std::to_string(i), 10 + i, saveDate),
                  HallOfFameResult::ok);
    const Bytes before = contents(path);
    ASSERT_EQ(before.size(), 2000u);
    saveInChild(Interruption::writeRefused, 1000, [&] {
        return updateHallOfFame(path, "Nieuw", 500, saveDate) == HallOfFameResult::ok;
    });
    EXPECT_EQ(contents(path), before);
}

}  // namespace
}  // namespace quintor
