#pragma once
// The one fixture of the main-window tests: a window made, shown and painted, and its game
// driven as the window's own timers and clicks would drive it.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "ui/main_window.h"

namespace quintor::test {

// The control of `window` whose objectName is `name`; fails the test when there is none.
template <class Control>
Control* control(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}

class WindowTest : public ::testing::Test {
  protected:
    // The window goes before the fixture's other members, which its handlers may still use.
    void TearDown() override {
        // Every store command a test started was waited for.
        if (form) {
            EXPECT_FALSE(form->accountCommandRunning());
        }
        form.reset();
    }

    // A new window; the old one, if any, goes first.
    void open(MainWindowStart start = {}) {
        if (form) {
            EXPECT_FALSE(form->accountCommandRunning());
        }
        form.reset();
        form = std::make_unique<MainWindow>(std::move(start));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        test::control<widgets::PaintBox>(*form, "surface")->paintNow();
        test::control<widgets::PaintBox>(*form, "gamebox")->paintNow();
    }

    Game& game() { return form->game(); }
    QColor board(int X, int Y) const {
        return test::control<widgets::PaintBox>(*form, "gamebox")->pixel(X, Y);
    }

    // Fires a timer the way the window's timer does when it falls due.
    void fire(TimerId id) {
        ASSERT_TRUE(form->timerEnabled(id));
        if (id == TimerId::animation)
            game().Timer1Timer();
        else
            game().Timer2Timer();
        test::control<widgets::PaintBox>(*form, "gamebox")->paintNow();
    }
    // A store command runs on a worker thread: waits until its outcome has been applied.
    void waitForAccountCommand() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->accountCommandRunning(); }, 30000));
    }
    void clickGameButton() {
        QTest::mouseClick(test::control<widgets::SpeedButton>(*form, "gameBtn"), Qt::LeftButton);
        test::control<widgets::PaintBox>(*form, "gamebox")->paintNow();
    }

    std::unique_ptr<MainWindow> form;
};

}  // namespace quintor::test
