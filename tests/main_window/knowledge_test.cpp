// Knowledge in the main window on the offscreen platform: the pattern browser, the player's
// name, password and role, opening, saving and closing, and the side windows' icons. Files go
// to a temporary program folder; the dialogs are answered by a fake.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>
#include <vector>

#include "store/files.h"
#include "store/hall_of_fame.h"
#include "tests/main_window/window_test.h"
#include "tests/support/store_fakes.h"
#include "ui/accessibility.h"
#include "ui/debug_window.h"
#include "ui/dialogs.h"
#include "ui/hall_of_fame_window.h"
#include "ui/help_window.h"
#include "ui/main_window.h"

namespace quintor {
namespace {

using test::ScriptedDialogs;

// Pattern k: k blue stones from (0, 0) to the right, the empty key cell after them, level k.
ErrorPattern rowPattern(int k) {
    CodeGrid grid;
    grid.codes.fill(codeAny);
    for (int x = 0; x < k; ++x) grid.at(x, 0) = codeStone;
    grid.at(k, 0) = codeEmpty;
    PatternHeader h;
    h.extentX = std::uint8_t(k);
    h.moveX = std::uint8_t(k);
    h.level = std::uint16_t(k);
    h.emptyCount = 1;
    h.blueCount = std::uint8_t(k);
    return encodePattern(grid, h);
}

class KnowledgeWindow : public test::WindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("prog")));
        // A program run from its build folder, which keeps its data folder beside it.
        QFile mark(programFolder() + QString::fromLatin1(buildFolderMarker));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        run();
    }

    QString programFolder() const { return dir.path() + QStringLiteral("/prog/"); }
    QString dataFolder() const { return programFolder() + QStringLiteral("quintordata/"); }
    QString fileOf(const char* name) const {
        return dataFolder() + QLatin1String(name) + QStringLiteral(".fivo");
    }

    // A new run of the program, with the command-line arguments given.
    void run(const QStringList& arguments = {}, bool realClosingPause = false) {
        form.reset();
        dialogs = ScriptedDialogs{};
        pauses.clear();
        MainWindowStart start;
        start.programFolder = programFolder();
        start.appDataFolder = dir.path() + QStringLiteral("/appdata");
        start.arguments = arguments;
        start.dialogs = &dialogs;
        start.random = std::make_unique<SeededRandom>(1);
        if (!realClosingPause) {
            start.closingPause = [this](unsigned ms) {
                pauses.push_back({ms, message(), QFileInfo::exists(fileOf("Jan"))});
            };
        }
        ASSERT_NO_FATAL_FAILURE(open(std::move(start)));
        QApplication::setActiveWindow(form.get());
    }
    void menu() {
        ASSERT_TRUE(form->timerEnabled(TimerId::delayedEvent));
        game().Timer2Timer();
        ASSERT_EQ(game().phase(), GamePhase::menu);
        gamebox()->paintNow();
    }

    std::string message() const { return messageLine()->text().toStdString(); }
    QColor messageColour() const { return messageLine()->palette().color(QPalette::WindowText); }
    // The controls, found by name.
    widgets::SpeedButton* deleteAllButton() const {
        return test::control<widgets::SpeedButton>(*form, "deleteAllButton");
    }
    widgets::SpeedButton* deleteOneButton() const {
        return test::control<widgets::SpeedButton>(*form, "deleteOneButton");
    }
    widgets::SpeedButton* firstPatternButton() const {
        return test::control<widgets::SpeedButton>(*form, "firstPatternButton");
    }
    widgets::SpeedButton* previousPatternButton() const {
        return test::control<widgets::SpeedButton>(*form, "previousPatternButton");
    }
    widgets::SpeedButton* nextPatternButton() const {
        return test::control<widgets::SpeedButton>(*form, "nextPatternButton");
    }
    widgets::SpeedButton* lastPatternButton() const {
        return test::control<widgets::SpeedButton>(*form, "lastPatternButton");
    }
    widgets::SpeedButton* gameBtn() const {
        return test::control<widgets::SpeedButton>(*form, "gameBtn");
    }
    widgets::SpeedButton* pwBtn() const {
        return test::control<widgets::SpeedButton>(*form, "pwBtn");
    }
    widgets::PaintBox* gamebox() const {
        return test::control<widgets::PaintBox>(*form, "gamebox");
    }
    widgets::PictureButton* hallOfFameIcon() const {
        return test::control<widgets::PictureButton>(*form, "hallOfFameIcon");
    }
    widgets::PictureButton* helpIcon() const {
        return test::control<widgets::PictureButton>(*form, "helpIcon");
    }
    widgets::PictureButton* openIcon() const {
        return test::control<widgets::PictureButton>(*form, "openIcon");
    }
    widgets::PictureButton* saveIcon() const {
        return test::control<widgets::PictureButton>(*form, "saveIcon");
    }
    widgets::StaticText* levelText() const {
        return test::control<widgets::StaticText>(*form, "levelText");
    }
    widgets::StaticText* patternLevelText() const {
        return test::control<widgets::StaticText>(*form, "patternLevelText");
    }
    widgets::StaticText* patternNumberText() const {
        return test::control<widgets::StaticText>(*form, "patternNumberText");
    }
    widgets::StaticText* roleText() const {
        return test::control<widgets::StaticText>(*form, "roleText");
    }
    QLabel* messageLine() const { return test::control<QLabel>(*form, "messageLine"); }
    QCheckBox* mutationCheckBox() const {
        return test::control<QCheckBox>(*form, "mutationCheckBox");
    }
    QLineEdit* nameEdit() const { return test::control<QLineEdit>(*form, "nameEdit"); }
    QLineEdit* pwEdit() const { return test::control<QLineEdit>(*form, "pwEdit"); }
    std::string text(const QLabel* l) const { return l->text().toStdString(); }
    std::string role() const { return text(roleText()); }

    void setPatterns(int count) {
        auto table = std::make_unique<KnowledgeTable>();
        for (int k = 1; k <= count; ++k) table->pattern(k) = rowPattern(k);
        table->patternCount = std::uint16_t(count);
        game().setKnowledgeForTest(*table);
    }
    // The pattern the browser has drawn: its number of blue discs; 0 for the blank grid.
    int shownPattern() const {
        int blue = 0;
        while (blue < 9 && board(blue * 55 + 27, 27) == QColor(0, 0, 255)) ++blue;
        if (blue == 0) {
            EXPECT_EQ(board(27, 27), patternGrey);
        }
        return blue;
    }
    // A click, and the store command it started done (unless told not to wait).
    void click(QWidget* w, bool wait = true) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
        if (wait) waitForAccountCommand();
    }
    void type(QLineEdit* field, const QString& keys) {
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        for (QChar c : keys) {
            // Qt's key names for Latin-1 letters are their capitals' codes.
            const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Click, field, key, QString(c), Qt::NoModifier);
        }
    }
    // Piet's knowledge, saved with a password, opened in a new run without it.
    void openAsUser() {
        menu();
        saveAs("Piet", QStringLiteral("geheim"), 2);
        run();
        menu();
        dialogs.chosenFile = fileOf("Piet");
        click(openIcon());
        ASSERT_EQ(role(), "gebruiker");
    }
    // Saves the knowledge of `patterns` patterns under the name, from a new player.
    void saveAs(const char* name, const QString& password, int patterns) {
        setPatterns(patterns);
        type(nameEdit(), QLatin1String(name));
        if (!password.isEmpty()) type(pwEdit(), password);
        click(saveIcon());
        ASSERT_EQ(message(), "kennis opgeslagen");
        ASSERT_EQ(role(), "eigenaar");
    }
    // Wins a game: four blue stones on row 8 are placed by hand, the fifth is clicked.
    void winGame() {
        QTest::mouseClick(gameBtn(), Qt::LeftButton);
        ASSERT_EQ(game().phase(), GamePhase::human);
        Board four = game().board();
        for (int x = 0; x < 4; ++x) four.set(x, 8, cellBlue);
        game().layOutBoardForTest(four, game().moves().moveCount);
        const QPoint p(4 * 55 + 27, 8 * 55 + 27);
        QMouseEvent move(QEvent::MouseMove, QPointF(p), gamebox()->mapToGlobal(QPointF(p)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(gamebox(), &move);
        QTest::mouseClick(gamebox(), Qt::LeftButton, {}, p);
        game().Timer2Timer();
        ASSERT_EQ(game().phase(), GamePhase::over);
    }

    // Clicks the widget; a modal window that opens is noted and closed at once.
    QWidget* clickNotingModal(QWidget* w) {
        QWidget* seen = nullptr;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = modal;
                modal->close();
            }
        });
        closer.start();
        click(w);
        closer.stop();
        return seen;
    }

    struct Pause {
        unsigned ms;
        std::string message;
        bool written;
    };

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    std::vector<Pause> pauses;
};

