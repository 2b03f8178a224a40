// The main window without a mouse: Tab reaches every control in order, Space and Return press
// the focused one, arrows move within a radio group, the desktop's keys reach the toolbar, the
// close button and the game button, and a focused control shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "tests/main_window/window_test.h"
#include "tests/support/store_fakes.h"
#include "ui/help_window.h"
#include "ui/main_window.h"

namespace quintor {
namespace {

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        MainWindowStart start;
        start.programFolder = dir.path();
        start.appDataFolder = dir.path() + QStringLiteral("/appdata");
        start.dialogs = &dialogs;
        start.random = std::make_unique<SeededRandom>(1);
        start.closingPause = [](unsigned) {};
        form = std::make_unique<MainWindow>(std::move(start));
        form->setSideWindows(&help, nullptr, nullptr);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
        test::control<widgets::PaintBox>(*form, "gamebox")->paintNow();
        game().Timer2Timer();  // the start-up delay is over
        ASSERT_EQ(game().phase(), GamePhase::menu);
    }
    void TearDown() override {
        EXPECT_FALSE(form->accountCommandRunning());
        help.close();
        form.reset();
    }

    Game& game() { return form->game(); }
    std::string message() const {
        return test::control<QLabel>(*form, "messageLine")->text().toStdString();
    }
    // A key as the keyboard sends it: to the focused control, or the window.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        const QString text = k == Qt::Key_Space    ? QStringLiteral(" ")
                             : k == Qt::Key_Return ? QStringLiteral("\r")
                                                   : QString();
        QTest::sendKeyEvent(QTest::Click, target, k, text, modifiers);
        // A store command the key started runs on a worker: its outcome is applied first.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->accountCommandRunning(); }, 30000));
    }
    // Whether the action opened the help (a modal window, closed again at once).
    bool opensHelp(const std::function<void()>& action) {
        bool shown = false;
        QTimer::singleShot(0, &help, [&] {
            shown = help.isVisible();
            help.done(0);
        });
        action();
        QApplication::setActiveWindow(form.get());
        return shown;
    }
    void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }

    QTemporaryDir dir;
    test::ScriptedDialogs dialogs;
    HelpWindow help;
    std::unique_ptr<MainWindow> form;
};

TEST_F(KeyboardTest, TabReachesEveryControlInOrderAndShiftTabGoesBack) {
    std::vector<QWidget*> expected = {
        test::control<widgets::PictureButton>(*form, "openIcon"),
        test::control<widgets::PictureButton>(*form, "saveIcon"),
        test::control<widgets::PictureButton>(*form, "hallOfFameIcon"),
        test::control<widgets::PictureButton>(*form, "helpIcon"),
        test::control<widgets::SpeedButton>(*form, "gameBtn"),
        test::control<QLineEdit>(*form, "nameEdit"),
        test::control<QLineEdit>(*form, "pwEdit"),
        test::control<widgets::SpeedButton>(*form, "pwBtn"),
        test::control<widgets::RadioGroup>(*form, "modusgroup")->item(0),
        test::control<widgets::RadioGroup>(*form, "move1group")->item(0)};
    for (QWidget* w : std::initializer_list<QWidget*>{
             test::control<widgets::SpeedButton>(*form, "firstPatternButton"),
             test::control<widgets::SpeedButton>(*form, "previousPatternButton"),
             test::control<widgets::SpeedButton>(*form, "nextPatternButton"),
             test::control<widgets::SpeedButton>(*form, "lastPatternButton"),
             test::control<QCheckBox>(*form, "mutationCheckBox"),
             test::control<widgets::SpeedButton>(*form, "deleteAllButton"),
             test::control<widgets::SpeedButton>(*form, "deleteOneButton")}) {
        if (w->isEnabled()) expected.push_back(w);
    }
    std::vector<QWidget*> reached;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        key(Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, expected);
    // Round again to the first, and back.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(),
              test::control<widgets::PictureButton>(*form, "openIcon"));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), expected.back());
}

TEST_F(KeyboardTest, SpaceAndReturnPressTheFocusedButton) {
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(k);
        dialogs.startFolders.clear();
        focus(test::control<widgets::PictureButton>(*form, "openIcon"));
        key(k);
        EXPECT_EQ(dialogs.startFolders.size(), 1u);  // the open chooser came
        focus(test::control<widgets::PictureButton>(*form, "saveIcon"));
        key(k);
        EXPECT_EQ(message(), "geen naam opgegeven");
        focus(test::control<widgets::PictureButton>(*form, "helpIcon"));
        EXPECT_TRUE(opensHelp([&] { key(k); }));
    }
    focus(test::control<widgets::SpeedButton>(*form, "gameBtn"));
    key(Qt::Key_Return);
    EXPECT_NE(game().phase(), GamePhase::menu);
    EXPECT_EQ(test::control<widgets::SpeedButton>(*form, "gameBtn")->text(),
              QStringLiteral("stop"));
}

