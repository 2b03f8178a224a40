// Program entry: the application object, the game's random source, the main window, the three
// side windows (made when first shown) and the message loop.
#include <QApplication>
#include <QFont>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <utility>

#include "app/close_request.h"
#include "app/side_windows.h"
#include "store/password.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

namespace {

// QUINTOR_RANDOM_SEED fixes the computer's free choices, so a scripted run replays exactly.
std::optional<std::uint32_t> seedFromEnvironment() {
    bool ok = false;
    const uint seed = qEnvironmentVariable("QUINTOR_RANDOM_SEED").toUInt(&ok);
    if (!ok) return std::nullopt;
    return static_cast<std::uint32_t>(seed);
}

// Runs `work` a while after the window is first exposed (and so drawn): on the start-up
// screen, well before it gives way to the menu.
class AfterFirstFrame : public QObject {
  public:
    static constexpr int delayMs = 250;
    static_assert(delayMs < int(quintor::startupDelayMs) / 2);

    AfterFirstFrame(QWindow* window, std::function<void()> work) : work_(std::move(work)) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && work_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(delayMs, this, std::exchange(work_, nullptr));
        }
        return false;
    }

  private:
    std::function<void()> work_;
};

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

    // The window's dialogs, made before it: the file dialog is made at the first quiet moment.
    quintor::ToolkitDialogs dialogs(nullptr);
    quintor::MainWindowStart start;
    start.dialogs = &dialogs;
    start.arguments = QCoreApplication::arguments().mid(1);
    // The computer's free choices: seeded from the clock before each one, unless fixed.
    start.random = std::make_unique<quintor::ClockRandom>(seedFromEnvironment());
    quintor::MainWindow form(std::move(start));
    dialogs.setParent(&form);
    // The side windows are made when first shown; the debug view's lookups are kept till then.
    quintor::SideWindows side(form.game().moves());
    form.setSideWindows([&side] { return side.help(); }, [&side] { return side.hallOfFame(); },
                        [&side] { return side.debug(); });
    form.game().setLookupObserver(&side);
    form.show();
    // The file dialog is made while the start-up screen shows (the window has drawn its first
    // frame and takes no input yet), so that the first open does not wait for it either.
    AfterFirstFrame prepare(form.windowHandle(), [&form, &dialogs] {
        const quintor::DataPaths& paths = form.store().dataPaths();
        dialogs.prepareFileDialog(paths.dataFolder.isEmpty() ? paths.programFolder
                                                             : paths.dataFolder);
    });
    quintor::closeOnTerminationSignals(&form);
    return app.exec();
}
