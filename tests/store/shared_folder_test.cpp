// One data folder shared by several players and several running copies of the game: the hall
// of fame's lock, a file made elsewhere under another player's name, and things other than
// regular files where the game expects its files.
#include "tests/store/shared_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>

#include "store/password.h"

namespace quintor {
namespace {

using test::contents;
using test::Copy;
using test::fillTable;
using test::hallOfFameNames;
using test::Message;
using test::saveDate;
using test::SharedFolderTest;

// ---- The hall of fame's lock ----

TEST_F(SharedFolderTest, DataFolderLockHeldIsAFailureAndGoesWithItsHolder) {
    {
        const FileLock held(dataLockPath(hallOfFame()), 0);
        ASSERT_TRUE(held.held());
        EXPECT_EQ(updateHallOfFame(hallOfFame(), "Anna", 1, saveDate, 0),
                  HallOfFameResult::lockNotTaken);
        EXPECT_FALSE(QFileInfo::exists(hallOfFame()));
    }
    // A copy that ended holding the lock, without releasing it.
    const pid_t pid = fork();
    if (pid == 0) {
        const FileLock dying(dataLockPath(hallOfFame()), 0);
        _exit(dying.held() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(updateHallOfFame(hallOfFame(), "Anna", 1, saveDate, 0), HallOfFameResult::ok);
    EXPECT_EQ(hallOfFameNames(hallOfFame()), std::vector<std::string>{"Anna"});
}

// ---- Only the password opens the way to a protected file ----

TEST_F(SharedFolderTest, AForgedOwnerFileNeitherReplacesNorDeletesAProtectedFile) {
    writeFile(data + "Bob.fivo", "Bob", "bobsPw", 4);
    ASSERT_EQ(updateHallOfFame(hallOfFame(), "Bob", 4, saveDate), HallOfFameResult::ok);
    const Bytes bobsFile = contents(data + "Bob.fivo");
    const Bytes bobsEntry = contents(hallOfFame());
    // Made elsewhere: Bob as owner, no password. It opens as owner.
    writeFile(root.path() + "/forged.fivo", "Bob", "", 7);
    Copy copy(program);
    copy.view.password = "guess";
    copy.open(root.path() + "/forged.fivo");
    ASSERT_EQ(copy.view.roleText, "eigenaar");

    copy.save();
    EXPECT_EQ(copy.view.messages.back(), (Message{styleRed, "geen toestemming"}));
    copy.table.patternCount = 0;
    copy.save();  // at level 0: OK to "kennis verwijderen?"
    EXPECT_EQ(copy.dialogs.questions.back(), "kennis verwijderen?");
    EXPECT_EQ(copy.view.messages.back(), (Message{styleRed, "geen toestemming"}));
    EXPECT_EQ(contents(data + "Bob.fivo"), bobsFile);
    EXPECT_EQ(contents(hallOfFame()), bobsEntry);
    EXPECT_EQ(copy.view.roleText, "eigenaar");

    // Bob's password typed into the password field opens the way.
    copy.view.password = "bobsPw";
    fillTable(copy.table, 7);
    copy.save();
    EXPECT_EQ(copy.message(), "kennis opgeslagen");
    auto loaded = std::make_unique<KnowledgeTable>();
    EXPECT_EQ(readKnowledgeFile(data + "Bob.fivo", *loaded).records, 7);
}

TEST_F(SharedFolderTest, TheOwnerWhoProvedThePasswordSavesAndMayChangeIt) {
    writeFile(data + "Anna.fivo", "Anna", "oud", 2);
    Copy copy(program);
    copy.open(data + "Anna.fivo");
    ASSERT_EQ(copy.view.roleText, "gebruiker");
    copy.view.password = "oud";
    copy.store.accountEvent(AccountEvent::passwordConfirmed);
    ASSERT_EQ(copy.view.roleText, "eigenaar");

    copy.view.password = "nieuw";  // a new password, typed before saving
    fillTable(copy.table, 3);
    copy.save();
    EXPECT_EQ(copy.message(), "kennis opgeslagen");
    fillTable(copy.table, 4);
    copy.save();  // the new code was proved by writing it
    EXPECT_EQ(copy.message(), "kennis opgeslagen");

    Copy later(program);
    later.view.password = "nieuw";
    later.open(data + "Anna.fivo");
    EXPECT_EQ(later.view.roleText, "eigenaar");
    EXPECT_EQ(later.table.patternCount, 4);
}

// The code proved for one file does not open another: an owner of a file without password
// whose name meanwhile got a protected file (made by another copy) is refused.
TEST_F(SharedFolderTest, TheFileOnDiskDecidesNotTheFileThatWasLoaded) {
    writeFile(data + "Anna.fivo", "Anna", "", 2);
    Copy copy(program);
    copy.open(data + "Anna.fivo");
    ASSERT_EQ(copy.view.roleText, "eigenaar");
    writeFile(data + "Anna.fivo", "Anna", "ander", 5);
    const Bytes other = contents(data + "Anna.fivo");
    fillTable(copy.table, 3);
    copy.save();
    EXPECT_EQ(copy.message(), "geen toestemming");
    EXPECT_EQ(contents(data + "Anna.fivo"), other);
}

// A new player at level 0 passed the check for a free name, then another copy made the file.
TEST_F(SharedFolderTest, ANewPlayersDeleteLeavesAFileAnotherCopyMadeMeanwhile) {
    Copy copy(program);
    copy.view.name = "Anna";
    ASSERT_TRUE(copy.store.prepareKnowledgePath());
    writeFile(data + "Anna.fivo", "Anna", "", 2);
    EXPECT_EQ(copy.store.deleteKnowledgeFile(), WriteOutcome::failed);
    EXPECT_TRUE(QFileInfo::exists(data + "Anna.fivo"));
}

// ---- Regular files only ----

enum class Intruder { linkToFile, danglingLink, fifo, folder };

const char* intruderName(Intruder kind) {
    switch (kind) {
        case Intruder::linkToFile:
            return "link to a file";
        case Intruder::danglingLink:
            return "dangling link";
        case Intruder::fifo:
            return "FIFO";
        case Intruder::folder:
            return "folder";
    }
    return "";
}

// Puts the intruder at `path`; a link points outside the data folder, at `outside`.
void place(Intruder kind, const QString& path, const QString& outside) {
    const QByteArray p = QFile::encodeName(path), o = QFile::encodeName(outside);
    switch (kind) {
        case Intruder::linkToFile:
            ASSERT_EQ(symlink(o.constData(), p.constData()), 0);
            break;
        case Intruder::danglingLink:
            ASSERT_EQ(symlink((o + "-missing").constData(), p.constData()), 0);
            break;
        case Intruder::fifo:
            ASSERT_EQ(mkfifo(p.constData(), 0600), 0);
            break;
        case Intruder::folder:
            ASSERT_TRUE(QDir().mkdir(path));
            break;
    }
}

constexpr Intruder intruders[] = {Intruder::linkToFile, Intruder::danglingLink, Intruder::fifo,
                                  Intruder::folder};

TEST_F(SharedFolderTest, AKnowledgeFileThatIsNoRegularFileIsNeitherReadNorWritten) {
    const QString outside = root.path() + "/outside.fivo";
    for (Intruder kind : intruders) {
        SCOPED_TRACE(intruderName(kind));
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        writeFile(outside, "Anna", "", 2);
        const Bytes outsideBefore = contents(outside);
        place(kind, data + "Anna.fivo", outside);

        // Opened (as from the command line or the dialog): a read error, never a wait.
        Copy opened(program);
        opened.store.initDataFolder(program, {data + "Anna.fivo"}, QString());
        EXPECT_EQ(opened.view.messages.back(), (Message{styleRed, "leesfout"}));
        EXPECT_EQ(opened.table.patternCount, 0);

        // A new player finds the name taken; an owner's save is a write error, and so is the
        // delete at level 0. Nothing outside the data folder changes or comes into being.
        Copy owner(program);
        owner.view.name = "Anna";
        fillTable(owner.table, 3);
        owner.save();
        EXPECT_EQ(owner.message(), "file bestaat al, kies andere naam");
        owner.store.setPlayerRole(PlayerRole::owner);
        owner.save();
        EXPECT_EQ(owner.message(), "schrijffout");
        owner.table.patternCount = 0;
        owner.save();
        EXPECT_EQ(owner.message(), "verwijderen KNfile mislukt");
        EXPECT_EQ(contents(outside), outsideBefore);
        EXPECT_FALSE(QFileInfo::exists(outside + "-missing"));
        EXPECT_EQ(fileKind(data + "Anna.fivo"), FileKind::other);
        QFile::remove(outside);
    }
}

TEST_F(SharedFolderTest, AHallOfFameThatIsNoRegularFileIsNeitherReadNorWritten) {
    const QString outside = root.path() + "/outside_hall";
    for (Intruder kind : intruders) {
        for (const char* file : {"quintor_hall_of_fame", "quintor_hall_of_fame.lock"}) {
            SCOPED_TRACE(std::string(intruderName(kind)) + " as " + file);
            QDir(data).removeRecursively();
            QDir().mkpath(data);
            ASSERT_EQ(updateHallOfFame(outside, "Bert", 5, saveDate), HallOfFameResult::ok);
            QFile::remove(outside + ".lock");
            const Bytes outsideBefore = contents(outside);
            place(kind, data + file, outside);

            Copy copy(program);
            HallOfFame list;
            if (std::string_view(file) == "quintor_hall_of_fame") {
                EXPECT_NE(copy.store.loadHallOfFame(list), HallOfFameResult::ok);
                EXPECT_EQ(list.hallOfFameCount, 0);
            }
            // Without the lock, or with a ranking that cannot be read before anything
            // changes, nothing is written.
            copy.view.name = "Anna";
            fillTable(copy.table, 3);
            copy.save();
            EXPECT_EQ(copy.message(), "schrijffout");
            EXPECT_EQ(copy.view.roleText, "nieuw");
            EXPECT_FALSE(QFileInfo::exists(data + "Anna.fivo"));
            EXPECT_EQ(contents(outside), outsideBefore);
            EXPECT_FALSE(QFileInfo::exists(outside + "-missing"));
            EXPECT_EQ(fileKind(data + file), FileKind::other);
            QFile::remove(outside);
        }
    }
}

TEST_F(SharedFolderTest, TheDataFolderItselfMayBeALink) {
    QDir(data).removeRecursively();
    QDir().mkpath(root.path() + "/elsewhere");
    ASSERT_EQ(symlink(QFile::encodeName(root.path() + "/elsewhere").constData(),
                      QFile::encodeName(program + "quintordata").constData()),
              0);
    Copy copy(program);
    copy.view.name = "Anna";
    fillTable(copy.table, 2);
    copy.save();
    EXPECT_EQ(copy.message(), "kennis opgeslagen");
    EXPECT_EQ(hallOfFameNames(root.path() + "/elsewhere/quintor_hall_of_fame"),
              std::vector<std::string>{"Anna"});
    Copy again(program);
    again.open(data + "Anna.fivo");
    EXPECT_EQ(again.message(), "kennis geladen");
}

}  // namespace
}  // namespace quintor

namespace quintor {
namespace {

using test::contents;
using test::Copy;
using test::hallOfFameNames;
using test::saveDate;
using test::SharedFolderTest;

// A delete changes the file and the ranking both or, when the ranking cannot be read or
// replaced, neither.
TEST_F(SharedFolderTest, ADeleteChangesFileAndRankingTogetherOrSaysWhatStayed) {
    writeFile(data + "Carl.fivo", "Carl", "", 2);
    ASSERT_EQ(updateHallOfFame(hallOfFame(), "Carl", 2, saveDate), HallOfFameResult::ok);
    const Bytes ranking = contents(hallOfFame());
    const auto restoreRanking = [&] {
        QDir().rmdir(hallOfFame());
        QFile file(hallOfFame());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(ranking.data()),
                   static_cast<qint64>(ranking.size()));
    };
    Copy copy(program);
    copy.open(data + "Carl.fivo");
    copy.table.patternCount = 0;