TEST_F(KeyboardTest, ArrowsPickRadioItemsAndSpaceOrReturnToggleTheCheckBox) {
    focus(test::control<widgets::RadioGroup>(*form, "modusgroup")->item(0));
    key(Qt::Key_Down);
    EXPECT_EQ(test::control<widgets::RadioGroup>(*form, "modusgroup")->itemIndex(), 1);
    EXPECT_EQ(test::control<widgets::RadioGroup>(*form, "modusgroup")->itemIndex(), 1);
    EXPECT_TRUE(test::control<widgets::RadioGroup>(*form, "modusgroup")->item(1)->hasFocus());
    key(Qt::Key_Up);
    EXPECT_EQ(test::control<widgets::RadioGroup>(*form, "modusgroup")->itemIndex(), 0);
    focus(test::control<widgets::RadioGroup>(*form, "move1group")->item(0));
    key(Qt::Key_Down);
    EXPECT_EQ(test::control<widgets::RadioGroup>(*form, "move1group")->itemIndex(), 1);

    if (!test::control<QCheckBox>(*form, "mutationCheckBox")->isEnabled())
        GTEST_SKIP() << "the browser is off in this menu";
    focus(test::control<QCheckBox>(*form, "mutationCheckBox"));
    key(Qt::Key_Space);
    EXPECT_TRUE(test::control<QCheckBox>(*form, "mutationCheckBox")->isChecked());
    key(Qt::Key_Return);
    EXPECT_FALSE(test::control<QCheckBox>(*form, "mutationCheckBox")->isChecked());
}

TEST_F(KeyboardTest, ThePasswordIsATabStopConfirmedByReturnOrItsOk) {
    // A loaded file whose password is not proved: its name field is off.
    form->setPlayerRole(PlayerRole::user);
    focus(test::control<widgets::SpeedButton>(*form, "gameBtn"));
    key(Qt::Key_Tab);
    ASSERT_TRUE(test::control<QLineEdit>(*form, "pwEdit")->hasFocus());
    test::control<QLineEdit>(*form, "pwEdit")->setText(QStringLiteral("geheim7"));
    key(Qt::Key_Return);
    EXPECT_EQ(message(), "password fout, geen schrijfpermissie");
    form->showMessage(styleBlack, "");
    key(Qt::Key_Tab);
    ASSERT_TRUE(test::control<widgets::SpeedButton>(*form, "pwBtn")->hasFocus());
    key(Qt::Key_Space);
    EXPECT_EQ(message(), "password fout, geen schrijfpermissie");
}

TEST_F(KeyboardTest, DesktopKeysReachTheToolbarTheGameButtonAndTheClose) {
    EXPECT_TRUE(opensHelp([&] { key(Qt::Key_F1); }));

    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.startFolders.size(), 1u);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(message(), "geen naam opgegeven");

    // F2 and Ctrl+N press the game button whatever it reads; a focused field does not keep
    // them.
    focus(test::control<QLineEdit>(*form, "nameEdit"));
    key(Qt::Key_F2);
    EXPECT_EQ(test::control<widgets::SpeedButton>(*form, "gameBtn")->text(),
              QStringLiteral("stop"));
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(game().phase(), GamePhase::menu);
    EXPECT_EQ(test::control<QLineEdit>(*form, "nameEdit")->text(), QString());  // no "n" typed

    // Ctrl+Q closes through the close button's road: the save question comes.
    test::control<QLineEdit>(*form, "nameEdit")->setText(QStringLiteral("Jan"));
    game().setModified(true);
    dialogs.answerOk = false;
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"kennisfile opslaan?"});
    EXPECT_FALSE(form->isVisible());
}

// During a game the board has the focus and takes the arrows, Return and Space; Tab goes on to
// the game button and Shift+Tab back, and a focused button takes Space and Return itself (the
// arrows stay the board's).
TEST_F(KeyboardTest, DuringAGameAFocusedButtonTakesSpaceAndReturnAndTabReachesTheBoard) {
    auto* board = test::control<widgets::PaintBox>(*form, "gamebox");
    auto* gameBtn = test::control<widgets::SpeedButton>(*form, "gameBtn");
    for (Qt::Key press : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(press);
        key(Qt::Key_F2);
        board->paintNow();
        ASSERT_NE(game().phase(), GamePhase::menu);
        ASSERT_TRUE(board->hasFocus());
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), gameBtn);
        const Cell before = game().markerCell();
        key(Qt::Key_Right);
        EXPECT_EQ(game().markerCell().x, before.x + 1);
        key(press);  // "stop", and no stone
        EXPECT_EQ(game().phase(), GamePhase::menu);
        EXPECT_EQ(gameBtn->text(), QStringLiteral("start"));
    }
    key(Qt::Key_F2);
    board->paintNow();
    key(Qt::Key_Tab);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(board->hasFocus());
    const Cell at = game().markerCell();
    key(Qt::Key_Return);
    EXPECT_EQ(game().board().at(at), cellBlue);
    EXPECT_EQ(gameBtn->text(), QStringLiteral("stop"));
}

// A focused control shows a frame; nothing else of the window changes.
TEST_F(KeyboardTest, AFocusedControlShowsAFocusFrame) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             test::control<widgets::PictureButton>(*form, "openIcon"),
             test::control<widgets::SpeedButton>(*form, "gameBtn"),
             test::control<QLineEdit>(*form, "nameEdit"), test::control<QLineEdit>(*form, "pwEdit"),
             test::control<widgets::SpeedButton>(*form, "pwBtn")}) {
        SCOPED_TRACE(w->metaObject()->className());
        w->clearFocus();
        const QImage plain = w->grab().toImage();
        focus(w);
        const QImage framed = w->grab().toImage();
        EXPECT_NE(plain, framed);
        w->clearFocus();
        EXPECT_EQ(w->grab().toImage(), plain);
    }
}

}  // namespace
}  // namespace quintor