TEST_F(KnowledgeWindow, BrowserPagesThroughTheTable) {
    menu();
    // An empty table: every paging button resets the position and draws nothing.
    setPatterns(3);
    click(lastPatternButton());
    setPatterns(0);  // the position is left behind at 3
    gamebox()->invalidate();
    gamebox()->paintNow();
    for (QWidget* b : {firstPatternButton(), previousPatternButton(), nextPatternButton(),
                       lastPatternButton()}) {
        click(b);
        EXPECT_EQ(game().browseIndex(), 0);
        EXPECT_EQ(board(27, 27), boardColour);
    }
    click(deleteOneButton());
    EXPECT_EQ(message(), "menu: maak selecties en ...start...");

    setPatterns(5);
    struct Step {
        widgets::SpeedButton* button;
        int shown;
    };
    const Step steps[] = {{nextPatternButton(), 1},  // the first press after the menu shows 1
                          {nextPatternButton(), 2},     {lastPatternButton(), 5},
                          {nextPatternButton(), 5},     {firstPatternButton(), 1},
                          {previousPatternButton(), 1}, {nextPatternButton(), 2},
                          {previousPatternButton(), 1}};
    for (const Step& s : steps) {
        click(s.button);
        const std::string n = std::to_string(s.shown);
        EXPECT_EQ(shownPattern(), s.shown) << s.button->text().toStdString();
        EXPECT_EQ(text(patternNumberText()), n);
        EXPECT_EQ(text(patternLevelText()), n);
        EXPECT_FALSE(form->timerEnabled(TimerId::animation));  // released
    }
    // Inside the box ivory with the grey key disc and cross, outside it grey.
    EXPECT_EQ(board(55 + 27, 27), QColor(128, 128, 128));
    EXPECT_EQ(board(55 + 10, 10), QColor(128, 128, 128));  // on the cross
    EXPECT_EQ(board(55 + 27, 10), boardColour);
    EXPECT_EQ(board(2 * 55 + 27, 27), patternGrey);
    EXPECT_EQ(board(27, 55 + 27), patternGrey);
}

