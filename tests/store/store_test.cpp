// The store driven as the main window drives it: data folder, account roles, and the open,
// save and close commands, with a recording view and scripted dialogs.
#include "store/store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <future>
#include <memory>

#include "store/password.h"
#include "tests/support/board_text.h"
#include "tests/support/store_fakes.h"

namespace quintor {
namespace {

using test::AccountFields;
using test::fillTable;
using test::Message;
using test::ScriptedDialogs;

constexpr CalendarDate saveDate{14, 12, 2026};
const Message noMessage{-1, ""};

class StoreTest : public ::testing::Test {
  protected:
    StoreTest() {
        store.account.setToday([] { return saveDate; });
        program = root.path() + "/Program/";
        appData = root.path() + "/AppData";
        QDir().mkpath(program);
        markBuildFolder(program);
    }

    // The build's mark beside a program run from its build folder.
    static void markBuildFolder(const QString& folder) {
        QFile mark(folder + QString::fromLatin1(buildFolderMarker));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    }

    void start(const QStringList& arguments = {}) {
        store.setPlayerRole(PlayerRole::newPlayer);
        store.initDataFolder(program, arguments, appData);
    }
    QString dataFolder() const { return program + "quintordata/"; }
    // A knowledge file written by the save code, outside the store under test.
    void writeFile(const QString& path, std::string_view owner, std::string_view password,
                   int count) {
        auto table = std::make_unique<KnowledgeTable>();
        fillTable(*table, count);
        ASSERT_TRUE(writeKnowledgeFile(path, owner, password, *table, saveDate));
    }
    Message lastMessage() const { return view.messages.empty() ? noMessage : view.messages.back(); }
    HallOfFame hallOfFame() {
        HallOfFame list;
        store.loadHallOfFame(list);
        return list;
    }

