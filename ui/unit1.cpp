#include "ui/unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>

#include "store/password.h"
#include "ui/accessibility.h"
#include "ui/debug_unit.h"
#include "ui/help_unit.h"
#include "ui/hof_unit.h"

#ifndef QUINTOR_WEBSITE
#define QUINTOR_WEBSITE "https://example.org/"
#endif

namespace quintor {

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names, passwords and role words are single-byte texts.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

vcl::Font arial(int height, QColor color = Qt::black, bool bold = false) {
    vcl::Font f;
    f.height = height;
    f.color = color;
    f.bold = bold;
    return f;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top,
              const vcl::Font* font = nullptr) {
    auto* l = new QLabel(text, parent);
    if (font) vcl::setFont(l, *font);
    vcl::place(l, left, top);
    return l;
}

vcl::SpeedButton* speedButton(QWidget* parent, const QString& text, const vcl::Font& font, int left,
                              int top, int width, int height, const QString& hint = {}) {
    auto* b = new vcl::SpeedButton(parent);
    b->setText(text);
    vcl::setFont(b, font);
    vcl::place(b, left, top, width, height);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

QImage picture(const char* name) {
    return QImage(QStringLiteral(":/pictures/") + name);
}

// Key codes of the board and menu keys.
constexpr int keyEnter = 13;
constexpr int keyLeft = 37;
constexpr int keyUp = 38;
constexpr int keyRight = 39;
constexpr int keyDown = 40;
constexpr int keyDelete = 46;
constexpr int keyOther = 0;

int keyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return keyEnter;
        case Qt::Key_Left:
            return keyLeft;
        case Qt::Key_Up:
            return keyUp;
        case Qt::Key_Right:
            return keyRight;
        case Qt::Key_Down:
            return keyDown;
        case Qt::Key_Delete:
            return keyDelete;
        default:
            // Qt names printable keys by their character ('.' is 46, like Delete): every other
            // key gets a code that no handler acts on.
            return keyOther;
    }
}

}  // namespace