TEST_F(KnowledgeWindow, HoldingNextRepeatsFasterUntilReleased) {
    menu();
    setPatterns(3);
    QTest::mousePress(nextPatternButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(shownPattern(), 1);
    EXPECT_TRUE(form->timerEnabled(TimerId::animation));
    EXPECT_EQ(form->timerInterval(TimerId::animation), 500u);
    const unsigned intervals[] = {450, 400, 350, 300, 250, 200, 200};
    int tick = 0;
    for (unsigned interval : intervals) {
        game().Timer1Timer();
        EXPECT_EQ(form->timerInterval(TimerId::animation), interval) << tick;
        EXPECT_EQ(shownPattern(), std::min(2 + tick, 3)) << tick;
        ++tick;
    }
    QTest::mouseRelease(nextPatternButton(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form->timerEnabled(TimerId::animation));
    EXPECT_FALSE(game().browserRepeating());
}

TEST_F(KnowledgeWindow, DeletingOneOrAllPatterns) {
    menu();
    setPatterns(4);
    click(lastPatternButton());
    click(deleteOneButton());  // the last of four: the new last one is shown
    EXPECT_EQ(message(), "patroon verwijderd");
    EXPECT_EQ(shownPattern(), 3);
    EXPECT_EQ(text(patternNumberText()), "3");
    EXPECT_EQ(text(levelText()), "3");
    click(firstPatternButton());
    click(deleteOneButton());
    click(deleteOneButton());
    EXPECT_EQ(text(patternNumberText()), "1");
    EXPECT_EQ(shownPattern(), 3);  // patterns 1 and 2 are gone
    click(deleteOneButton());      // the only pattern: the blank grid
    EXPECT_EQ(shownPattern(), 0);
    EXPECT_EQ(text(patternNumberText()), "");
    EXPECT_EQ(text(levelText()), "0");

    setPatterns(2);
    click(lastPatternButton());
    click(deleteAllButton());
    EXPECT_EQ(message(), "kennis is gewist");
    EXPECT_EQ(shownPattern(), 0);
    EXPECT_EQ(text(levelText()), "0");
    EXPECT_EQ(game().browseIndex(), 0);
    click(nextPatternButton());
    EXPECT_EQ(game().browseIndex(), 0);
    EXPECT_EQ(role(), "nieuw");
}

// "X 1" deletes only a pattern on the screen: a load, "X alle" and a change of role leave
// nothing shown, and "X 1" does nothing until the player pages again.
TEST_F(KnowledgeWindow, TheBrowserStartsAgainAfterALoadDeleteAllOrRoleChange) {
    menu();
    saveAs("Piet", QStringLiteral("geheim"), 2);
    auto xOneDoesNothing = [&](int count) {
        click(deleteOneButton());
        EXPECT_EQ(game().knowledge().patternCount, count);
        EXPECT_NE(message(), "patroon verwijderd");
        EXPECT_EQ(board(27, 27), boardColour);  // the board, no pattern
        EXPECT_EQ(text(patternNumberText()), "");
    };

    setPatterns(5);
    click(lastPatternButton());
    ASSERT_EQ(shownPattern(), 5);
    dialogs.chosenFile = fileOf("Piet");
    click(openIcon());  // two patterns, the owner's
    ASSERT_EQ(message(), "kennis geladen");
    xOneDoesNothing(2);

    click(lastPatternButton());
    ASSERT_EQ(shownPattern(), 2);
    type(nameEdit(), QStringLiteral("x"));  // the owner becomes a new player
    ASSERT_EQ(role(), "nieuw");
    xOneDoesNothing(2);
    click(nextPatternButton());
    EXPECT_EQ(shownPattern(), 1);
    click(deleteOneButton());
    EXPECT_EQ(game().knowledge().patternCount, 1);

    click(deleteAllButton());
    setPatterns(3);  // knowledge in the table again without a paging press
    click(deleteOneButton());
    EXPECT_EQ(game().knowledge().patternCount, 3);
}

TEST_F(KnowledgeWindow, NameAndPasswordFieldsKeepOnlyTheirCharacters) {
    menu();
    struct Case {
        QLineEdit* field;
        QString typed;
        std::string kept;
    };
    const Case cases[] = {
        {nameEdit(), QStringLiteral("ab c-d\u00e99"), "abcd9"},
        {nameEdit(), QStringLiteral("abcdefghijk"), "abcdefghij"},
        {pwEdit(), QStringLiteral("a b\"+.:;!#$%&*-/"), "ab!#$%&*-/"},
        {pwEdit(), QStringLiteral("12345678901"), "1234567890"},
    };
    for (const Case& c : cases) {
        c.field->clear();
        type(c.field, c.typed);
        EXPECT_EQ(c.field->text().toStdString(), c.kept) << c.typed.toStdString();
    }
    // Pasted text meets the same rule.
    nameEdit()->clear();
    nameEdit()->insert(QStringLiteral("x y"));
    EXPECT_EQ(nameEdit()->text().toStdString(), "");
    EXPECT_EQ(pwEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pwBtn()->text().toStdString(), "OK");

    // The owner's first kept character is already a name edit; a refused one is not.
    nameEdit()->clear();
    pwEdit()->clear();
    saveAs("Piet", QStringLiteral("geheim"), 2);
    EXPECT_FALSE(game().modified());
    // '.', '%', '&', '\'' and '(' share their codes with Delete and the arrow keys; as typed
    // characters they are refused like any other.
    type(nameEdit(), QStringLiteral(" -.%&'("));
    EXPECT_EQ(role(), "eigenaar");
    EXPECT_EQ(nameEdit()->text().toStdString(), "Piet");
    EXPECT_EQ(pwEdit()->text().toStdString(), "geheim");
    type(nameEdit(), QStringLiteral("x"));
    EXPECT_EQ(role(), "nieuw");
    EXPECT_EQ(nameEdit()->text().toStdString(), "Pietx");
    EXPECT_EQ(pwEdit()->text().toStdString(), "");
    EXPECT_TRUE(game().modified());
}

// Only a key that changes the name is a name edit: the keys the field refuses leave the owner
// the owner, with his password and without unsaved knowledge.
TEST_F(KnowledgeWindow, KeysThatLeaveTheNameAsItIsChangeNoRole) {
    menu();
    saveAs("Pietje1234", QStringLiteral("geheim"), 2);
    auto stillOwner = [&](const char* key) {
        EXPECT_EQ(role(), "eigenaar") << key;
        EXPECT_EQ(nameEdit()->text().toStdString(), "Pietje1234") << key;
        EXPECT_EQ(pwEdit()->text().toStdString(), "geheim") << key;
        EXPECT_FALSE(game().modified()) << key;
    };
    type(nameEdit(), QStringLiteral("x"));
    stillOwner("an 11th character");
    nameEdit()->setCursorPosition(0);
    QTest::keyClick(nameEdit(), Qt::Key_Backspace);
    stillOwner("Backspace at the start");
    nameEdit()->end(false);
    QTest::keyClick(nameEdit(), Qt::Key_Delete);
    stillOwner("Delete at the end");
    nameEdit()->setSelection(0, 1);
    type(nameEdit(), QStringLiteral("P"));
    stillOwner("the same character over a selection");
    pwEdit()->setFocus();
    pwEdit()->end(false);
    QTest::keyClick(pwEdit(), Qt::Key_Delete);
    stillOwner("Delete in the password field");

    nameEdit()->setFocus();
    nameEdit()->end(false);
    QTest::keyClick(nameEdit(), Qt::Key_Backspace);  // this one changes the name
    EXPECT_EQ(role(), "nieuw");
    EXPECT_EQ(nameEdit()->text().toStdString(), "Pietje123");
    EXPECT_EQ(pwEdit()->text().toStdString(), "");
    EXPECT_TRUE(game().modified());
}

TEST_F(KnowledgeWindow, RolesAfterOpeningWithAndWithoutThePassword) {
    menu();
    setPatterns(1);
    click(lastPatternButton());
    click(openIcon());  // cancelled: the board is back, the dialog began in the program folder
    EXPECT_EQ(board(27, 27), boardColour);
    ASSERT_EQ(dialogs.startFolders.size(), 1u);
    EXPECT_EQ(dialogs.startFolders[0], programFolder());
    saveAs("Piet", QStringLiteral("ge#heim"), 2);
    EXPECT_TRUE(QFileInfo::exists(fileOf("Piet")));

    // The right password typed first: owner at once.
    run();
    menu();
    type(pwEdit(), QStringLiteral("ge#heim"));
    dialogs.chosenFile = fileOf("Piet");
    click(openIcon());
    EXPECT_EQ(dialogs.startFolders.at(0), dataFolder());
    EXPECT_EQ(message(), "kennis geladen");
    EXPECT_EQ(role(), "eigenaar");
    EXPECT_EQ(nameEdit()->text().toStdString(), "Piet");
    EXPECT_TRUE(nameEdit()->isEnabled());
    EXPECT_EQ(text(levelText()), "2");

    // Opened first: a user with an empty password field; a wrong password keeps him one, the
    // right one confirmed with Enter makes him the owner.
    run();
    menu();
    dialogs.chosenFile = fileOf("Piet");
    click(openIcon());
    EXPECT_EQ(role(), "gebruiker");
    EXPECT_EQ(pwEdit()->text().toStdString(), "");
    EXPECT_FALSE(nameEdit()->isEnabled());
    type(pwEdit(), QStringLiteral("geheim"));
    click(pwBtn());
    EXPECT_EQ(message(), "password fout, geen schrijfpermissie");
    EXPECT_EQ(messageColour(), QColor(255, 0, 0));
    EXPECT_EQ(role(), "gebruiker");
    click(saveIcon());
    EXPECT_EQ(message(), "geen toestemming");
    pwEdit()->clear();
    type(pwEdit(), QStringLiteral("ge#heim"));
    QTest::keyClick(pwEdit(), Qt::Key_Return);
    waitForAccountCommand();
    EXPECT_EQ(message(), "password OK");
    EXPECT_EQ(messageColour(), QColor(0, 0, 0));
    EXPECT_EQ(role(), "eigenaar");
    EXPECT_TRUE(nameEdit()->isEnabled());

    // A name that has no file.
    dialogs.chosenFile = fileOf("Niemand");
    click(openIcon());
    EXPECT_EQ(message(), "file niet gevonden");
    EXPECT_EQ(messageColour(), QColor(255, 0, 0));
}

// A screen reader hears the role and the level change, and why a file opens for a user.
TEST_F(KnowledgeWindow, OpeningWithAWrongPasswordSaysWhyTheRoleIsUser) {
    menu();
    saveAs("Piet", QStringLiteral("ge#heim"), 2);
    run();
    menu();
    std::vector<QString> told;
    BoardAccessibility::of(test::control<widgets::PaintBox>(*form, "gamebox"))->eventSink =
        [&](QAccessibleEvent& e) {
            if (e.type() == QAccessible::ObjectShow)
                told.push_back(e.accessibleInterface()->text(QAccessible::Name));
        };
    type(pwEdit(), QStringLiteral("geheim"));
    dialogs.chosenFile = fileOf("Piet");
    click(openIcon());
    QCoreApplication::processEvents();
    EXPECT_EQ(role(), "gebruiker");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().toStdString(),
              "kennis geladen. gebruiker: password past niet, de computer leert niet van je. "
              "level 2");
}

TEST_F(KnowledgeWindow, UserDeleteKeyAndClearingAll) {
    ASSERT_NO_FATAL_FAILURE(openAsUser());
    nameEdit()->setText(QStringLiteral("Ander"));
    QTest::keyClick(form.get(), Qt::Key_Delete);  // the owner's name comes back
    EXPECT_EQ(nameEdit()->text().toStdString(), "Piet");
    click(deleteAllButton());
    EXPECT_EQ(role(), "nieuw");
    EXPECT_EQ(nameEdit()->text().toStdString(), "");
    EXPECT_EQ(text(levelText()), "0");
}

TEST_F(KnowledgeWindow, FileWithoutPasswordOpensAsOwner) {
    menu();
    saveAs("Open1", QString(), 1);
    run();
    menu();
    type(pwEdit(), QStringLiteral("fout"));
    dialogs.chosenFile = dataFolder() + QStringLiteral("Open1.fivo");
    click(openIcon());
    EXPECT_EQ(message(), "kennis geladen");
    EXPECT_EQ(role(), "eigenaar");
}

TEST_F(KnowledgeWindow, NewPlayerCannotTakeAnExistingName) {
    menu();
    saveAs("Piet", QStringLiteral("geheim"), 2);
    QFile file(fileOf("Piet"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    run();
    menu();
    setPatterns(3);
    type(nameEdit(), QStringLiteral("Piet"));
    click(saveIcon());
    EXPECT_EQ(message(), "file bestaat al, kies andere naam");
    EXPECT_EQ(messageColour(), QColor(255, 0, 0));
    EXPECT_EQ(role(), "nieuw");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(KnowledgeWindow, SavingAtLevelZeroAsksToDelete) {
    menu();
    saveAs("Piet", QStringLiteral("geheim"), 2);
    click(deleteAllButton());
    ASSERT_EQ(role(), "eigenaar");
    dialogs.answerOk = false;
    click(saveIcon());
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"kennis verwijderen?"});
    EXPECT_EQ(message(), "kennis is gewist");
    EXPECT_TRUE(QFileInfo::exists(fileOf("Piet")));
    EXPECT_EQ(role(), "eigenaar");

    dialogs.answerOk = true;
    click(saveIcon());
    EXPECT_EQ(message(), "kennisfile verwijderd");
    EXPECT_FALSE(QFileInfo::exists(fileOf("Piet")));
    EXPECT_EQ(role(), "nieuw");
    EXPECT_EQ(nameEdit()->text().toStdString(), "");
    HallOfFame list;
    form->store().loadHallOfFame(list);
    EXPECT_EQ(list.hallOfFameCount, 0);
}

TEST_F(KnowledgeWindow, ClosingAsUserAsksNothing) {
    ASSERT_NO_FATAL_FAILURE(openAsUser());
    game().setModified(true);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(pauses.empty());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(KnowledgeWindow, ClosingAfterLearningSavesAndTheFileOpensNextTime) {
    menu();
    winGame();
    EXPECT_EQ(text(levelText()), "1");
    QTest::mouseClick(gameBtn(), Qt::LeftButton);
    type(nameEdit(), QStringLiteral("Jan"));
    // The save runs on the worker; the window closes once it is done.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    waitForAccountCommand();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"kennisfile opslaan?"});
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].ms, 2000u);
    EXPECT_EQ(pauses[0].message, "kennis opgeslagen, programmma sluit af...");
    EXPECT_TRUE(pauses[0].written);
    EXPECT_FALSE(form->isVisible());

    // The next run opens the file named on the command line; its message stands until the
    // menu replaces it.
    run({fileOf("Jan")});
    EXPECT_EQ(message(), "kennis geladen");
    EXPECT_EQ(role(), "eigenaar");
    EXPECT_EQ(text(levelText()), "1");
    EXPECT_EQ(nameEdit()->text().toStdString(), "Jan");
    menu();
    EXPECT_EQ(message(), "menu: maak selecties en ...start...");

    // A file from another folder makes that folder the data folder, the hall of fame's too.
    const QString elsewhere = dir.path() + QStringLiteral("/elders/");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::copy(fileOf("Jan"), elsewhere + QStringLiteral("Jan.fivo")));
    run({elsewhere + QStringLiteral("Jan.fivo")});
    EXPECT_EQ(message(), "kennis geladen");
    menu();
    click(hallOfFameIcon());
    EXPECT_EQ(message(), "nog geen Ere-Galerij aanwezig");
    EXPECT_EQ(form->store().dataPaths().dataFolder, elsewhere);
}