    QTemporaryDir root;
    QString program;
    QString appData;
    KnowledgeTable table;
    AccountFields view;
    ScriptedDialogs dialogs;
    test::TableStore store{table, view, dialogs};
};

// ---- Data folder ----

TEST_F(StoreTest, StartWithoutArgumentsFindsTheDataFolderOnlyWhenItExists) {
    start();
    EXPECT_EQ(store.paths().programFolder, program);
    EXPECT_TRUE(store.paths().dataFolder.isEmpty());
    EXPECT_TRUE(store.paths().hallOfFamePath.isEmpty());

    QDir().mkdir(dataFolder());
    start();
    EXPECT_EQ(store.paths().dataFolder, dataFolder());
    EXPECT_EQ(store.paths().hallOfFamePath, dataFolder() + "quintor_hall_of_fame");
    EXPECT_TRUE(store.paths().knowledgePath.isEmpty());
}

TEST_F(StoreTest, StartWithOneArgumentOpensThatFileAndUsesItsFolderKeepingCase) {
    QDir().mkpath(root.path() + "/Elders");
    const QString file = root.path() + "/Elders/MixedCase.fivo";
    writeFile(file, "Anna", "", 3);
    start({file});
    EXPECT_EQ(store.paths().dataFolder, root.path() + "/Elders/");
    EXPECT_EQ(store.paths().hallOfFamePath, root.path() + "/Elders/quintor_hall_of_fame");
    EXPECT_EQ(store.paths().knowledgePath, file);
    EXPECT_EQ(lastMessage(), (Message{styleBlack, "kennis geladen"}));
    EXPECT_EQ(view.name, "Anna");
    EXPECT_EQ(view.roleText, "eigenaar");
    EXPECT_EQ(table.patternCount, 3);

    // A later save goes to the data folder under the name in the name field.
    store.knowledgeChanged = 1;
    store.saveCommand(true);
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Elders/Anna.fivo"));
}

TEST_F(StoreTest, StartWithAMissingFileReportsReadErrorAndANewPlayer) {
    view.name = "Typed";
    start({root.path() + "/nothing.fivo"});
    EXPECT_EQ(lastMessage(), (Message{styleRed, "leesfout"}));
    EXPECT_EQ(view.name, "");
    EXPECT_EQ(view.roleText, "nieuw");
    EXPECT_EQ(view.levelText, "0");
}

TEST_F(StoreTest, StartWithTwoArgumentsIgnoresThemAndTheFirstSaveFailsOnTheExistingFolder) {
    QDir().mkdir(dataFolder());
    start({"a.fivo", "b.fivo"});
    EXPECT_TRUE(store.paths().dataFolder.isEmpty());
    EXPECT_TRUE(view.messages.empty());
    view.name = "Anna";
    EXPECT_FALSE(store.prepareKnowledgePath());
    EXPECT_EQ(lastMessage(), (Message{styleRed, "maken quintor map mislukt"}));
}

TEST_F(StoreTest, FirstSaveCreatesTheDataFolderBesideTheProgram) {
    start();
    view.name = "Anna";
    fillTable(table, 2);
    store.saveCommand(true);
    EXPECT_EQ(lastMessage(), (Message{styleBlack, "kennis opgeslagen"}));
    EXPECT_EQ(store.paths().dataFolder, dataFolder());
    EXPECT_EQ(store.paths().knowledgePath, dataFolder() + "Anna.fivo");
    EXPECT_EQ(QFileInfo(dataFolder() + "Anna.fivo").size(), 36 + 2 * 36);
    EXPECT_EQ(hallOfFame().hallOfFameCount, 1);
}

TEST_F(StoreTest, ReadOnlyProgramFolderKeepsTheDataInTheApplicationDataLocation) {
    program = root.path() + "/not-there/";  // a folder the program cannot write to
    start();
    view.name = "Anna";
    fillTable(table, 1);
    store.saveCommand(true);
    EXPECT_EQ(lastMessage(), (Message{styleBlack, "kennis opgeslagen"}));
    EXPECT_EQ(store.paths().dataFolder, appData + "/quintordata/");
    EXPECT_TRUE(QFileInfo::exists(appData + "/quintordata/Anna.fivo"));
    start();  // the next run finds it there
    EXPECT_EQ(store.paths().dataFolder, appData + "/quintordata/");
}

// An installed program's folder is writable to root, or to a user who installed into a prefix
// of their own: without the build's mark it still keeps its data in the application data
// location, and a knowledge file beside it is not taken for a data folder.
TEST_F(StoreTest, AnInstalledProgramNeverWritesBesideItselfEvenWhenItCould) {
    program = root.path() + "/usr/games/";
    QDir().mkpath(program + "quintordata");
    start();
    EXPECT_TRUE(store.paths().dataFolder.isEmpty());
    view.name = "Anna";
    fillTable(table, 1);
    store.saveCommand(true);
    EXPECT_EQ(lastMessage(), (Message{styleBlack, "kennis opgeslagen"}));
    EXPECT_EQ(store.paths().dataFolder, appData + "/quintordata/");
    EXPECT_TRUE(QDir(program + "quintordata").isEmpty());
}

TEST_F(StoreTest, PrepareKnowledgePathRefusesInOrder) {
    struct Case {
        std::string name;
        PlayerRole role;
        bool folderExists;  // the data folder exists but is not yet known
        bool fileExists;
        std::string message;  // empty: accepted
    };
    const Case cases[] = {
        {"", PlayerRole::user, true, true, "geen naam opgegeven"},
        {"a-b", PlayerRole::newPlayer, false, false, "geen naam opgegeven"},
        {"Anna", PlayerRole::user, true, true, "geen toestemming"},
        {"Anna", PlayerRole::newPlayer, true, true, "maken quintor map mislukt"},
        {"Anna", PlayerRole::owner, true, true, "maken quintor map mislukt"},
        {"Anna", PlayerRole::newPlayer, false, true, "file bestaat al, kies andere naam"},
        {"Anna", PlayerRole::owner, false, true, ""},
        {"Anna", PlayerRole::newPlayer, false, false, ""},
    };
    for (const Case& c : cases) {
        QDir(dataFolder()).removeRecursively();
        start();
        if (c.folderExists) QDir().mkdir(dataFolder());
        // A file of the name exists where the save will look for it.
        if (c.fileExists) {
            QDir().mkdir(dataFolder());
            writeFile(dataFolder() + "Anna.fivo", "Anna", "", 1);
            if (!c.folderExists) start();  // the folder is then found at start-up
        }
        store.setPlayerRole(c.role);
        view.name = c.name;
        view.messages.clear();
        const bool accepted = store.prepareKnowledgePath();
        EXPECT_EQ(accepted, c.message.empty()) << c.name << " role " << int(c.role);
        if (c.message.empty()) {
            EXPECT_TRUE(view.messages.empty());
            EXPECT_EQ(store.paths().knowledgePath, dataFolder() + "Anna.fivo");
        } else {
            EXPECT_EQ(lastMessage(), (Message{styleRed, c.message}))
                << c.name << " role " << int(c.role);
        }
    }
}

// ---- Roles ----

// A command is a function of the account state and what was typed: the state it starts from
// stays as it was, the outcome carries the new one with what changed and what to show, and the
// same command from the same state runs anywhere, here on another thread, with the same answer.
TEST_F(StoreTest, ACommandTakesValuesAndAnswersWithAnOutcome) {
    QDir().mkdir(dataFolder());
    start();
    const Store before = store.account;
    fillTable(table, 3);
    const Typed anna("Anna", "geheim");
    const AccountOutcome saved =
        std::async(std::launch::async, [&] { return before.save(anna, table); }).get();
    EXPECT_EQ(saved.status, AccountStatus::saved);
    EXPECT_EQ(saved.message, (quintor::Message{TextId::knowledgeSaved, 0, 0}));
    EXPECT_EQ(saved.style, styleBlack);
    EXPECT_EQ(saved.knowledge, KnowledgeState::inStep);
    EXPECT_TRUE(saved.roleShown);
    EXPECT_EQ(saved.account.role(), PlayerRole::owner);
    using F = AccountField;
    EXPECT_EQ(saved.order, (std::vector<F>{F::message, F::role}));  // the order it changed them
    EXPECT_EQ(saved.account.dataPaths().knowledgePath, dataFolder() + "Anna.fivo");
    EXPECT_FALSE(saved.table);
    EXPECT_EQ(before.role(), PlayerRole::newPlayer);
    EXPECT_TRUE(before.dataPaths().knowledgePath.isEmpty());

    // From the old state the name is a new player's whose file exists now: refused, nothing
    // else changes.
    const AccountOutcome again = before.save(anna, table);
    EXPECT_EQ(again.status, AccountStatus::nameTaken);
    EXPECT_EQ(again.message.id, TextId::fileExistsChooseAnotherName);
    EXPECT_EQ(again.style, styleRed);
    EXPECT_FALSE(again.roleShown);
    EXPECT_EQ(again.knowledge, KnowledgeState::unchanged);

    // Opening the file: its table, the owner's name and role, the level; the password proved
    // by the open lets the owner save again without typing it.
    const AccountOutcome opened = saved.account.open(dataFolder() + "Anna.fivo", Typed("", ""));
    EXPECT_EQ(opened.status, AccountStatus::loaded);
    ASSERT_TRUE(opened.table);
    EXPECT_EQ(opened.table->patternCount, 3);
    EXPECT_EQ(opened.nameText, "Anna");
    EXPECT_EQ(opened.account.role(), PlayerRole::user);
    EXPECT_TRUE(opened.passwordCleared);
    EXPECT_EQ(opened.level, 3u);
    EXPECT_EQ(opened.order, (std::vector<F>{F::name, F::password, F::role, F::level, F::message}));
    EXPECT_TRUE(opened.repaintBoard);
    const AccountOutcome wrong = opened.account.confirmPassword(Typed("Anna", "fout"));
    EXPECT_EQ(wrong.status, AccountStatus::passwordWrong);
    EXPECT_EQ(wrong.account.role(), PlayerRole::user);
    const AccountOutcome right = opened.account.confirmPassword(Typed("Anna", "geheim"));
    EXPECT_EQ(right.status, AccountStatus::passwordOk);
    EXPECT_EQ(right.account.role(), PlayerRole::owner);
    EXPECT_EQ(right.account.save(Typed("Anna", ""), table).status, AccountStatus::saved);
    EXPECT_EQ(opened.account.save(Typed("Anna", ""), table).status, AccountStatus::notPermitted);

    // An empty table asks for the delete first; nothing is gone until deleteFile.
    table.patternCount = 0;
    const AccountOutcome asked = right.account.save(Typed("Anna", ""), table);
    EXPECT_EQ(asked.status, AccountStatus::deleteAsked);
    EXPECT_EQ(asked.message.id, TextId::none);
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + "Anna.fivo"));
    const AccountOutcome deleted = asked.account.deleteFile(Typed("Anna", ""));
    EXPECT_EQ(deleted.status, AccountStatus::deleted);
    EXPECT_EQ(deleted.nameText, "");
    EXPECT_EQ(deleted.account.role(), PlayerRole::newPlayer);
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + "Anna.fivo"));
}