    // A ranking that cannot be read: nothing changes.
    QFile::remove(hallOfFame());
    QDir().mkdir(hallOfFame());
    copy.store.knowledgeChanged = 1;
    copy.save();
    EXPECT_EQ(copy.message(), "verwijderen KNfile mislukt");
    EXPECT_TRUE(QFileInfo::exists(data + "Carl.fivo"));
    EXPECT_EQ(copy.view.roleText, "eigenaar");
    restoreRanking();

    // The new ranking cannot take its place (a folder planted at its name once both steps
    // were prepared, as a failing disk would refuse it): the file stays too.
    copy.store.account.setSavePointHook([&](SavePoint point) {
        if (point != SavePoint::prepared) return;
        QFile::remove(hallOfFame());
        QDir().mkdir(hallOfFame());
    });
    copy.save();
    EXPECT_EQ(copy.message(), "verwijderen KNfile mislukt");
    EXPECT_TRUE(QFileInfo::exists(data + "Carl.fivo"));
    EXPECT_EQ(copy.view.roleText, "eigenaar");
    copy.store.account.setSavePointHook(nullptr);
    restoreRanking();
    ASSERT_EQ(hallOfFameNames(hallOfFame()), std::vector<std::string>{"Carl"});

    copy.save();
    EXPECT_EQ(copy.message(), "kennisfile verwijderd");
    EXPECT_FALSE(QFileInfo::exists(data + "Carl.fivo"));
    EXPECT_EQ(copy.view.roleText, "nieuw");
    EXPECT_EQ(copy.store.knowledgeChanged, 0);
    EXPECT_TRUE(copy.store.paths().knowledgePath.isEmpty());
    EXPECT_EQ(hallOfFameNames(hallOfFame()), std::vector<std::string>{});
}

// Under the lock, a save removes the temporaries that interrupted writes of the data folder's
// files left, every name's, once they are a minute old: only regular files of the program's own
// pattern.
TEST_F(SharedFolderTest, ASaveRemovesItsFilesTemporariesOlderThanAMinute) {
    const auto age = [&](const QString& name, int seconds) {
        const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(data + name).constData(), times,
                            AT_SYMLINK_NOFOLLOW),
                  0);
    };
    const auto make = [&](const QString& name, int seconds) {
        QFile file(data + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        age(name, seconds);
    };
    make(".Anna.fivo.k2j9x0abcdefg", 120);
    make(".quintor_hall_of_fame.3zz", 120);
    make(".Anna.fivo.abc", 10);              // a write still under way
    make(".Anna.fivo.ABC", 120);             // not a name the program makes
    make(".Anna.fivo.k2j9x0abcdefgh", 120);  // a tag too long
    make(".Bert.fivo.abc", 120);             // another name's, a new player's killed save
    make(".notes.txt.abc", 120);             // not a file the program writes
    QDir().mkdir(data + ".Anna.fivo.dir");
    age(".Anna.fivo.dir", 120);
    make("outside", 120);
    ASSERT_EQ(symlink("outside", QFile::encodeName(data + ".Anna.fivo.lnk").constData()), 0);
    age(".Anna.fivo.lnk", 120);

    Copy copy(program);
    copy.view.name = "Anna";
    test::fillTable(copy.table, 2);
    copy.save();
    EXPECT_EQ(copy.message(), "kennis opgeslagen");
    QStringList left =
        QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{".Anna.fivo.ABC", ".Anna.fivo.abc", ".Anna.fivo.dir",
                                 ".Anna.fivo.k2j9x0abcdefgh", ".Anna.fivo.lnk", ".notes.txt.abc",
                                 "Anna.fivo", "outside", "quintor_hall_of_fame",
                                 "quintor_hall_of_fame.lock"}));
}

}  // namespace
}  // namespace quintor
