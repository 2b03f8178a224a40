// How long the main window's thread stops handling events while a password is encoded: during
// "OK" on another owner's file, opening a password-protected file and saving with a password.
// Each action runs twice: with the store encoding on the window's thread, and with the codes
// made beforehand on a worker (the window's way); a 1 ms timer's longest gap is the longest block.
// Offscreen, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/window_block_probe
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "store/password.h"
#include "ui/main_window.h"

namespace {

using namespace quintor;

class Dialogs : public DialogPort {
  public:
    std::optional<QString> chooseKnowledgeFile(const QString&) override { return file; }
    bool askOkCancel(std::string_view) override { return true; }
    std::optional<QString> file;
};

// The longest time between two ticks of a 1 ms timer while `action` runs, and the command it
// started has its password codes and is done, in milliseconds.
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
    tick.start(1);
    QCoreApplication::processEvents();
    clock.start();
    action();
    while (form.passwordBeingEncoded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    longest = std::max(longest, clock.nsecsElapsed() - last);
    return double(longest) / 1e6;
}

void typeInto(QLineEdit* field, const char* text) {
    field->setText(QString::fromLatin1(text));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString program = dir.path() + QStringLiteral("/");
    QFile mark(program + QString::fromLatin1(buildFolderMarker));
    if (!mark.open(QIODevice::WriteOnly)) return 1;
    for (const bool aside : {false, true}) {
        Dialogs dialogs;
        MainWindowStart start;
        start.programFolder = program;
        start.appDataFolder = dir.path() + QStringLiteral("/appdata");
        start.dialogs = &dialogs;
        MainWindow form(std::move(start));
        if (!aside) form.store().encodePassword = quintor::encodePassword;
        form.show();
        form.game().Timer2Timer();  // the menu
        const QString name = aside ? QStringLiteral("Aside") : QStringLiteral("Inline");
        const QString file = program + QStringLiteral("quintordata/") + name + ".fivo";
        typeInto(form.findChild<QLineEdit*>(QStringLiteral("nameEdit")), qPrintable(name));
        typeInto(form.findChild<QLineEdit*>(QStringLiteral("pwEdit")), "geheim7");
        auto table = std::make_unique<KnowledgeTable>();
        table->patternCount = 1;  // something to save (an empty table deletes)
        form.game().setKnowledgeForTest(*table);
        const double save = longestBlock(form, [&] { form.saveImageClick(); });
        const std::string saved =
            form.findChild<QLabel*>(QStringLiteral("messageLine"))->text().toStdString();
        // A wrong password in the field: opening computes its code and finds it wrong.
        typeInto(form.findChild<QLineEdit*>(QStringLiteral("pwEdit")), "fout");
        dialogs.file = file;
        form.store().setPlayerRole(PlayerRole::newPlayer);
        form.setNameText("Other");
        const double open = longestBlock(form, [&] { form.OpenImageClick(); });
        typeInto(form.findChild<QLineEdit*>(QStringLiteral("pwEdit")), "geheim7");
        const double ok = longestBlock(form, [&] { form.pwBtnClick(); });
        std::printf(
            "%-24s save %7.1f ms   open %7.1f ms   OK %7.1f ms   (%s; %s)\n",
            aside ? "off the window thread:" : "on the window thread:", save, open, ok,
            saved.c_str(),
            form.findChild<QLabel*>(QStringLiteral("messageLine"))->text().toUtf8().constData());
    }
    return 0;
}