TEST_F(StoreTest, AccountEventsInEveryRole) {
    QDir().mkdir(dataFolder());
    start();
    const QString ownerFile = dataFolder() + "Owner.fivo";
    writeFile(ownerFile, "Owner", "secret", 5);
    // What happens to the account, from each role: an account event, or an open (loaded or
    // not) with a wrong password typed.
    enum class Step { nameEdited, passwordConfirmed, knowledgeCleared, fileLoaded, loadFailed };
    struct Case {
        Step step;
        PlayerRole role;
        PlayerRole role2;
        std::string name;
        std::string password;
        int count;
        int changed;
        Message message;
    };
    using E = Step;
    const Message none{-1, ""};
    const Message wrong{styleRed, "password fout, geen schrijfpermissie"};
    const Message loaded{styleBlack, "kennis geladen"};
    const Message failed{styleRed, "leesfout"};
    const Case cases[] = {
        {E::nameEdited, PlayerRole::newPlayer, PlayerRole::newPlayer, "Typed", "wrong", 5, 0, none},
        {E::nameEdited, PlayerRole::user, PlayerRole::user, "Owner", "wrong", 5, 0, none},
        {E::nameEdited, PlayerRole::owner, PlayerRole::newPlayer, "Typed", "", 5, 1, none},
        {E::passwordConfirmed, PlayerRole::newPlayer, PlayerRole::newPlayer, "Typed", "wrong", 5, 0,
         none},
        {E::passwordConfirmed, PlayerRole::user, PlayerRole::user, "Typed", "wrong", 5, 0, wrong},
        {E::passwordConfirmed, PlayerRole::owner, PlayerRole::owner, "Typed", "wrong", 5, 0, none},
        {E::fileLoaded, PlayerRole::newPlayer, PlayerRole::user, "Owner", "", 5, 0, loaded},
        {E::fileLoaded, PlayerRole::user, PlayerRole::user, "Owner", "", 5, 0, loaded},
        {E::fileLoaded, PlayerRole::owner, PlayerRole::user, "Owner", "", 5, 0, loaded},
        {E::loadFailed, PlayerRole::newPlayer, PlayerRole::newPlayer, "", "", 0, 0, failed},
        {E::loadFailed, PlayerRole::user, PlayerRole::newPlayer, "", "", 0, 0, failed},
        {E::loadFailed, PlayerRole::owner, PlayerRole::newPlayer, "", "", 0, 0, failed},
        {E::knowledgeCleared, PlayerRole::newPlayer, PlayerRole::newPlayer, "Typed", "wrong", 5, 0,
         none},
        {E::knowledgeCleared, PlayerRole::user, PlayerRole::newPlayer, "", "", 0, 0, none},
        {E::knowledgeCleared, PlayerRole::owner, PlayerRole::owner, "Typed", "wrong", 5, 0, none},
    };
    const char* roleWords[] = {"", "nieuw", "gebruiker", "eigenaar"};
    for (const Case& c : cases) {
        const std::string label =
            "step " + std::to_string(int(c.step)) + " role " + std::to_string(int(c.role));
        // The owner's file loaded without its password: a user with its name and code.
        view.password.clear();
        dialogs.chosenFile = ownerFile;
        store.openCommand(true);
        ASSERT_EQ(store.playerRole(), PlayerRole::user);
        store.setPlayerRole(c.role);
        view.name = "Typed";
        view.password = "wrong";
        view.messages.clear();
        table.patternCount = 5;
        store.knowledgeChanged = 0;
        switch (c.step) {
            case E::nameEdited:
                store.accountEvent(AccountEvent::nameEdited);
                break;
            case E::passwordConfirmed:
                store.accountEvent(AccountEvent::passwordConfirmed);
                break;
            case E::knowledgeCleared:
                store.accountEvent(AccountEvent::knowledgeCleared);
                break;
            case E::fileLoaded:
                store.openCommand(true);
                break;
            case E::loadFailed:
                dialogs.chosenFile = dataFolder() + "Damaged.fivo";
                QFile(*dialogs.chosenFile).open(QIODevice::WriteOnly);
                store.openCommand(true);
                QFile::remove(*dialogs.chosenFile);
                break;
        }
        EXPECT_EQ(store.playerRole(), c.role2) << label;
        EXPECT_EQ(view.roleText, roleWords[int(c.role2)]) << label;
        EXPECT_EQ(view.nameEnabled, c.role2 != PlayerRole::user) << label;
        EXPECT_EQ(view.name, c.name) << label;
        EXPECT_EQ(view.password, c.password) << label;
        // The table is the game's: an open hands one over, "X alle" only shows its level.
        if (c.step == E::fileLoaded || c.step == E::loadFailed) {
            EXPECT_EQ(table.patternCount, c.count) << label;
        }
        if (c.count == 0) {
            EXPECT_EQ(view.levelText, "0") << label;
        }
        EXPECT_EQ(store.knowledgeChanged, c.changed) << label;
        if (c.message == none) {
            EXPECT_TRUE(view.messages.empty()) << label;
        } else {
            EXPECT_EQ(lastMessage(), c.message) << label;
        }
    }
}

