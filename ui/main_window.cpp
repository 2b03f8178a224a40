// The main window itself: its construction (the parts in creation order, each in the file of
// what it shows), the start-up of the game, the message line and the game button, and the
// window's close.
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStandardPaths>

#include "ui/accessibility.h"
#include "ui/debug_window.h"
#include "ui/main_window_build.h"
#include "ui/words.h"

namespace quintor {

using build::label;
using build::speedButton;

MainWindow::MainWindow(MainWindowStart start, QWidget* parent)
    : QWidget(parent),
      start_(std::move(start)),
      random_(start_.random ? std::move(start_.random) : std::make_unique<ClockRandom>()),
      game_(*this, *this, *random_),
      dialogs_(start_.dialogs ? *start_.dialogs : toolkitDialogs_) {
    installAccessibility();
    setWindowTitle(wordsOf(TextId::windowTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(formWidth, formHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, windowColour);
    pal.setColor(QPalette::Button, windowColour);
    setPalette(pal);
    setFont(arial(13).toQFont());
    setMouseTracking(true);
    // A store command's outcome comes back to this thread (main_window_account.cpp).
    connect(&commandWatcher_, &QFutureWatcherBase::finished, this,
            &MainWindow::accountCommandFinished);
    createControls();
    readAsWindow(this);
    animationTimer_.onTimer = [this] { game_.Timer1Timer(); };
    delayedEventTimer_.onTimer = [this] { game_.Timer2Timer(); };
    watchInput();
    FormCreate();
}

MainWindow::~MainWindow() {
    // A store command under way writes the data folder: it ends before the window does, and
    // its outcome goes with the window.
    commandWatcher_.disconnect();
    commandWatcher_.waitForFinished();
}

void MainWindow::createControls() {
    createToolbar();
    createBoard();
    createMessageLine();
    createAccountFields();
    createSettings();
    createPatternBrowser();
    createTurnIndicator();
    nameControls();
    createDesktopKeys();
}

// The window sees every key before the focused control does, and while a command waits it
// takes no input: its filter watches the window and every control in it.
void MainWindow::watchInput() {
    installEventFilter(this);
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
}

// Every control is found by its name: tests, and whoever reads the widget tree.
void MainWindow::nameControls() {
    const std::pair<QObject*, const char*> controls[] = {
        {surface, "surface"},
        {openIcon, "openIcon"},
        {saveIcon, "saveIcon"},
        {hallOfFameIcon, "hallOfFameIcon"},
        {helpIcon, "helpIcon"},
        {logo, "logo"},
        {gamebox, "gamebox"},
        {messageLine, "messageLine"},
        {gameBtn, "gameBtn"},
        {roleText, "roleText"},
        {levelText, "levelText"},
        {attackLevelLabel, "attackLevelLabel"},
        {nameEdit, "nameEdit"},
        {pwBtn, "pwBtn"},
        {pwEdit, "pwEdit"},
        {modusgroup, "modusgroup"},
        {move1group, "move1group"},
        {patternBrowser, "patternBrowser"},
        {patternNumberText, "patternNumberText"},
        {patternLevelText, "patternLevelText"},
        {firstPatternButton, "firstPatternButton"},
        {previousPatternButton, "previousPatternButton"},
        {nextPatternButton, "nextPatternButton"},
        {lastPatternButton, "lastPatternButton"},
        {mutationCheckBox, "mutationCheckBox"},
        {deleteAllButton, "deleteAllButton"},
        {deleteOneButton, "deleteOneButton"},
        {toMoveBox, "toMoveBox"},
        {toMoveLabel, "toMoveLabel"},
    };
    for (const auto& [control, name] : controls) control->setObjectName(QLatin1String(name));
}

// The message line and the game button.
void MainWindow::createMessageLine() {
    messageLine = new QLabel(wordsOf(TextId::welcomeToQuintor), this);
    widgets::setFont(messageLine, arial(15));
    widgets::place(messageLine, 24, 616, 497, 17);
    readAsStatusLine(messageLine);

    gameBtn =
        speedButton(this, wordsOf(TextId::start), arial(15, markerBlue, true), 536, 608, 169, 33);
    gameBtn->onClick = unlessWaiting([this] { game_.gameBtnClick(settings()); });
}

void MainWindow::FormCreate() {
    game_.initialise();
    setPlayerRole(PlayerRole::newPlayer);
    // The data folder, and the knowledge file named on the command line: its load message
    // stands until the menu replaces it.
    const QString programFolder = start_.programFolder.isEmpty()
                                      ? QCoreApplication::applicationDirPath()
                                      : start_.programFolder;
    const QString appDataFolder =
        start_.appDataFolder.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            : start_.appDataFolder;
    // Before the window shows: nothing to lock yet, and no hash (the password field is empty).
    applyAccountOutcome(store_.start(programFolder, start_.arguments, appDataFolder, *typed()));
    game_.scheduleEvent(GameEvent::startupOver, startupDelayMs);
}

void MainWindow::setSideWindows(HelpWindow* help, HallOfFameWindow* hallOfFame,
                                DebugWindow* debug) {
    helpform_ = help;
    hofform_ = hallOfFame;
    debugform_ = debug;
    game_.setLookupObserver(debug);
}

void MainWindow::setSideWindows(std::function<HelpWindow*()> help,
                                std::function<HallOfFameWindow*()> hallOfFame,
                                std::function<DebugWindow*()> debug) {
    helpform_ = std::move(help);
    hofform_ = std::move(hallOfFame);
    debugform_ = std::move(debug);
}

// ---- The message line, the game button and the status fields

void MainWindow::showMessage(int style, std::string_view text) {
    if (style == styleBlack || style == styleRed) {
        QPalette pal = messageLine->palette();
        pal.setColor(QPalette::WindowText, style == styleRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
        messageLine->setPalette(pal);
    }
    messageLine->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (auto* a = BoardAccessibility::of(gamebox)) a->messageShown(messageLine->text());
}

void MainWindow::gameStarted() {
    gamebox->setFocusPolicy(Qt::TabFocus);
    gamebox->invalidate();
    gameBtn->setText(wordsOf(TextId::stop));
    for (QWidget* w : {static_cast<QWidget*>(nameEdit), static_cast<QWidget*>(pwEdit),
                       static_cast<QWidget*>(modusgroup), static_cast<QWidget*>(move1group),
                       static_cast<QWidget*>(patternBrowser)})
        w->setEnabled(false);
    patternLevelText->clear();
    patternNumberText->clear();
}

void MainWindow::menuShown(bool selfLearning) {
    // The board is a tab stop only during a game.
    if (gamebox->hasFocus()) gamebox->clearFocus();
    gamebox->setFocusPolicy(Qt::NoFocus);
    gameBtn->setText(wordsOf(TextId::start));
    modusgroup->setEnabled(true);
    nameEdit->setEnabled(selfLearning && store_.role() != PlayerRole::user);
    pwEdit->setEnabled(selfLearning);
    move1group->setEnabled(selfLearning);
    patternBrowser->setEnabled(true);
}

void MainWindow::pauseShown(bool waiting) {
    if (waiting) {
        captionBeforePause_ = gameBtn->text();
        gameBtn->setText(wordsOf(TextId::continueOn));
        tell(wordsOf(TextId::pausePress));
    } else {
        gameBtn->setText(captionBeforePause_);
    }
}

void MainWindow::levelShown(unsigned level) {
    showLevel(level);
}

void MainWindow::showLevel(unsigned level) {
    const QString text = QString::number(level);
    if (levelText->text() == text) return;
    levelText->setText(text);
    tell(wordsOf(TextId::levelIs).arg(level));
}

void MainWindow::attackLevelShown(std::optional<unsigned> level) {
    const QString text = level ? QString::number(*level) : QString();
    if (level && attackLevelLabel->text() != text) tell(wordsOf(TextId::attackLevelIs).arg(*level));
    attackLevelLabel->setText(text);
}

// ---- Closing

void MainWindow::closingPauseOver() {
    closeConfirmed_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The pause after saving is over, or a second close came during it: close at once.
    if (closeConfirmed_ || game_.closingPauseRunning()) {
        event->accept();
        return;
    }
    // A close during a learning pause ends the pauses first: the changes still to be shown go
    // by at once, the level and the final position are shown, and the close comes again.
    if (game_.learningPaused()) {
        event->ignore();
        game_.finishLearningPauses();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

// ---- TimerPort

void MainWindow::setTimerInterval(TimerId id, unsigned milliseconds) {
    timer(id).setInterval(milliseconds);
}
unsigned MainWindow::timerInterval(TimerId id) const {
    return timer(id).interval();
}
void MainWindow::setTimerEnabled(TimerId id, bool enabled) {
    timer(id).setEnabled(enabled);
}
bool MainWindow::timerEnabled(TimerId id) const {
    return timer(id).enabled();
}

}  // namespace quintor