TForm1::TForm1(FormStart start, QWidget* parent)
    : QWidget(parent),
      start_(std::move(start)),
      random_(start_.randomSeed),
      game_(*this, *this, random_),
      store_(game_.knowledge, *this, start_.dialogs ? *start_.dialogs : toolkitDialogs_) {
    setWindowTitle(QStringLiteral("Quintor"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(719, 652);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, windowColour);
    pal.setColor(QPalette::Button, windowColour);
    setPalette(pal);
    setFont(arial(13).toQFont());
    setMouseTracking(true);
    createControls();
    makeAccessible(*this);
    Timer1.onTimer = [this] { game_.Timer1Timer(); };
    Timer2.onTimer = [this] { game_.Timer2Timer(); };
    qApp->installEventFilter(this);
    FormCreate();
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
}

void TForm1::createControls() {
    surface = new vcl::PaintBox(this);
    surface->setBackground(windowColour);
    surface->setGeometry(0, 0, 719, 652);
    surface->setMouseTracking(true);
    surface->onPaint = [this] { FormPaint(); };
    surface->onMouseMove = [this](int, int) { FormMouseMove(); };

    auto icon = [this](const char* file, int left, int width, const QString& hint) {
        auto* p = new vcl::PictureButton(this);
        p->setPicture(picture(file));
        vcl::place(p, left, 8, width, 40);
        p->setToolTip(hint);
        p->onMouseMove = [this, p] { OpenImageMouseMove(p); };
        return p;
    };
    OpenImage = icon("open.png", 24, 68, QStringLiteral("openen"));
    OpenImage->setCursor(Qt::PointingHandCursor);
    OpenImage->onClick = [this] { OpenImageClick(); };
    saveImage = icon("save.png", 104, 68, QStringLiteral("bewaren"));
    saveImage->onClick = [this] { saveImageClick(); };
    hofimage = icon("hof.png", 184, 62, QStringLiteral("ere-galerij"));
    hofimage->onClick = [this] { hofimageClick(); };
    HelpImage = icon("help.png", 264, 65, QStringLiteral("help / info"));
    HelpImage->onClick = [this] { HelpImageClick(); };
    const vcl::Font small = arial(11);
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

    gamebox = new vcl::PaintBox(this);
    gamebox->setBackground(boardColour);
    vcl::place(gamebox, boardLeft, boardTop, boardPixels, boardPixels);
    gamebox->setMouseTracking(true);
    gamebox->onPaint = [this] { gameboxPaint(); };
    gamebox->onMouseMove = [this](int x, int y) { gameboxMouseMove(x, y); };
    gamebox->onMouseDown = [this](Qt::MouseButton, int, int) { gameboxMouseDown(); };

    msglabel = new QLabel(QStringLiteral("welkom bij Quintor, een zelflerend spel"), this);
    vcl::setFont(msglabel, arial(15));
    vcl::place(msglabel, 24, 616, 497, 17);

    gameBtn =
        speedButton(this, QStringLiteral("start"), arial(15, markerBlue, true), 536, 608, 169, 33);
    gameBtn->onClick = [this] { game_.gameBtnClick(); };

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
    label(this, QStringLiteral("password"), 544, 123);
    pwBtn = speedButton(this, QStringLiteral("OK"), arial(11, QColor(0, 128, 0), true), 680, 120,
                        24, 20, QStringLiteral("nieuw password verifiëren"));
    pwBtn->onClick = [this] { pwBtnClick(); };
    pwEdit = new QLineEdit(this);
    pwEdit->setMaxLength(passwordMaxLength);
    pwEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[!#$%&*/0-9A-Za-z-]{0,10}")), pwEdit));
    pwEdit->setEchoMode(QLineEdit::Password);
    pwEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 8226"));
    pwEdit->setFocusPolicy(Qt::ClickFocus);
    vcl::place(pwEdit, 544, 144, 161, 27);

    modusgroup = new vcl::RadioGroup(
        QStringLiteral("modus"), {QStringLiteral("zelflerend"), QStringLiteral("2 spelers")}, this);
    vcl::place(modusgroup, 544, 184, 161, 65);
    modusgroup->onClick = [this] { game_.modusgroupClick(); };
    move1group = new vcl::RadioGroup(QStringLiteral("eerste zet"),
                                     {QStringLiteral("speler"), QStringLiteral("computer")}, this);
    vcl::place(move1group, 544, 256, 161, 65);
    move1group->onClick = [this] { game_.move1groupClick(); };

    EPgroupBox = new QGroupBox(QStringLiteral("foutpatronen"), this);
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
        button->onMouseDown = [this, tag] { game_.browserButtonDown(tag); };
    }
    EPprevBtn->onMouseUp = [this] { game_.browserButtonUp(); };
    EPnextBtn->onMouseUp = [this] { game_.browserButtonUp(); };
    mutationCheckBox = new QCheckBox(QStringLiteral("toon mutaties"), EPgroupBox);
    vcl::setFont(mutationCheckBox, arial(13, markerBlue));
    vcl::place(mutationCheckBox, 8, 112, 97, 17);
    const vcl::Font deleting = arial(15, markerRed, true);
    KNdeleteBtn = speedButton(EPgroupBox, QStringLiteral("X alle"), deleting, 8, 144, 65, 22,
                              QStringLiteral("alle kennis verwijderen"));
    KNdeleteBtn->onClick = [this] {
        game_.deleteAllKnowledge();
        accountEvent(AccountEvent::knowledgeCleared);
    };
    KNdelete1Btn = speedButton(EPgroupBox, QStringLiteral("X 1"), deleting, 80, 144, 65, 22,
                               QStringLiteral("dit patroon verwijderen"));
    KNdelete1Btn->onClick = [this] { game_.deleteBrowsedPattern(); };

    movecolorbox = new vcl::PaintBox(this);
    movecolorbox->setBackground(windowColour);
    vcl::place(movecolorbox, 544, 512, 50, 50);
    Label3 = label(this, QStringLiteral("aan zet"), 608, 512);
    Label3->hide();

    redball.setImage(picture("redball.png"));
    blueball.setImage(picture("blueball.png"));
}

void TForm1::labelBall(vcl::Picture& ball, const QString& letter) {
    vcl::Canvas c(&ball.editImage());
    c.font = arial(18, Qt::white);
    c.font.name = QStringLiteral("arial");
    c.transparentText = true;
    c.textOut(20, 16, letter);
    ball.refresh();
}

void TForm1::FormCreate() {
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
    store_.initDataFolder(programFolder, start_.arguments, appDataFolder);
    game_.scheduleEvent(GameEvent::startupOver, startupDelayMs);
}

void TForm1::setSideWindows(Thelpform* help, Thofform* hallOfFame, Tdebugform* debug) {
    helpform_ = help;
    hofform_ = hallOfFame;
    debugform_ = debug;
    game_.setLookupObserver(debug);
}

void TForm1::setPlayerRole(PlayerRole role) {
    store_.setPlayerRole(role);
}

// ---- The account fields

std::string TForm1::nameText() const {
    return nameEdit->text().toLatin1().toStdString();
}
void TForm1::setNameText(std::string_view text) {
    nameEdit->setText(latin1(text));
}
void TForm1::setNameEnabled(bool enabled) {
    // The account logic allows the name by role; the game flow narrows it further: during a
    // game, and at the menu in two-player mode, the field stays disabled.
    const bool flowAllows =
        game_.phase() == GamePhase::startup || (game_.inMenu() && game_.selfLearning());
    nameEdit->setEnabled(enabled && flowAllows);
}
std::string TForm1::passwordText() const {
    return pwEdit->text().toLatin1().toStdString();
}
void TForm1::setPasswordText(std::string_view text) {
    pwEdit->setText(latin1(text));
}
void TForm1::setRoleText(std::string_view text) {
    KNtext->setText(latin1(text));
}
void TForm1::setLevelText(std::string_view text) {
    leveltext->setText(latin1(text));
}

int TForm1::filterNameKey(int ch) {
    return static_cast<int>(quintor::filterNameKey(static_cast<char32_t>(ch)).value_or(0));
}
int TForm1::filterPasswordKey(int ch) {
    return static_cast<int>(quintor::filterPasswordKey(static_cast<char32_t>(ch)).value_or(0));
}

void TForm1::pwBtnClick() {
    accountEvent(AccountEvent::passwordConfirmed);
}

// ---- Knowledge files and the side windows

void TForm1::OpenImageClick() {
    store_.openCommand(game_.inMenu());
}

void TForm1::saveImageClick() {
    store_.saveCommand(game_.inMenu());
}

void TForm1::hofimageClick() {
    HofimageActions actions;
    actions.showHallOfFame = [this] {
        if (!hofform_) return;
        hofform_->showHallOfFame([this] {
            HallOfFame list;
            store_.loadHallOfFame(list);
            HallOfFameList rows;
            for (int n = 0; n < list.hallOfFameCount; ++n) {
                const HallOfFameEntry& e = list.entries[static_cast<std::size_t>(n)];
                rows.push_back({e.nameText(), e.rankWord});
            }
            return rows;
        });
    };
    actions.repaintBoardCells = [this] { repaintBoardCells(); };
    actions.showMessage = [this](int style, const QString& text) {
        showMessage(style, text.toStdString());
    };
    ::hofimageClick(game_.phase(), store_.paths.hallOfFamePath, actions);
}

void TForm1::HelpImageClick() {
    if (!game_.inMenu()) return;
    if (helpform_) helpform_->showHelp();
    repaintBoardCells();
}

void TForm1::showDebugView() {
    if (debugform_) debugform_->showDebug();
}

bool TForm1::FormClose() {
    switch (store_.closeCommand()) {
        case CloseDecision::close:
            return true;
        case CloseDecision::keepOpen:
            return false;
        case CloseDecision::closeAfterPause:
            closing_ = true;
            if (start_.closingPause)
                start_.closingPause(closingPauseMs);
            else
                waitMilliseconds(closingPauseMs);
            closing_ = false;
            return true;
    }
    return true;
}

// ---- Painting

void TForm1::gameboxPaint() {
    dropFocus();
    vcl::Canvas& c = gamebox->canvas();
    c.fillRect(0, 0, boardPixels, boardPixels, boardColour);
    drawBoardGrid(c, boardPixels, boardPixels);
    game_.repaintBoardCells();
}

void TForm1::FormPaint() {
    vcl::Canvas& c = surface->canvas();
    c.pen.width = 1;
    const int left = boardLeft - 5, top = boardTop - 5;
    const int right = boardLeft + boardPixels + 4, bottom = boardTop + boardPixels + 4;
    for (int i = 0; i <= 4; ++i) {
        const int g = 128 + 16 * i;
        c.pen.color = QColor(g, g, g);
        c.polyline({{right - i, top + i},
                    {left + i, top + i},
                    {left + i, bottom - i},
                    {right - i, bottom - i},
                    {right - i, top + i}});
    }
    c.font = arial(18);
    c.font.name = QStringLiteral("arial");
    c.transparentText = true;
    for (int n = 0; n <= 8; ++n) {
        c.textOut(boardLeft - 20, boardTop + n * cellPitch + 15, QString::number(n));
        c.textOut(boardLeft + n * cellPitch + 20, boardTop + boardPixels + 10,
                  QString(QChar('A' + n)));
    }
    for (QWidget* icon : {static_cast<QWidget*>(OpenImage), static_cast<QWidget*>(saveImage),
                          static_cast<QWidget*>(hofimage), static_cast<QWidget*>(HelpImage)}) {
        frameIcon(icon, iconGrey);
    }
}

void TForm1::drawCell(std::uint8_t value, Cell cell) {
    vcl::Canvas& c = gamebox->canvas();
    const int X = cell.x * cellPitch, Y = cell.y * cellPitch;
    c.fillRect(X + 1, Y + 1, X + cellPitch, Y + cellPitch, boardColour);
    if (value == cellRed)
        c.draw(X + 3, Y + 3, redball);
    else if (value == cellBlue)
        c.draw(X + 3, Y + 3, blueball);
    if (auto* a = BoardAccessibility::of(gamebox)) a->cellDrawn(value, cell);
}

void TForm1::drawCellFrame(FrameColour colour, Cell cell) {
    vcl::Canvas& c = gamebox->canvas();
    c.pen.width = 1;
    c.pen.color = colour == FrameColour::markerRed    ? markerRed
                  : colour == FrameColour::markerBlue ? markerBlue
                                                      : boardColour;
    const int X = cell.x * cellPitch, Y = cell.y * cellPitch;
    for (int i = 0; i < 2; ++i) {
        const int l = X + 2 + i, t = Y + 2 + i, r = X + 53 - i, b = Y + 53 - i;
        c.polyline({{l, t}, {l, b}, {r, b}, {r, t}, {l, t}});
    }
    if (auto* a = BoardAccessibility::of(gamebox))
        a->markerDrawn(colour != FrameColour::board, cell);
}

void TForm1::drawWinLine(const WinLine& line) {
    const int dx = line.startX < line.endX ? 1 : line.startX > line.endX ? -1 : 0;
    const int dy = line.startY < line.endY ? 1 : line.startY > line.endY ? -1 : 0;
    vcl::Canvas& c = gamebox->canvas();
    c.pen = {QColor(255, 255, 0), 2};
    c.brush.clear = true;
    for (int i = 0; i < 5; ++i) {
        const int X = (line.startX + i * dx) * cellPitch, Y = (line.startY + i * dy) * cellPitch;
        c.ellipse(X + 6, Y + 6, X + 49, Y + 49);
    }
    c.brush.clear = false;
}

void TForm1::showPattern(int n) {
    vcl::Canvas& c = gamebox->canvas();
    c.brush.clear = false;
    c.pen.width = 1;
    if (n == 0) {
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                c.fillRect(x * cellPitch + 1, y * cellPitch + 1, x * cellPitch + cellPitch,
                           y * cellPitch + cellPitch, patternGrey);
            }
        }
        EPNrText->clear();
        EPlevelText->clear();
        return;
    }
    browserMatcher_.loadPatternView(game_.knowledge, n, 0);
    const PatternView& v = browserMatcher_.view();
    auto disc = [&c](int l, int t, int r, int b, const QColor& colour) {
        c.pen.color = colour;
        c.brush.color = colour;
        c.ellipse(l, t, r, b);
    };
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const int X = x * cellPitch, Y = y * cellPitch;
            const bool inBox = v.header.minX <= x && x <= v.header.maxX && v.header.minY <= y &&
                               y <= v.header.maxY;
            c.fillRect(X + 1, Y + 1, X + cellPitch, Y + cellPitch,
                       inBox ? boardColour : patternGrey);
            switch (v.grid.at(x, y)) {
                case codeEmpty:
                    disc(X + 20, Y + 20, X + 35, Y + 35, QColor(128, 128, 128));
                    break;
                case codeRed:
                    disc(X + 5, Y + 5, X + 50, Y + 50, QColor(255, 0, 0));
                    break;
                case codeStone:
                    disc(X + 5, Y + 5, X + 50, Y + 50, QColor(0, 0, 255));
                    break;
                default:
                    break;
            }
        }
    }
    const int X = v.header.moveX * cellPitch, Y = v.header.moveY * cellPitch;
    c.pen = {QColor(128, 128, 128), 2};
    c.moveTo(X + 5, Y + 5);
    c.lineTo(X + 50, Y + 50);
    c.moveTo(X + 5, Y + 50);
    c.lineTo(X + 50, Y + 5);
    EPlevelText->setText(QString::number(v.header.level));
    EPNrText->setText(QString::number(n));
}

