// The main window's construction: its controls, room by room in the order they are created
// (the order is the tab order and the stacking), and the start-up of the game. The ports the
// engine and the store call are in unit1_ports.cpp, the window's handlers in unit1_handlers.cpp.
#include "ui/unit1.h"

#include <QApplication>
#include <QRegularExpressionValidator>
#include <QStandardPaths>

#include "store/password.h"
#include "ui/accessibility.h"
#include "ui/debug_unit.h"

namespace quintor {

namespace {

// Adds a QLabel child of parent at left and top. With no font given, the label keeps the font it
// inherits from its parent.
QLabel* label(QWidget* parent, const QString& text, int left, int top,
              const vcl::Font* font = nullptr) {
    auto* l = new QLabel(text, parent);
    if (font) vcl::setFont(l, *font);
    vcl::place(l, left, top);
    return l;
}

// Adds a speed button with its caption, font and place. An empty hint sets no tooltip.
vcl::SpeedButton* speedButton(QWidget* parent, const QString& text, const vcl::Font& font, int left,
                              int top, int width, int height, const QString& hint = {}) {
    auto* b = new vcl::SpeedButton(parent);
    b->setText(text);
    vcl::setFont(b, font);
    vcl::place(b, left, top, width, height);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

// The picture at 1x and its versions for screens of device pixel ratio 2 and 3.
std::vector<QImage> picture(const char* name) {
    // The name is appended to the resource prefix, so "redball.png" loads from
    // ":/pictures/redball.png".
    return vcl::loadVersions(QStringLiteral(":/pictures/") + name);
}

}  // namespace

// The initializers depend on each other. random_ takes the source from start_ or makes a
// ClockRandom, game_ needs *random_, and store_ needs game_.knowledge and either start_'s dialogs
// or toolkitDialogs_. C++ constructs members in declaration order, so these members must be
// declared in this order.
TForm1::TForm1(FormStart start, QWidget* parent)
    : QWidget(parent),
      start_(std::move(start)),
      random_(start_.random ? std::move(start_.random) : std::make_unique<ClockRandom>()),
      game_(*this, *this, *random_),
      store_(game_.knowledge, *this, start_.dialogs ? *start_.dialogs : toolkitDialogs_) {
    setWindowTitle(QStringLiteral("Quintor"));
    // The customized flags give a title bar with a system menu and only minimize and close
    // buttons. Together with the fixed size, the window cannot be resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(formWidth, formHeight);
    // The Window and Button roles both take windowColour, so buttons share the background's
    // colour.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, windowColour);
    pal.setColor(QPalette::Button, windowColour);
    setPalette(pal);
    setFont(arial(13).toQFont());
    setMouseTracking(true);
    // All controls exist before makeAccessible runs over the window and before FormCreate, which
    // letters the balls and starts the game.
    createControls();
    makeAccessible(*this);
    // Both timers only forward to the game.
    Timer1.onTimer = [this] { game_.Timer1Timer(); };
    Timer2.onTimer = [this] { game_.Timer2Timer(); };
    // The filter sees the events of the whole application, not just this window's, and the
    // destructor removes it again.
    qApp->installEventFilter(this);
    // FormCreate runs last, once the controls, timers and filter are in place.
    FormCreate();
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
}

// The ball pictures load after every room is built, and FormCreate letters them later.
void TForm1::createControls() {
    createToolbar();
    createBoard();
    createMessageLine();
    createAccountFields();
    createSettings();
    createPatternBrowser();
    createTurnIndicator();
    redball.setImage(picture("redball.png"));
    blueball.setImage(picture("blueball.png"));
}

// The window's surface, the file, hall-of-fame and help icons, and the logo.
void TForm1::createToolbar() {
    surface = new vcl::PaintBox(this);
    surface->setBackground(windowColour);
    surface->setGeometry(0, 0, formWidth, formHeight);
    surface->setMouseTracking(true);
    surface->onPaint = [this] { FormPaint(); };
    surface->onMouseMove = [this](int, int) { FormMouseMove(); };

    // Each icon sits in the toolbar row at top 8 and is 40 pixels high. Its mouse-move handler
    // passes the icon itself, so OpenImageMouseMove knows which icon to frame.
    auto icon = [this](const char* file, int left, int width, const QString& hint) {
        auto* p = new vcl::PictureButton(this);
        p->setPicture(picture(file));
        vcl::place(p, left, 8, width, 40);
        p->setToolTip(hint);
        p->onMouseMove = [this, p] { OpenImageMouseMove(p); };
        return p;
    };
    OpenImage = icon("open.png", 24, 68, QStringLiteral("openen"));
    // Only the open icon gets the pointing-hand cursor.
    OpenImage->setCursor(Qt::PointingHandCursor);
    OpenImage->onClick = [this] { OpenImageClick(); };
    saveImage = icon("save.png", 104, 68, QStringLiteral("bewaren"));
    saveImage->onClick = [this] { saveImageClick(); };
    hofimage = icon("hof.png", 184, 62, QStringLiteral("ere-galerij"));
    hofimage->onClick = [this] { hofimageClick(); };
    HelpImage = icon("help.png", 264, 65, QStringLiteral("help / info"));
    HelpImage->onClick = [this] { HelpImageClick(); };
    const vcl::Font small = arial(11);
    // The captions sit under their icons at top 50, in the smaller font.
    label(this, QStringLiteral("openen"), 32, 50, &small);
    label(this, QStringLiteral("bewaren"), 120, 50, &small);
    label(this, QStringLiteral("ere-galerij"), 192, 50, &small);
    label(this, QStringLiteral("help"), 280, 50, &small);

    korvel = new vcl::PictureButton(this);
    korvel->setPicture(picture("logo.png"));
    vcl::place(korvel, 440, 16, 79, 19);
    korvel->setToolTip(QStringLiteral("bezoek website"));
    korvel->setCursor(Qt::PointingHandCursor);
    korvel->onClick = [this] { korvelClick(); };
    label(this, QStringLiteral("software"), 440, 40);
}

void TForm1::createBoard() {
    gamebox = new vcl::PaintBox(this);
    gamebox->setBackground(boardColour);
    vcl::place(gamebox, boardLeft, boardTop, boardPixels, boardPixels);
    gamebox->setMouseTracking(true);
    gamebox->onPaint = [this] { gameboxPaint(); };
    gamebox->onMouseMove = [this](int x, int y) { gameboxMouseMove(x, y); };
    // The pressed button and the position are dropped, since gameboxMouseDown takes no arguments.
    gamebox->onMouseDown = [this](Qt::MouseButton, int, int) { gameboxMouseDown(); };
}

// The message line and the game button.
void TForm1::createMessageLine() {
    msglabel = new QLabel(QStringLiteral("welkom bij Quintor, een zelflerend spel"), this);
    vcl::setFont(msglabel, arial(15));
    vcl::place(msglabel, 24, 616, 497, 17);

    gameBtn =
        speedButton(this, QStringLiteral("start"), arial(15, markerBlue, true), 536, 608, 169, 33);
    // A click goes straight to the game, whatever the button's caption.
    gameBtn->onClick = [this] { game_.gameBtnClick(); };
}

// Knowledge file and level, the name and the password.
void TForm1::createAccountFields() {
    label(this, QStringLiteral("kennisfile"), 544, 8);
    KNtext = new vcl::StaticText(this);
    vcl::setFont(KNtext, arial(15, QColor(128, 0, 128), true));
    vcl::place(KNtext, 544, 32, 81, 20);
    label(this, QStringLiteral("level"), 632, 20);
    leveltext = new vcl::StaticText(this, Qt::AlignHCenter);
    vcl::setFont(leveltext, arial(19, Qt::black, true));
    leveltext->setText(QStringLiteral("0"));
    vcl::place(leveltext, 664, 16, 41, 24);
    xlabel = new QLabel(QStringLiteral("="), this);
    vcl::setFont(xlabel, arial(13, markerRed, true));
    vcl::place(xlabel, 664, 44, 32, 16);

    label(this, QStringLiteral("nieuwe naam"), 544, 66);
    nameEdit = new QLineEdit(this);
    // Both limits hold. The validator allows at most 10 letters or digits whatever nameMaxLength
    // is, and it accepts an empty name.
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
    vcl::setFont(nameEdit, arial(16, Qt::black, true));
    vcl::place(nameEdit, 544, 88, 161, 27);
    // The account logic hears of an edit only when the text really changed (a key the field
    // refuses, such as an 11th character or Backspace at its start, changes no role).
    connect(nameEdit, &QLineEdit::textEdited, this, [this] { nameEditChanged(); });
    // nameBeforeEdit_ follows every change of the text, whether typed or set by code.
    connect(nameEdit, &QLineEdit::textChanged, this,
            [this] { nameBeforeEdit_ = nameEdit->text(); });
    label(this, QStringLiteral("password"), 544, 123);
    pwBtn = speedButton(this, QStringLiteral("OK"), arial(11, QColor(0, 128, 0), true), 680, 120,
                        24, 20, QStringLiteral("nieuw password verifiëren"));
    pwBtn->onClick = [this] { pwBtnClick(); };
    pwEdit = new QLineEdit(this);
    // As with the name, the validator caps the password at 10 characters and allows it to be
    // empty. The characters are letters, digits and the listed signs.
    pwEdit->setMaxLength(passwordMaxLength);
    pwEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[!#$%&*/0-9A-Za-z-]{0,10}")), pwEdit));
    pwEdit->setEchoMode(QLineEdit::Password);
    // The style sheet property takes the Unicode code point of the character shown in place of
    // each hidden one.
    pwEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 8226"));
    // The password field takes focus only by a click, so Tab passes over it.
    pwEdit->setFocusPolicy(Qt::ClickFocus);
    vcl::place(pwEdit, 544, 144, 161, 27);
}

// "modus" and "eerste zet".
void TForm1::createSettings() {
    modusgroup = new vcl::RadioGroup(
        QStringLiteral("modus"), {QStringLiteral("zelflerend"), QStringLiteral("2 spelers")}, this);
    vcl::place(modusgroup, 544, 184, 161, 65);
    // Both groups only tell the game that they were clicked, passing no index.
    modusgroup->onClick = [this] { game_.modusgroupClick(); };
    move1group = new vcl::RadioGroup(QStringLiteral("eerste zet"),
                                     {QStringLiteral("speler"), QStringLiteral("computer")}, this);
    vcl::place(move1group, 544, 256, 161, 65);
    move1group->onClick = [this] { game_.move1groupClick(); };
}

// "foutpatronen": the browser's number and level, paging, mutations and deleting.
void TForm1::createPatternBrowser() {
    EPgroupBox = new vcl::GroupBox(QStringLiteral("foutpatronen"), this);
    vcl::setFont(EPgroupBox, arial(13, markerRed));
    vcl::place(EPgroupBox, 544, 328, 161, 177);
    label(EPgroupBox, QStringLiteral("nr"), 56, 20);
    label(EPgroupBox, QStringLiteral("level"), 112, 20);
    EPNrText = new vcl::StaticText(EPgroupBox, Qt::AlignRight);
    EPNrText->setFont(arial(13, markerRed, true).toQFont());
    vcl::place(EPNrText, 8, 40, 65, 25);
    EPlevelText = new vcl::StaticText(EPgroupBox, Qt::AlignRight);
    EPlevelText->setFont(arial(13, markerRed, true).toQFont());
    vcl::place(EPlevelText, 80, 40, 65, 25);
    const vcl::Font paging = arial(16, Qt::black, true);
    EP1Btn = speedButton(EPgroupBox, QStringLiteral("I<"), paging, 8, 72, 33, 22,
                         QStringLiteral("laagste"));
    EPprevBtn = speedButton(EPgroupBox, QStringLiteral("<"), paging, 48, 72, 25, 22,
                            QStringLiteral("vorige"));
    EPnextBtn = speedButton(EPgroupBox, QStringLiteral(">"), paging, 80, 72, 25, 22,
                            QStringLiteral("volgende"));
    EPlastBtn = speedButton(EPgroupBox, QStringLiteral(">I"), paging, 112, 72, 31, 22,
                            QStringLiteral("hoogste"));
    const std::pair<vcl::SpeedButton*, std::uint8_t> pagers[] = {{EP1Btn, browseFirst},
                                                                 {EPprevBtn, browsePrevious},
                                                                 {EPnextBtn, browseNext},
                                                                 {EPlastBtn, browseLast}};
    for (auto [button, tag] : pagers) {
        // Paging reacts to the press, not to a click, with the tag paired with each button in the
        // table above.
        button->onMouseDown = [this, tag] { game_.browserButtonDown(tag); };
    }
    // Only previous and next report the release.
    EPprevBtn->onMouseUp = [this] { game_.browserButtonUp(); };
    EPnextBtn->onMouseUp = [this] { game_.browserButtonUp(); };
    mutationCheckBox = new QCheckBox(QStringLiteral("toon mutaties"), EPgroupBox);
    vcl::setFont(mutationCheckBox, arial(13, markerBlue));
    vcl::place(mutationCheckBox, 8, 112, 97, 17);
    const vcl::Font deleting = arial(15, markerRed, true);
    KNdeleteBtn = speedButton(EPgroupBox, QStringLiteral("X alle"), deleting, 8, 144, 65, 22,
                              QStringLiteral("alle kennis verwijderen"));
    // The knowledge is deleted before the account hears of it.
    KNdeleteBtn->onClick = [this] {
        game_.deleteAllKnowledge();
        accountEvent(AccountEvent::knowledgeCleared);
    };
    KNdelete1Btn = speedButton(EPgroupBox, QStringLiteral("X 1"), deleting, 80, 144, 65, 22,
                               QStringLiteral("dit patroon verwijderen"));
    // Deleting one pattern raises no account event.
    KNdelete1Btn->onClick = [this] { game_.deleteBrowsedPattern(); };
}

// The ball of the side to move with "aan zet".
void TForm1::createTurnIndicator() {
    movecolorbox = new vcl::PaintBox(this);
    movecolorbox->setBackground(windowColour);
    vcl::place(movecolorbox, 544, 512, 50, 50);
    Label3 = label(this, QStringLiteral("aan zet"), 608, 512);
    // The caption starts hidden beside the empty ball box.
    Label3->hide();
}

void TForm1::labelBall(vcl::Picture& ball, const QString& letter) {
    // The letter is drawn on each version of the ball, at that version's resolution.
    ball.drawOver([&](QImage& image) {
        vcl::Canvas c(&image);
        // The letter is written in white arial(18) at offset 20, 16 of each image. Transparent
        // text leaves the ball visible around the glyphs.
        c.font = arial(18, Qt::white);
        c.font.name = QStringLiteral("arial");
        c.transparentText = true;
        c.textOut(20, 16, letter);
    });
}

void TForm1::FormCreate() {
    // The balls must already hold their pictures, which createControls loaded in the constructor.
    labelBall(redball, QStringLiteral("R"));
    labelBall(blueball, QStringLiteral("B"));
    // The game is initialised and the role set to a new player before the store starts on the data
    // folder.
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
    // The command-line arguments go to the store together with both folders.
    store_.initDataFolder(programFolder, start_.arguments, appDataFolder);
    // The end of start-up reaches the game as an event after startupDelayMs.
    game_.scheduleEvent(GameEvent::startupOver, startupDelayMs);
}

void TForm1::setSideWindows(Thelpform* help, Thofform* hallOfFame, Tdebugform* debug) {
    // The side windows are only stored here. The debug window also becomes the game's lookup
    // observer.
    helpform_ = help;
    hofform_ = hallOfFame;
    debugform_ = debug;
    game_.setLookupObserver(debug);
}

}  // namespace quintor