TEST_F(StoreTest, PasswordTypedBeforeOrAfterOpening) {
    const QString file = root.path() + "/Owner.fivo";
    writeFile(file, "Owner", "Pw!9$abcde", 2);
    start();
    dialogs.chosenFile = file;

    view.password = "Pw!9$abcde";
    store.openCommand(true);
    EXPECT_EQ(view.roleText, "eigenaar");
    EXPECT_EQ(lastMessage(), (Message{styleBlack, "kennis geladen"}));
    EXPECT_EQ(view.levelText, "2");

    view.password = "";
    store.openCommand(true);
    EXPECT_EQ(view.roleText, "gebruiker");
    EXPECT_FALSE(view.nameEnabled);
    view.password = "Pw!9$abcde";
    store.accountEvent(AccountEvent::passwordConfirmed);
    EXPECT_EQ(lastMessage(), (Message{styleBlack, "password OK"}));
    EXPECT_EQ(view.roleText, "eigenaar");
}

TEST_F(StoreTest, FileSavedWithoutPasswordOpensAsOwnerWhateverIsTyped) {
    const QString file = root.path() + "/Free.fivo";
    writeFile(file, "Free", "", 1);
    start();
    view.password = "anything";
    dialogs.chosenFile = file;
    store.openCommand(true);
    EXPECT_EQ(view.roleText, "eigenaar");
    EXPECT_EQ(view.password, "anything");

    // Saved again, it goes to the data folder, not back where it came from.
    store.knowledgeChanged = 1;
    store.saveCommand(true);
    EXPECT_EQ(lastMessage(), (Message{styleBlack, "kennis opgeslagen"}));
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + "Free.fivo"));
    EXPECT_EQ(store.knowledgeChanged, 0);
}