void TForm1::repaintBoardCells() {
    game_.repaintBoardCells();
}

void TForm1::showToMove(std::uint8_t colour) {
    movecolorbox->canvas().draw(0, 0, colour == cellRed ? redball : blueball);
    movecolorbox->setAccessibleDescription(colour == cellRed ? QStringLiteral("rood")
                                                             : QStringLiteral("blauw"));
    if (auto* a = BoardAccessibility::of(gamebox)) a->turnStarted();
    Label3->show();
}

void TForm1::clearToMove() {
    movecolorbox->canvas().fillRect(0, 0, 50, 50, windowColour);
    movecolorbox->setAccessibleDescription({});
    Label3->hide();
}

void TForm1::frameIcon(QWidget* picture, const QColor& colour) {
    vcl::Canvas& c = surface->canvas();
    c.pen = {colour, 2};
    const int L = picture->x(), T = picture->y(), W = picture->width(), H = picture->height();
    c.polyline({{L - 2, T - 2},
                {L - 2, T + H + 1},
                {L + W + 1, T + H + 1},
                {L + W + 1, T - 2},
                {L - 2, T - 2}});
}

void TForm1::OpenImageMouseMove(QWidget* picture) {
    if (picture == hoveredIcon_) return;
    if (hoveredIcon_) frameIcon(hoveredIcon_, iconGrey);
    hoveredIcon_ = picture;
    frameIcon(picture, markerRed);
}