// Five row patterns, and a win on row 8 with "toon mutaties": the new pattern of four stones
// (level 1, number 2) prunes the patterns of four and five stones. Learning pauses four times:
// the finished game, the added pattern and each removal. A close in any of them lets the
// learning finish before the save is offered, so the file holds the pruned table.
TEST_F(KnowledgeWindow, ClosingDuringALearningPauseSavesOnlyWhenTheLearningHasFinished) {
    for (int closeAt = 1; closeAt <= 4; ++closeAt) {
        SCOPED_TRACE(closeAt);
        run();
        menu();
        type(nameEdit(), QStringLiteral("Jan"));
        setPatterns(5);
        mutationCheckBox()->setChecked(true);
        int learningPauses = 0;
        winGame();
        // The player goes on after each pause, and closes the window in pause `closeAt`.
        while (game().learningPaused()) {
            if (++learningPauses == closeAt)
                EXPECT_FALSE(form->close());
            else
                QTest::mouseClick(gameBtn(), Qt::LeftButton);
        }
        EXPECT_EQ(learningPauses, closeAt);  // the later pauses ended at once
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_EQ(game().knowledge().patternCount, 4);
        EXPECT_EQ(game().board().at(4, 8), cellBlue);  // the board lent to pruning is back
        EXPECT_EQ(game().board().at(5, 0), cellEmpty);

        QCoreApplication::processEvents();  // the close comes again, its save on the worker
        waitForAccountCommand();
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{"kennisfile opslaan?"});
        ASSERT_EQ(pauses.size(), 1u);
        EXPECT_EQ(pauses[0].message, "kennis opgeslagen, programmma sluit af...");
        QFile file(fileOf("Jan"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_EQ(bytes.size(), 36 + 4 * 36);
        EXPECT_EQ(static_cast<unsigned char>(bytes[32]) | (bytes[33] & 3) << 8, 4);
        for (int n = 1; n <= 4; ++n)  // the top byte of each record's last word: no removal mark
            EXPECT_EQ(static_cast<unsigned char>(bytes[36 * n + 35]), 0) << n;
        HallOfFame list;
        ASSERT_EQ(loadHallOfFame(dataFolder() + QStringLiteral("quintor_hall_of_fame"), list),
                  HallOfFameResult::ok);
        ASSERT_EQ(list.hallOfFameCount, 1);
        EXPECT_EQ(list.entries[0].level(), 4u);
        QFile::remove(fileOf("Jan"));
        QFile::remove(dataFolder() + QStringLiteral("quintor_hall_of_fame"));
    }
}

TEST_F(KnowledgeWindow, ARefusedSaveOnClosingKeepsTheWindowOpen) {
    menu();
    saveAs("Piet", QStringLiteral("geheim"), 2);
    run();
    menu();
    setPatterns(1);
    type(nameEdit(), QStringLiteral("Piet"));
    EXPECT_FALSE(form->close());
    waitForAccountCommand();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(message(), "file bestaat al, kies andere naam");
    EXPECT_TRUE(pauses.empty());
    dialogs.answerOk = false;  // Cancel: closes without saving
    EXPECT_TRUE(form->close());
    EXPECT_EQ(dialogs.questions.size(), 2u);
}

TEST_F(KnowledgeWindow, HallOfFameAndHelpOnlyFromTheMenu) {
    HelpWindow help;
    HallOfFameWindow hof;
    DebugWindow debug(game().moves());
    form->setSideWindows(&help, &hof, &debug);
    EXPECT_EQ(game().lookupObserver(), &debug);

    EXPECT_EQ(clickNotingModal(hallOfFameIcon()), nullptr);  // before the menu: nothing
    EXPECT_EQ(clickNotingModal(helpIcon()), nullptr);
    EXPECT_EQ(message(), "welkom bij Quintor, een zelflerend spel");
    menu();
    EXPECT_EQ(clickNotingModal(hallOfFameIcon()), nullptr);
    EXPECT_EQ(message(), "nog geen Ere-Galerij aanwezig");
    EXPECT_EQ(messageColour(), QColor(255, 0, 0));

    saveAs("Piet", QString(), 2);
    click(lastPatternButton());
    ASSERT_EQ(shownPattern(), 2);
    EXPECT_EQ(clickNotingModal(hallOfFameIcon()), &hof);
    EXPECT_EQ(hof.hallOfFameCount(), 1);
    EXPECT_EQ(board(27, 27), boardColour);  // the board is back
    click(lastPatternButton());
    EXPECT_EQ(clickNotingModal(helpIcon()), &help);
    EXPECT_EQ(board(27, 27), boardColour);

    QTest::mouseClick(gameBtn(), Qt::LeftButton);
    ASSERT_EQ(game().phase(), GamePhase::human);
    EXPECT_EQ(clickNotingModal(helpIcon()), nullptr);
    EXPECT_EQ(clickNotingModal(hallOfFameIcon()), nullptr);

    EXPECT_FALSE(debug.isVisible());
    // The keys go where the keyboard sends them: to the focused control, or the window, which is
    // the active one.
    QApplication::setActiveWindow(form.get());
    QWidget* focused = form->focusWidget();
    QTest::keyClick(focused ? focused : form.get(), Qt::Key_D,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(debug.isVisible());
}

// The toolkit's own dialogs, in Dutch.
TEST(ToolkitDialogsTest, QuestionAndFileChooser) {
    ASSERT_TRUE(installDutchTranslation(*qApp));
    QWidget parent;
    ToolkitDialogs dialogs(&parent);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    for (QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        QStringList buttons;
        QString title = QStringLiteral("?"), question;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            question = box->text();
            for (QAbstractButton* b : box->buttons()) buttons << b->text().remove(QLatin1Char('&'));
            box->button(answer)->click();
        });
        EXPECT_EQ(dialogs.askOkCancel("kennisfile opslaan?"), answer == QMessageBox::Ok);
        EXPECT_EQ(title, QString());
        EXPECT_EQ(question, QStringLiteral("kennisfile opslaan?"));
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Annuleren"), QStringLiteral("OK")}));
    }

    QStringList filters;
    QString folder, suffix;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        filters = chooser->nameFilters();
        folder = chooser->directory().absolutePath();
        suffix = chooser->defaultSuffix();
        chooser->selectFile(QStringLiteral("Kees"));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    const std::optional<QString> chosen = dialogs.chooseKnowledgeFile(dir.path());
    EXPECT_EQ(filters, QStringList{QStringLiteral("kennisfiles(*.fivo)")});
    EXPECT_EQ(folder, dir.path());
    EXPECT_EQ(suffix, QStringLiteral("fivo"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, dir.path() + QStringLiteral("/Kees.fivo"));

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(dialogs.chooseKnowledgeFile(dir.path()).has_value());
}

// A screen reader reads the file list by its current item: the one file of a folder is it,
// opened first or again, and nothing is selected.
TEST(ToolkitDialogsTest, TheOnlyFileOfTheFolderIsTheListsCurrentItem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.path() + QStringLiteral("/Orca1.fivo"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ToolkitDialogs dialogs(nullptr);
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        QStringList current;
        bool selected = true;
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            const auto views = chooser->findChildren<QAbstractItemView*>();
            const auto named = [&] {
                current.clear();
                selected = false;
                for (auto* view : views) {
                    if (view->objectName() != QStringLiteral("listView") &&
                        view->objectName() != QStringLiteral("treeView"))
                        continue;
                    current << view->currentIndex().data().toString();
                    selected = selected || view->selectionModel()->hasSelection();
                }
                return !current.isEmpty() && !current.contains(QString());
            };
            EXPECT_TRUE(QTest::qWaitFor(named, 10000));
            auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), QString());  // no name typed
            chooser->reject();
        });
        EXPECT_FALSE(dialogs.chooseKnowledgeFile(dir.path()).has_value());
        EXPECT_EQ(current,
                  (QStringList{QStringLiteral("Orca1.fivo"), QStringLiteral("Orca1.fivo")}));
        EXPECT_FALSE(selected);
    }
}

}  // namespace
}  // namespace quintor