TEST_F(StoreTest, OwnerEditingTheNameAtLevelZeroBecomesNewWithoutUnsavedKnowledge) {
    store.setPlayerRole(PlayerRole::owner);
    table.patternCount = 0;
    store.accountEvent(AccountEvent::nameEdited);
    EXPECT_EQ(store.playerRole(), PlayerRole::newPlayer);
    EXPECT_EQ(store.knowledgeChanged, 0);
}

// ---- Commands ----

TEST_F(StoreTest, CommandsOutsideTheMenuDoNothing) {
    start();
    view.name = "Anna";
    fillTable(table, 1);
    dialogs.chosenFile = program + "x.fivo";
    store.openCommand(false);
    store.saveCommand(false);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.repaints, 0);
    EXPECT_TRUE(dialogs.startFolders.empty());
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
}

TEST_F(StoreTest, OpenRepaintsWhetherCancelledMissingOrLoaded) {
    start();
    dialogs.chosenFile.reset();
    store.openCommand(true);
    EXPECT_EQ(view.repaints, 1);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(dialogs.startFolders.back(), program);

    dialogs.chosenFile = root.path() + "/Missing.fivo";
    store.openCommand(true);
    EXPECT_EQ(lastMessage(), (Message{styleRed, "file niet gevonden"}));
    EXPECT_EQ(view.repaints, 2);

    QDir().mkdir(dataFolder());
    start();
    const QString damaged = dataFolder() + "Damaged.fivo";
    writeFile(damaged, "Damaged", "", 1);
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\0\0\0\0", 4);
    f.close();
    store.knowledgeChanged = 1;
    dialogs.chosenFile = damaged;
    store.openCommand(true);
    EXPECT_EQ(dialogs.startFolders.back(), dataFolder());
    EXPECT_EQ(lastMessage(), (Message{styleRed, "leesfout"}));
    EXPECT_EQ(store.knowledgeChanged, 0);
    EXPECT_EQ(table.patternCount, 0);
    EXPECT_EQ(view.repaints, 3);
}