void TForm1::FormMouseMove() {
    if (hoveredIcon_) frameIcon(hoveredIcon_, iconGrey);
    hoveredIcon_ = nullptr;
}

// ---- The rest of the view port

void TForm1::showMessage(int style, std::string_view text) {
    if (style == styleBlack || style == styleRed) {
        QPalette pal = msglabel->palette();
        pal.setColor(QPalette::WindowText, style == styleRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
        msglabel->setPalette(pal);
    }
    msglabel->setText(qs(text));
    if (auto* a = BoardAccessibility::of(gamebox)) a->messageShown(msglabel->text());
}

void TForm1::setText(Field field, std::string_view text) {
    QAbstractButton* button = nullptr;
    QLabel* l = nullptr;
    switch (field) {
        case Field::gameBtn:
            button = gameBtn;
            break;
        case Field::leveltext:
            l = leveltext;
            break;
        case Field::xlabel:
            l = xlabel;
            break;
        case Field::KNtext:
            l = KNtext;
            break;
        case Field::EPNrText:
            l = EPNrText;
            break;
        case Field::EPlevelText:
            l = EPlevelText;
            break;
    }
    if (button) button->setText(qs(text));
    if (l) l->setText(qs(text));
}

void TForm1::setEnabled(Control control, bool enabled) {
    QWidget* w = nullptr;
    switch (control) {
        case Control::nameEdit:
            w = nameEdit;
            break;
        case Control::pwEdit:
            w = pwEdit;
            break;
        case Control::modusgroup:
            w = modusgroup;
            break;
        case Control::move1group:
            w = move1group;
            break;
        case Control::EPgroupBox:
            w = EPgroupBox;
            break;
    }
    if (w) w->setEnabled(enabled);
}

void TForm1::invalidateBoard() {
    gamebox->invalidate();
}

void TForm1::setHandCursor(bool hand) {
    gamebox->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

int TForm1::modeIndex() const {
    return modusgroup->itemIndex();
}
int TForm1::firstMoveIndex() const {
    return move1group->itemIndex();
}
bool TForm1::mutationsShown() const {
    return mutationCheckBox->isChecked();
}

void TForm1::dropFocus() {
    if (QWidget* f = focusWidget()) f->clearFocus();
}

void TForm1::waitForContinue() {
    const QString caption = gameBtn->text();
    gameBtn->setText(QStringLiteral("verder..."));
    waitFlag_ = true;
    vcl::waitUntil([this] { return !waitFlag_; });
    waitFlag_ = false;
    gameBtn->setText(caption);
}

void TForm1::endContinueWait() {
    waitFlag_ = false;
    vcl::wakeWaits();
}

void TForm1::waitMilliseconds(unsigned milliseconds) {
    QElapsedTimer clock;
    clock.start();
    const auto total = static_cast<qint64>(milliseconds);
    // The timer is armed again for whatever is left should it fire early, so the wait always
    // gets its wake-up.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, [&] {
        const qint64 left = total - clock.elapsed();
        if (left > 0)
            timer.start(std::chrono::milliseconds(left));
        else
            vcl::wakeWaits();
    });
    timer.start(std::chrono::milliseconds(total));
    vcl::waitUntil([&] { return clock.elapsed() >= total; });
}

