// How long the main window's thread stops handling events while a knowledge file is opened
// through the toolkit's own file dialog: the click on the open icon, the dialog, the file name
// typed and confirmed, the load (and the password's code made on a worker). Ten opens in a row,
// of a file with a password and of one without in turn; for each the longest gap between two
// ticks of a 1 ms timer, over the whole open and from the confirmation on. Not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/open_block_probe [tries]
//   xvfb-run -a build/bench/open_block_probe            (a real window system)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "ui/main_window.h"

namespace {

using namespace quintor;

// The window's own dialogs, answered as a player would: the dialog is left open for a moment,
// then the file name is typed into it and confirmed; OK for every question.
class Player : public DialogPort {
  public:
    std::optional<QString> chooseKnowledgeFile(const QString& startFolder) override {
        QTimer::singleShot(30, [this] { confirm(); });
        return toolkit->chooseKnowledgeFile(startFolder);
    }
    bool askOkCancel(std::string_view) override { return true; }

    std::unique_ptr<ToolkitDialogs> toolkit;
    QString file;
    qint64 confirmedAt = -1;  // on `clock`
    const QElapsedTimer* clock = nullptr;

  private:
    void confirm() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            QTimer::singleShot(5, [this] { confirm(); });
            return;
        }
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
        confirmedAt = clock->nsecsElapsed();
        static_cast<QDialog*>(dialog)->accept();  // as Return in the name field does
    }
};

struct Gaps {
    double whole = 0;         // ms, the longest over the whole open
    double afterConfirm = 0;  // ms, the longest that ended after the file was confirmed
};

Gaps longestBlocks(const MainWindow& form, Player& player, const std::function<void()>& action) {
    QElapsedTimer clock;
    qint64 last = 0, whole = 0, after = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    auto note = [&](qint64 now) {
        whole = std::max(whole, now - last);
        if (player.confirmedAt >= 0)
            after = std::max(after, now - std::max(last, player.confirmedAt));
        last = now;
    };
    player.clock = &clock;
    player.confirmedAt = -1;
    QCoreApplication::processEvents();
    clock.start();
    QObject::connect(&tick, &QTimer::timeout, [&] { note(clock.nsecsElapsed()); });
    tick.start(1);
    action();
    while (form.accountCommandRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    note(clock.nsecsElapsed());
    return {double(whole) / 1e6, double(after) / 1e6};
}

// The program makes its file dialog at a quiet moment after the start (app/main.cpp); so does
// this probe, where the dialogs can.
template <class Dialogs>
void prepareAsTheProgramDoes(Dialogs& dialogs, const QString& folder) {
    if constexpr (requires { dialogs.prepareFileDialog(folder); })
        dialogs.prepareFileDialog(folder);
}

void waitWhileEncoding(const MainWindow& form) {
    while (form.accountCommandRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int tries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/");
    QFile mark(program + QString::fromLatin1(buildFolderMarker));
    if (!mark.open(QIODevice::WriteOnly)) return 1;
    Player player;
    MainWindowStart start;
    start.programFolder = program;
    start.appDataFolder = dir.path() + QStringLiteral("/appdata");
    start.dialogs = &player;
    MainWindow form(std::move(start));
    player.toolkit = std::make_unique<ToolkitDialogs>(&form);
    form.show();
    form.game().Timer2Timer();  // the menu
    auto* name = form.findChild<QLineEdit*>(QStringLiteral("nameEdit"));
    auto* password = form.findChild<QLineEdit*>(QStringLiteral("pwEdit"));
    auto* messageLine = form.findChild<QLabel*>(QStringLiteral("messageLine"));

    // Two files to open: one with a password, one without.
    const QString folder = program + QStringLiteral("quintordata/");
    const std::pair<const char*, const char*> owners[] = {{"Geheim", "geheim7"}, {"Open", ""}};
    for (auto [owner, secret] : owners) {
        form.setPlayerRole(PlayerRole::newPlayer);
        name->setText(QString::fromLatin1(owner));
        password->setText(QString::fromLatin1(secret));
        auto table = std::make_unique<KnowledgeTable>();
        table->patternCount = 1;  // something to save (an empty table deletes)
        form.game().setKnowledgeForTest(*table);
        form.findChild<widgets::PictureButton*>(QStringLiteral("saveIcon"))->onClick();
        waitWhileEncoding(form);
    }

    QElapsedTimer preparing;
    preparing.start();
    prepareAsTheProgramDoes(*player.toolkit, folder);
    std::printf("making the file dialog ahead: %.1f ms\n", double(preparing.nsecsElapsed()) / 1e6);
    std::vector<double> wholes, afters;
    for (int t = 0; t < tries; ++t) {
        const auto [owner, secret] = owners[t % 2];
        form.setPlayerRole(PlayerRole::newPlayer);
        name->setText(QStringLiteral("Ander"));
        password->setText(QString::fromLatin1(secret));
        player.file = folder + QString::fromLatin1(owner) + QStringLiteral(".fivo");
        auto* openIcon = form.findChild<widgets::PictureButton*>(QStringLiteral("openIcon"));
        const Gaps gaps = longestBlocks(form, player, [&] { openIcon->onClick(); });
        wholes.push_back(gaps.whole);
        afters.push_back(gaps.afterConfirm);
        std::printf("open %2d (%-6s): longest block %6.1f ms, after confirming %6.1f ms  (%s)\n",
                    t + 1, owner, gaps.whole, gaps.afterConfirm,
                    messageLine->text().toUtf8().constData());
    }
    const auto within =
        std::count_if(wholes.begin(), wholes.end(), [](double ms) { return ms <= 16; });
    std::sort(wholes.begin(), wholes.end());
    std::sort(afters.begin(), afters.end());
    std::printf(
        "%s: %lld of %d opens at most 16 ms; longest block median %.1f ms, worst %.1f ms; "
        "after confirming median %.1f ms, worst %.1f ms\n",
        qPrintable(QGuiApplication::platformName()), static_cast<long long>(within), tries,
        wholes[wholes.size() / 2], wholes.back(), afters[afters.size() / 2], afters.back());
    return 0;
}