TEST_F(StoreTest, SaveAtLevelZeroAsksToDeleteTheFile) {
    start();
    view.name = "Anna";
    fillTable(table, 2);
    store.saveCommand(true);
    ASSERT_EQ(store.playerRole(), PlayerRole::owner);
    ASSERT_EQ(hallOfFame().hallOfFameCount, 1);

    table.patternCount = 0;
    store.knowledgeChanged = 1;
    dialogs.answerOk = false;
    store.saveCommand(true);
    EXPECT_EQ(dialogs.questions.back(), "kennis verwijderen?");
    EXPECT_TRUE(QFileInfo::exists(dataFolder() + "Anna.fivo"));
    EXPECT_EQ(store.knowledgeChanged, 1);

    dialogs.answerOk = true;
    store.saveCommand(true);
    EXPECT_EQ(lastMessage(), (Message{styleBlack, "kennisfile verwijderd"}));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + "Anna.fivo"));
    EXPECT_TRUE(store.paths().knowledgePath.isEmpty());
    EXPECT_EQ(store.knowledgeChanged, 0);
    EXPECT_EQ(view.roleText, "nieuw");
    EXPECT_EQ(view.name, "");
    EXPECT_EQ(hallOfFame().hallOfFameCount, 0);

    // A new player has no file to delete, and the ranking of the name typed (whose file was
    // removed by hand) stays: it is someone else's.
    ASSERT_EQ(updateHallOfFame(store.paths().hallOfFamePath, "Bert", 3, saveDate),
              HallOfFameResult::ok);
    view.name = "Bert";
    store.saveCommand(true);
    EXPECT_EQ(lastMessage(), (Message{styleRed, "verwijderen KNfile mislukt"}));
    const HallOfFame after = hallOfFame();
    ASSERT_EQ(after.hallOfFameCount, 1);
    EXPECT_EQ(after.entries[0].nameText(), "Bert");
}

TEST_F(StoreTest, UserMayNeitherSaveNorDelete) {
    start();
    store.setPlayerRole(PlayerRole::user);
    view.name = "Owner";
    for (int count : {0, 3}) {
        table.patternCount = static_cast<std::uint16_t>(count);
        store.saveCommand(true);
        EXPECT_EQ(lastMessage(), (Message{styleRed, "geen toestemming"}));
    }
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(StoreTest, SavingTwiceOnOneDayGivesTheSameBytes) {
    start();
    view.name = "Anna";
    view.password = "geheim";
    fillTable(table, 4);
    store.saveCommand(true);
    QFile file(dataFolder() + "Anna.fivo");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();
    store.saveCommand(true);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
}

TEST_F(StoreTest, CloseOffersToSaveOnlyUnsavedKnowledgeOfANamedNewPlayerOrOwner) {
    start();
    fillTable(table, 1);
    struct Case {
        PlayerRole role;
        const char* name;
        int changed;
        bool offered;
    };
    const Case cases[] = {{PlayerRole::user, "Anna", 1, false},
                          {PlayerRole::newPlayer, "", 1, false},
                          {PlayerRole::owner, "Anna", 0, false},
                          {PlayerRole::newPlayer, "Anna", 1, true},
                          {PlayerRole::owner, "Anna", 1, true}};
    dialogs.answerOk = false;
    for (const Case& c : cases) {
        store.setPlayerRole(c.role);
        view.name = c.name;
        store.knowledgeChanged = static_cast<std::uint8_t>(c.changed);
        dialogs.questions.clear();
        EXPECT_EQ(store.closeCommand(), CloseDecision::close);
        EXPECT_EQ(dialogs.questions.size(), c.offered ? 1u : 0u) << int(c.role) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));
}