void TForm1::korvelClick() {
    QDesktopServices::openUrl(QUrl(QStringLiteral(QUINTOR_WEBSITE)));
}

// ---- Timers

void TForm1::setTimerInterval(TimerId id, unsigned milliseconds) {
    timer(id).setInterval(milliseconds);
}
unsigned TForm1::timerInterval(TimerId id) const {
    return timer(id).interval();
}
void TForm1::setTimerEnabled(TimerId id, bool enabled) {
    timer(id).setEnabled(enabled);
}
bool TForm1::timerEnabled(TimerId id) const {
    return timer(id).enabled();
}

// ---- Input

CellAt TForm1::cellAtPoint(int X, int Y) {
    if (X < 0 || Y < 0 || X >= boardPixels || Y >= boardPixels) return {};
    // The last pixel column and row count as the ones before them.
    if (X == boardPixels - 1) X = boardPixels - 2;
    if (Y == boardPixels - 1) Y = boardPixels - 2;
    CellAt c;
    c.x = static_cast<std::uint8_t>(X / cellPitch);
    c.y = static_cast<std::uint8_t>(Y / cellPitch);
    const int mx = X % cellPitch, my = Y % cellPitch;
    c.valid = (mx >= 6 && mx <= 49 && my >= 6 && my <= 49) ? 1 : 0;
    return c;
}

