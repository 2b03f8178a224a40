// The main window's construction: its controls, room by room in the order they are created
// (the order is the tab order and the stacking), and the start-up of the game. The ports the
// engine and the store call are in main_window_ports.cpp, the window's handlers in
// main_window_handlers.cpp.
#include "ui/main_window.h"

#include <QApplication>
#include <QRegularExpressionValidator>
#include <QStandardPaths>

#include "assets/assets.h"
#include "store/password.h"
#include "ui/accessibility.h"
#include "ui/debug_window.h"

namespace quintor {

namespace {

QLabel* label(QWidget* parent, const QString& text, int left, int top,
              const widgets::Font* font = nullptr) {
    auto* l = new QLabel(text, parent);
    if (font) widgets::setFont(l, *font);
    widgets::place(l, left, top);
    return l;
}

widgets::SpeedButton* speedButton(QWidget* parent, const QString& text, const widgets::Font& font,
                                  int left, int top, int width, int height,
                                  const QString& hint = {}) {
    auto* b = new widgets::SpeedButton(parent);
    // Tab reaches every button of the window; the mouse leaves the focus where it was.
    b->setFocusPolicy(Qt::TabFocus);
    b->setText(text);
    widgets::setFont(b, font);
    widgets::place(b, left, top, width, height);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

// The picture at 1x and its version for the sharpest screen's device pixel ratio.
std::vector<QImage> picture(const char* name) {
    return assets::picture(name, qApp->devicePixelRatio());
}

}  // namespace

MainWindow::MainWindow(MainWindowStart start, QWidget* parent)
    : QWidget(parent),
      start_(std::move(start)),
      random_(start_.random ? std::move(start_.random) : std::make_unique<ClockRandom>()),
      game_(*this, *this, *random_),
      store_(*this, start_.dialogs ? *start_.dialogs : toolkitDialogs_) {
    setWindowTitle(QStringLiteral("Quintor"));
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
    // The password hash takes a good part of a second: the store's commands get the codes
    // made beforehand on a worker thread (runWithPasswordCodes).
    store_.encodePassword = [this](std::string_view password, std::string_view owner) {
        if (const std::optional<std::string>* made = passwordCodes_->find(password, owner))
            return *made;
        // The empty password's code is at hand; another one here is an owner the command did
        // not name (its file changed in between), encoded on this thread after all.
        if (!password.empty()) ++passwordsEncodedHere_;
        return encodePassword(password, owner);
    };
    createControls();
    makeAccessible(*this);
    animationTimer_.onTimer = [this] { game_.Timer1Timer(); };
    delayedEventTimer_.onTimer = [this] { game_.Timer2Timer(); };
    qApp->installEventFilter(this);
    FormCreate();
}

std::function<void()> MainWindow::unlessWaiting(std::function<void()> action) {
    return [this, action = std::move(action)] {
        if (!passwordBeingEncoded()) action();
    };
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    // The worker posts its codes to this window: it ends before the window does.
    if (passwordWorker_.joinable()) passwordWorker_.join();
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
    redball.setImage(picture("redball.png"));
    blueball.setImage(picture("blueball.png"));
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

// The window's surface, the file, hall-of-fame and help icons, and the logo.
void MainWindow::createToolbar() {
    surface = new widgets::PaintBox(this);
    surface->setBackground(windowColour);
    surface->setGeometry(0, 0, formWidth, formHeight);
    surface->setMouseTracking(true);
    surface->onPaint = [this] { FormPaint(); };
    surface->onMouseMove = [this](int, int) { FormMouseMove(); };

    auto icon = [this](const char* file, int left, int width, const QString& hint) {
        auto* p = new widgets::PictureButton(this);
        p->setPicture(picture(file));
        widgets::place(p, left, 8, width, 40);
        p->setToolTip(hint);
        p->setFocusPolicy(Qt::TabFocus);
        p->onMouseMove = [this, p] { OpenImageMouseMove(p); };
        return p;
    };
    openIcon = icon("open.png", 24, 68, QStringLiteral("openen"));
    openIcon->setCursor(Qt::PointingHandCursor);
    openIcon->onClick = unlessWaiting([this] { OpenImageClick(); });
    saveIcon = icon("save.png", 104, 68, QStringLiteral("bewaren"));
    saveIcon->onClick = unlessWaiting([this] { saveImageClick(); });
    hallOfFameIcon = icon("hof.png", 184, 62, QStringLiteral("ere-galerij"));
    hallOfFameIcon->onClick = unlessWaiting([this] { hofimageClick(); });
    helpIcon = icon("help.png", 264, 65, QStringLiteral("help / info"));
    helpIcon->onClick = unlessWaiting([this] { HelpImageClick(); });
    const widgets::Font small = arial(11);
    label(this, QStringLiteral("openen"), 32, 50, &small);
    label(this, QStringLiteral("bewaren"), 120, 50, &small);
    label(this, QStringLiteral("ere-galerij"), 192, 50, &small);
    label(this, QStringLiteral("help"), 280, 50, &small);

    logo = new widgets::PictureButton(this);
    logo->setPicture(picture("logo.png"));
    widgets::place(logo, 440, 16, 79, 19);
    logo->setToolTip(QStringLiteral("bezoek website"));
    logo->setCursor(Qt::PointingHandCursor);
    logo->onClick = [this] { korvelClick(); };
    label(this, QStringLiteral("software"), 440, 40);
}

void MainWindow::createBoard() {
    gamebox = new widgets::PaintBox(this);
    gamebox->setBackground(boardColour);
    widgets::place(gamebox, boardLeft, boardTop, boardPixels, boardPixels);
    gamebox->setMouseTracking(true);
    gamebox->onPaint = [this] { gameboxPaint(); };
    gamebox->onMouseMove = [this](int x, int y) { gameboxMouseMove(x, y); };
    gamebox->onMouseDown = [this](Qt::MouseButton, int, int) { gameboxMouseDown(); };
}

// The message line and the game button.
void MainWindow::createMessageLine() {
    messageLine = new QLabel(QStringLiteral("welkom bij Quintor, een zelflerend spel"), this);
    widgets::setFont(messageLine, arial(15));
    widgets::place(messageLine, 24, 616, 497, 17);

    gameBtn =
        speedButton(this, QStringLiteral("start"), arial(15, markerBlue, true), 536, 608, 169, 33);
    gameBtn->onClick = unlessWaiting([this] { game_.gameBtnClick(settings()); });
}

// Knowledge file and level, the name and the password.
void MainWindow::createAccountFields() {
    label(this, QStringLiteral("kennisfile"), 544, 8);
    roleText = new widgets::StaticText(this);
    widgets::setFont(roleText, arial(15, QColor(128, 0, 128), true));
    widgets::place(roleText, 544, 32, 81, 20);
    label(this, QStringLiteral("level"), 632, 20);
    levelText = new widgets::StaticText(this, Qt::AlignHCenter);
    widgets::setFont(levelText, arial(19, Qt::black, true));
    levelText->setText(QStringLiteral("0"));
    widgets::place(levelText, 664, 16, 41, 24);
    attackLevelLabel = new QLabel(QStringLiteral("="), this);
    widgets::setFont(attackLevelLabel, arial(13, markerRed, true));
    widgets::place(attackLevelLabel, 664, 44, 32, 16);

    label(this, QStringLiteral("nieuwe naam"), 544, 66);
    nameEdit = new QLineEdit(this);
    nameEdit->setMaxLength(nameMaxLength);
    // Typed keys are filtered on their way in; the validator keeps pasted or dropped text to
    // the same characters.
    nameEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,10}")), nameEdit));
    // Every change of the name must pass the account logic first (an owner who edits it becomes
    // a new player), and only typed keys do: the name cannot be pasted, dropped or composed.
    nameEdit->setContextMenuPolicy(Qt::NoContextMenu);
    nameEdit->setAcceptDrops(false);
    nameEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    widgets::setFont(nameEdit, arial(16, Qt::black, true));
    widgets::place(nameEdit, 544, 88, 161, 27);
    // The account logic hears of an edit only when the text really changed (a key the field
    // refuses, such as an 11th character or Backspace at its start, changes no role).
    connect(nameEdit, &QLineEdit::textEdited, this, [this] { nameEditChanged(); });
    connect(nameEdit, &QLineEdit::textChanged, this,
            [this] { nameBeforeEdit_ = nameEdit->text(); });
    label(this, QStringLiteral("password"), 544, 123);
    pwBtn = speedButton(this, QStringLiteral("OK"), arial(11, QColor(0, 128, 0), true), 680, 120,
                        24, 20, QStringLiteral("nieuw password verifiëren"));
    pwBtn->onClick = unlessWaiting([this] { pwBtnClick(); });
    pwEdit = new QLineEdit(this);
    pwEdit->setMaxLength(passwordMaxLength);
    pwEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[!#$%&*/0-9A-Za-z-]{0,10}")), pwEdit));
    pwEdit->setEchoMode(QLineEdit::Password);
    pwEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 8226"));
    widgets::place(pwEdit, 544, 144, 161, 27);
    // Tab goes from the name to the password and then to its "OK".
    QWidget::setTabOrder(pwEdit, pwBtn);
}

// "modus" and "eerste zet".
void MainWindow::createSettings() {
    modusgroup = new widgets::RadioGroup(
        QStringLiteral("modus"), {QStringLiteral("zelflerend"), QStringLiteral("2 spelers")}, this);
    widgets::place(modusgroup, 544, 184, 161, 65);
    modusgroup->onClick = [this] {
        dropFocus();
        game_.modusgroupClick(modusgroup->itemIndex() == 0 ? GameMode::selfLearning
                                                           : GameMode::twoPlayers);
    };
    move1group = new widgets::RadioGroup(
        QStringLiteral("eerste zet"), {QStringLiteral("speler"), QStringLiteral("computer")}, this);
    widgets::place(move1group, 544, 256, 161, 65);
    move1group->onClick = [this] { dropFocus(); };
}

// "foutpatronen": the browser's number and level, paging, mutations and deleting.
void MainWindow::createPatternBrowser() {
    patternBrowser = new widgets::GroupBox(QStringLiteral("foutpatronen"), this);
    widgets::setFont(patternBrowser, arial(13, markerRed));
    widgets::place(patternBrowser, 544, 328, 161, 177);
    label(patternBrowser, QStringLiteral("nr"), 56, 20);
    label(patternBrowser, QStringLiteral("level"), 112, 20);
    patternNumberText = new widgets::StaticText(patternBrowser, Qt::AlignRight);
    patternNumberText->setFont(arial(13, markerRed, true).toQFont());
    widgets::place(patternNumberText, 8, 40, 65, 25);
    patternLevelText = new widgets::StaticText(patternBrowser, Qt::AlignRight);
    patternLevelText->setFont(arial(13, markerRed, true).toQFont());
    widgets::place(patternLevelText, 80, 40, 65, 25);
    const widgets::Font paging = arial(16, Qt::black, true);
    firstPatternButton = speedButton(patternBrowser, QStringLiteral("I<"), paging, 8, 72, 33, 22,
                                     QStringLiteral("laagste"));
    previousPatternButton = speedButton(patternBrowser, QStringLiteral("<"), paging, 48, 72, 25, 22,
                                        QStringLiteral("vorige"));
    nextPatternButton = speedButton(patternBrowser, QStringLiteral(">"), paging, 80, 72, 25, 22,
                                    QStringLiteral("volgende"));
    lastPatternButton = speedButton(patternBrowser, QStringLiteral(">I"), paging, 112, 72, 31, 22,
                                    QStringLiteral("hoogste"));
    const std::pair<widgets::SpeedButton*, BrowseButton> pagers[] = {
        {firstPatternButton, BrowseButton::first},
        {previousPatternButton, BrowseButton::previous},
        {nextPatternButton, BrowseButton::next},
        {lastPatternButton, BrowseButton::last}};
    for (auto [button, tag] : pagers) {
        button->onMouseDown = unlessWaiting([this, tag] { game_.browserButtonDown(tag); });
    }
    previousPatternButton->onMouseUp = [this] { game_.browserButtonUp(); };
    nextPatternButton->onMouseUp = [this] { game_.browserButtonUp(); };
    mutationCheckBox = new QCheckBox(QStringLiteral("toon mutaties"), patternBrowser);
    widgets::setFont(mutationCheckBox, arial(13, markerBlue));
    widgets::place(mutationCheckBox, 8, 112, 97, 17);
    const widgets::Font deleting = arial(15, markerRed, true);
    deleteAllButton = speedButton(patternBrowser, QStringLiteral("X alle"), deleting, 8, 144, 65,
                                  22, QStringLiteral("alle kennis verwijderen"));
    deleteAllButton->onClick = unlessWaiting([this] {
        game_.deleteAllKnowledge();
        accountEvent(AccountEvent::knowledgeCleared);
    });
    deleteOneButton = speedButton(patternBrowser, QStringLiteral("X 1"), deleting, 80, 144, 65, 22,
                                  QStringLiteral("dit patroon verwijderen"));
    deleteOneButton->onClick = unlessWaiting([this] { game_.deleteBrowsedPattern(); });
}

// The ball of the side to move with "aan zet".
void MainWindow::createTurnIndicator() {
    toMoveBox = new widgets::PaintBox(this);
    toMoveBox->setBackground(windowColour);
    widgets::place(toMoveBox, 544, 512, 50, 50);
    toMoveLabel = label(this, QStringLiteral("aan zet"), 608, 512);
    toMoveLabel->hide();
}

void MainWindow::labelBall(widgets::Picture& ball, const QString& letter) {
    // The letter is drawn on each version of the ball, at that version's resolution.
    ball.drawOver([&](QImage& image) {
        widgets::Canvas c(&image);
        c.font = arial(18, Qt::white);
        c.font.name = QStringLiteral("arial");
        c.transparentText = true;
        c.textOut(20, 16, letter);
    });
}

void MainWindow::FormCreate() {
    labelBall(redball, QStringLiteral("R"));
    labelBall(blueball, QStringLiteral("B"));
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
    if (const std::optional<KnowledgeTable> opened =
            store_.initDataFolder(programFolder, start_.arguments, appDataFolder))
        game_.replaceKnowledge(*opened);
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

}  // namespace quintor