TEST_F(StoreTest, CloseSavesOrKeepsTheWindowOpenWhenTheSaveIsRefusedOrFails) {
    start();
    view.name = "Anna";
    fillTable(table, 3);
    store.knowledgeChanged = 1;
    dialogs.answerOk = true;
    EXPECT_EQ(store.closeCommand(), CloseDecision::closeAfterPause);
    EXPECT_EQ(dialogs.questions.back(), "kennisfile opslaan?");
    EXPECT_EQ(lastMessage(), (Message{styleBlack, "kennis opgeslagen, programmma sluit af..."}));
    EXPECT_EQ(QFileInfo(dataFolder() + "Anna.fivo").size(), 36 + 3 * 36);

    // A new player under a name whose file exists: refused, nothing written, window stays.
    start();
    EXPECT_EQ(store.playerRole(), PlayerRole::newPlayer);
    fillTable(table, 5);
    store.knowledgeChanged = 1;
    EXPECT_EQ(store.closeCommand(), CloseDecision::keepOpen);
    EXPECT_EQ(lastMessage(), (Message{styleRed, "file bestaat al, kies andere naam"}));
    EXPECT_EQ(QFileInfo(dataFolder() + "Anna.fivo").size(), 36 + 3 * 36);

    // A write that fails: the name's file is taken by a folder.
    view.name = "Bert";
    QDir().mkdir(dataFolder() + "Bert.fivo");
    store.setPlayerRole(PlayerRole::owner);
    EXPECT_EQ(store.closeCommand(), CloseDecision::keepOpen);
    EXPECT_EQ(lastMessage(), (Message{styleRed, "schrijffout"}));
    EXPECT_EQ(store.knowledgeChanged, 1);
}

TEST_F(StoreTest, CloseAtLevelZeroWritesAnEmptyFileAndLeavesTheHallOfFame) {
    start();
    view.name = "Anna";
    fillTable(table, 2);
    store.saveCommand(true);
    ASSERT_EQ(hallOfFame().hallOfFameCount, 1);
    table.patternCount = 0;  // the pattern removed again with "X 1"
    store.knowledgeChanged = 1;
    EXPECT_EQ(store.closeCommand(), CloseDecision::closeAfterPause);
    EXPECT_EQ(QFileInfo(dataFolder() + "Anna.fivo").size(), 36);
    EXPECT_EQ(hallOfFame().hallOfFameCount, 0);
}

}  // namespace
}  // namespace quintor

namespace quintor {
namespace {

// The knowledge file is written but the hall of fame is not (its name taken by a folder between
// the two renames, as a disk that failed there would refuse it): the failure is reported, yet
// the player owns the saved file, so saving again is not refused as a taken name and closing
// loses nothing.
TEST_F(StoreTest, AFailedHallOfFameStillLeavesTheSavedKnowledgeOwned) {
    start();
    const QString ranking = dataFolder() + "quintor_hall_of_fame";
    store.account.setSavePointHook([&](SavePoint point) {
        if (point == SavePoint::written) QDir().mkpath(ranking);
    });
    view.name = "Anna";
    fillTable(table, 2);
    store.knowledgeChanged = 1;
    store.saveCommand(true);
    EXPECT_EQ(lastMessage(), (Message{styleRed, "schrijffout"}));
    EXPECT_EQ(QFileInfo(dataFolder() + "Anna.fivo").size(), 36 + 2 * 36);
    EXPECT_EQ(store.playerRole(), PlayerRole::owner);
    EXPECT_EQ(store.knowledgeChanged, 0);

    QDir().rmdir(ranking);
    fillTable(table, 3);
    store.knowledgeChanged = 1;
    store.saveCommand(true);
    EXPECT_EQ(lastMessage(), (Message{styleRed, "schrijffout"})) << "not refused as a taken name";
    EXPECT_EQ(QFileInfo(dataFolder() + "Anna.fivo").size(), 36 + 3 * 36);

    QDir().rmdir(ranking);
    store.knowledgeChanged = 1;
    EXPECT_EQ(store.closeCommand(), CloseDecision::closeAfterPause);
}

}  // namespace
}  // namespace quintor