void TForm1::gameboxMouseMove(int X, int Y) {
    if (!game_.boardInputOpen()) return;
    const CellAt c = cellAtPoint(X, Y);
    if (c == hover_) return;
    setHandCursor(c.valid && game_.board.at(c.x, c.y) == cellEmpty);
    hover_ = c;
}

void TForm1::gameboxMouseDown() {
    if (hover_.valid && game_.clickCell(Cell{hover_.x, hover_.y})) hover_.valid = 0;
}

bool TForm1::FormKeyDown(int key) {
    if (game_.inMenu()) {
        switch (key) {
            case keyEnter:
                if (pwEdit->hasFocus()) pwBtnClick();
                return false;
            case keyLeft:
            case keyRight:
                return false;
            case keyDelete:
                accountEvent(AccountEvent::nameEdited);
                return false;
            default:
                return true;
        }
    }
    // Every other key draws the marker again where it is.
    const int dx = key == keyLeft ? -1 : key == keyRight ? 1 : 0;
    const int dy = key == keyUp ? -1 : key == keyDown ? 1 : 0;
    game_.moveMarker(dx, dy);
    return true;
}

int TForm1::FormKeyPress(int ch) {
    if (nameEdit->hasFocus()) {
        ch = filterNameKey(ch);
    } else if (pwEdit->hasFocus()) {
        ch = filterPasswordKey(ch);
    } else if ((ch == keyEnter || ch == ' ') && game_.playAtMarker()) {
        hover_.valid = 0;
    }
    if (nameEdit->hasFocus() && ch != 0) accountEvent(AccountEvent::nameEdited);
    return ch;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A second close while the pause after saving runs reaches only the native window (the
    // widget is already closing): it ends the pause, and the program, at once.
    if (event->type() == QEvent::Close && closing_ &&
        watched == static_cast<QObject*>(windowHandle())) {
        vcl::terminate();
        return false;
    }
    // The middle button pastes the selection on X11; the name takes typed keys only.
    if (watched == nameEdit &&
        (event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    // A key goes first to the focused control, or to the window when none has the focus; a key
    // the control leaves alone travels on to its parents and is not handled again.
    QWidget* first = focusWidget() ? focusWidget() : this;
    if (watched != first) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Focus navigation keys are the toolkit's own; the window's key handlers never see them.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    // The developer's debug view.
    if (key->key() == Qt::Key_D &&
        (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
            (Qt::ControlModifier | Qt::ShiftModifier)) {
        showDebugView();
        return true;
    }
    const bool swallowed = FormKeyDown(keyCode(key->key()));
    int typed = 0;
    const QString text = key->text();
    // Delete carries the character 127 on X11; it is a key, not a typed character.
    if (text.size() == 1 && text[0].unicode() < 256 && text[0].unicode() != 127)
        typed = text[0].unicode();
    const int ch = typed != 0 ? FormKeyPress(typed) : 0;
    // A character the key filters refused never reaches the field.
    if (typed != 0 && ch == 0) return true;
    // The typed character still reaches an edit field after a swallowed key-down.
    const bool toEdit = ch != 0 && (nameEdit->hasFocus() || pwEdit->hasFocus());
    return swallowed && !toEdit;
}

void TForm1::mouseMoveEvent(QMouseEvent*) {
    FormMouseMove();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A second close during the pause after saving ends the program at once.
    if (closing_ || FormClose()) {
        vcl::terminate();
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace quintor
