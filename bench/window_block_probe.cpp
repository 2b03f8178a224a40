// How long the main window's thread stops handling events during a store command: a save while
// another copy holds the data folder's lock for the whole wait (3 s), a save with a password,
// opening a password-protected file and "OK" on another owner's file. Each is measured twice:
// the command run on the window's thread (as the window once ran it), and the window's own way,
// on the worker. A 1 ms timer's longest gap is the longest block.
// Offscreen, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/window_block_probe
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "store/files.h"
#include "store/hall_of_fame.h"
#include "text/catalogue.h"
#include "ui/main_window.h"

namespace {

using namespace quintor;

class Dialogs : public DialogPort {
  public:
    std::optional<QString> chooseKnowledgeFile(const QString&) override { return file; }
    bool askOkCancel(std::string_view) override { return true; }
    std::optional<QString> file;
};

template <class Control>
Control* control(const QWidget& window, const char* name) {
    return window.findChild<Control*>(QLatin1String(name));
}

// The longest time between two ticks of a 1 ms timer while `action` runs and the command it
// started is done, in milliseconds.
double longestBlock(const MainWindow& form, const std::function<void()>& action) {
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    clock.start();
    tick.start(1);
    QCoreApplication::processEvents();
    longest = 0;
    last = clock.nsecsElapsed();
    action();
    while (form.accountCommandRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return double(longest) / 1e6;
}

struct Figures {
    double lockedSave = 0, save = 0, open = 0, ok = 0;
    std::string lockedMessage, okMessage;
};

std::string text(const QLabel* label) {
    return label->text().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/");
    QFile mark(program + QString::fromLatin1(buildFolderMarker));
    if (!mark.open(QIODevice::WriteOnly)) return 1;
    for (const bool onWorker : {false, true}) {
        Dialogs dialogs;
        MainWindowStart start;
        start.programFolder = program;
        start.appDataFolder = dir.path() + QStringLiteral("/appdata");
        start.dialogs = &dialogs;
        MainWindow form(std::move(start));
        form.show();
        form.game().Timer2Timer();  // the menu
        auto* nameEdit = control<QLineEdit>(form, "nameEdit");
        auto* pwEdit = control<QLineEdit>(form, "pwEdit");
        auto* messageLine = control<QLabel>(form, "messageLine");
        // The command as the window once ran it: on its own thread, one account state after
        // the other.
        Store state = form.store();
        const auto inline_ =
            [&](const std::function<AccountOutcome(const Store&, const Typed&)>& command) {
                const Typed typed(nameEdit->text().toStdString(), pwEdit->text().toStdString());
                const AccountOutcome outcome = command(state, typed);
                state = outcome.account;
                if (outcome.message.id != TextId::none)
                    messageLine->setText(QString::fromStdString(say(outcome.message)));
            };
        const QString name = onWorker ? QStringLiteral("Worker") : QStringLiteral("Inline");
        const QString file = program + QStringLiteral("quintordata/") + name + ".fivo";
        nameEdit->setText(name);
        pwEdit->setText(QStringLiteral("geheim7"));
        auto table = std::make_unique<KnowledgeTable>();
        table->patternCount = 1;  // something to save (an empty table deletes)
        Figures f;
        // The first save makes the data folder and the file.
        form.game().setKnowledgeForTest(*table);
        f.save = longestBlock(form, [&] {
            if (onWorker)
                form.findChild<widgets::PictureButton*>(QStringLiteral("saveIcon"))->onClick();
            else
                inline_([&](const Store& s, const Typed& t) { return s.save(t, *table); });
        });
        // Another copy holds the data folder's lock for the whole wait: the save gives up.
        {
            const FileLock other(dataLockPath(program + QStringLiteral("quintordata/") +
                                              QLatin1String(hallOfFameFileName.data())),
                                 0);
            form.game().setKnowledgeForTest(*table);
            f.lockedSave = longestBlock(form, [&] {
                if (onWorker)
                    form.findChild<widgets::PictureButton*>(QStringLiteral("saveIcon"))->onClick();
                else
                    inline_([&](const Store& s, const Typed& t) { return s.save(t, *table); });
            });
            f.lockedMessage = text(messageLine);
        }
        // A wrong password in the field: opening computes its code and finds it wrong.
        pwEdit->setText(QStringLiteral("fout"));
        dialogs.file = file;
        form.setPlayerRole(PlayerRole::newPlayer);
        state.setRole(PlayerRole::newPlayer);
        nameEdit->setText(QStringLiteral("Other"));
        f.open = longestBlock(form, [&] {
            if (onWorker)
                form.findChild<widgets::PictureButton*>(QStringLiteral("openIcon"))->onClick();
            else
                inline_([&](const Store& s, const Typed& t) { return s.open(file, t); });
        });
        pwEdit->setText(QStringLiteral("geheim7"));
        f.ok = longestBlock(form, [&] {
            if (onWorker)
                form.findChild<widgets::SpeedButton*>(QStringLiteral("pwBtn"))->click();
            else
                inline_([&](const Store& s, const Typed& t) { return s.confirmPassword(t); });
        });
        f.okMessage = text(messageLine);
        std::printf(
            "%-22s locked save %7.1f ms   save %7.1f ms   open %7.1f ms   OK %7.1f ms   (%s; "
            "%s)\n",
            onWorker ? "on the worker:" : "on the window thread:", f.lockedSave, f.save, f.open,
            f.ok, f.lockedMessage.c_str(), f.okMessage.c_str());
    }
    return 0;
}
