// Program entry: the application object, the game's random source, the main window, the three
// hidden side windows and the message loop.
#include <QApplication>
#include <QFont>
#include <cstdlib>

#include "app/close_request.h"
#include "store/password.h"
#include "ui/debug_window.h"
#include "ui/dialogs.h"
#include "ui/hall_of_fame_window.h"
#include "ui/help_window.h"
#include "ui/main_window.h"

namespace {

// QUINTOR_RANDOM_SEED fixes the computer's free choices, so a scripted run replays exactly.
std::optional<std::uint32_t> seedFromEnvironment() {
    bool ok = false;
    const uint seed = qEnvironmentVariable("QUINTOR_RANDOM_SEED").toUInt(&ok);
    if (!ok) return std::nullopt;
    return static_cast<std::uint32_t>(seed);
}

}  // namespace

int main(int argc, char* argv[]) {
    // A typed password passes through memory: it never ends up in a core file.
    quintor::disableCoreDumps();
    QApplication app(argc, argv);
    // On Wayland the compositor finds the launcher entry, and so the name and icon, by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quintor.Quintor"));
    // The standard dialogs speak Dutch like the rest of the window.
    quintor::installDutchTranslation(app);
    // The window's texts are placed by pixel for Arial; Liberation Sans has the same metrics.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("arial"), QStringLiteral("Liberation Sans"));

    quintor::MainWindowStart start;
    start.arguments = QCoreApplication::arguments().mid(1);
    // The computer's free choices: seeded from the clock before each one, unless fixed.
    start.random = std::make_unique<quintor::ClockRandom>(seedFromEnvironment());
    quintor::MainWindow form(std::move(start));
    quintor::HelpWindow helpform;
    quintor::HallOfFameWindow hofform;
    quintor::DebugWindow debugform(form.game().moves());
    // Only the main window keeps the program running.
    for (QWidget* side : {static_cast<QWidget*>(&helpform), static_cast<QWidget*>(&hofform),
                          static_cast<QWidget*>(&debugform)}) {
        side->setAttribute(Qt::WA_QuitOnClose, false);
    }
    form.setSideWindows(&helpform, &hofform, &debugform);
    form.show();
    quintor::closeOnTerminationSignals(&form);
    return app.exec();
}