namespace quintor {
namespace {

// Delete carries the character 127 on X11: it is still the key that deletes in the fields.
TEST_F(KnowledgeWindow, TheDeleteKeyAsX11SendsItDeletesInTheFields) {
    menu();
    for (QLineEdit* field : {nameEdit(), pwEdit()}) {
        field->setText(QStringLiteral("Jan"));
        field->setFocus();
        field->setCursorPosition(0);
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Delete, QString(QChar(127)),
                            Qt::NoModifier);
        EXPECT_EQ(field->text().toStdString(), "an");
    }
}

// A password confirmed during a game makes the user the owner, but the name stays locked
// until the menu.
TEST_F(KnowledgeWindow, APasswordConfirmedDuringAGameKeepsTheNameLocked) {
    ASSERT_NO_FATAL_FAILURE(openAsUser());
    type(pwEdit(), QStringLiteral("geheim"));
    QTest::mouseClick(gameBtn(), Qt::LeftButton);
    ASSERT_EQ(game().phase(), GamePhase::human);
    click(pwBtn());
    EXPECT_EQ(role(), "eigenaar");
    EXPECT_FALSE(nameEdit()->isEnabled());
    QTest::mouseClick(gameBtn(), Qt::LeftButton);  // back to the menu
    EXPECT_TRUE(nameEdit()->isEnabled());
}

// The password's code is computed off the window's thread: after "OK", the window goes on
// handling its events, but its input is locked (a click on "start" or a screen reader's press
// on "openen" in the meantime does nothing) and the check ends as before once the code has
// arrived.
TEST_F(KnowledgeWindow, ThePasswordHashLeavesTheWindowRunningWithItsInputLocked) {
    ASSERT_NO_FATAL_FAILURE(openAsUser());
    type(pwEdit(), QStringLiteral("geheim"));
    QTest::mouseClick(pwBtn(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(form->accountCommandRunning());
    EXPECT_EQ(role(), "gebruiker");
    QTest::mouseClick(gameBtn(), Qt::LeftButton);  // taken by no one
    // A screen reader's press on "openen" meanwhile is dropped too.
    QAccessible::queryAccessibleInterface(openIcon())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    std::string roleInTimer;
    QTimer::singleShot(0, form.get(), [&] { roleInTimer = role(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !roleInTimer.empty(); }));
    EXPECT_EQ(roleInTimer, "gebruiker") << "the timer fired only after the check";
    waitForAccountCommand();
    EXPECT_EQ(role(), "eigenaar");
    EXPECT_EQ(message(), "password OK");
    EXPECT_EQ(game().phase(), GamePhase::menu);
}

// While another copy holds the data folder's lock, a save waits for it on the worker: the
// window goes on handling its events with its input locked, and the save goes through once the
// lock is free.
TEST_F(KnowledgeWindow, ASaveWaitingForTheLockLeavesTheWindowRunning) {
    ASSERT_TRUE(QDir().mkpath(dataFolder()));
    run();
    menu();
    setPatterns(2);
    type(nameEdit(), QStringLiteral("Jan"));
    auto other = std::make_unique<FileLock>(
        dataLockPath(dataFolder() + QStringLiteral("quintor_hall_of_fame")), 0);
    ASSERT_TRUE(other->held());
    click(saveIcon(), false);
    EXPECT_TRUE(form->accountCommandRunning());
    bool runningInTimer = false;
    QTimer::singleShot(0, form.get(), [&] {
        runningInTimer = form->accountCommandRunning();
        QTest::mouseClick(gameBtn(), Qt::LeftButton);  // locked input: taken by no one
        other.reset();                                 // the other copy lets go
    });
    waitForAccountCommand();
    EXPECT_TRUE(runningInTimer) << "the window handled no event while the save waited";
    EXPECT_EQ(message(), "kennis opgeslagen");
    EXPECT_EQ(role(), "eigenaar");
    EXPECT_TRUE(QFileInfo::exists(fileOf("Jan")));
    EXPECT_EQ(game().phase(), GamePhase::menu);
}

// Saving on closing with a password: the window stays open while the codes are made, then
// saves and closes as it would without one.
TEST_F(KnowledgeWindow, ClosingWithAPasswordSavesOnceTheCodeIsMadeAndThenCloses) {
    menu();
    saveAs("Piet", QStringLiteral("geheim"), 2);
    setPatterns(3);
    game().setModified(true);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->accountCommandRunning());
    EXPECT_FALSE(form->close());  // a second close while the codes are made is dropped
    waitForAccountCommand();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"kennisfile opslaan?"});
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].message, "kennis opgeslagen, programmma sluit af...");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(QFileInfo(fileOf("Piet")).size(), 36 + 3 * 36);
}

// The real pause after saving on close: the message stands until the pause is over, then the
// window closes; a second close during the pause closes it at once.
TEST_F(KnowledgeWindow, TheClosingPauseEndsAndASecondCloseCutsItShort) {
    for (bool secondClose : {false, true}) {
        SCOPED_TRACE(secondClose);
        run({}, true);
        menu();
        setPatterns(1);
        type(nameEdit(), QStringLiteral("Jan"));
        game().setModified(true);
        EXPECT_FALSE(form->close());
        waitForAccountCommand();
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(game().closingPauseRunning());
        EXPECT_EQ(message(), "kennis opgeslagen, programmma sluit af...");
        EXPECT_TRUE(QFileInfo::exists(fileOf("Jan")));
        EXPECT_EQ(form->timerInterval(TimerId::delayedEvent), closingPauseMs);
        if (secondClose) {
            EXPECT_TRUE(form->close());
        } else {
            ASSERT_TRUE(form->timerEnabled(TimerId::delayedEvent));
            game().Timer2Timer();
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{"kennisfile opslaan?"});
        QFile::remove(fileOf("Jan"));
    }
}

}  // namespace
}  // namespace quintor
