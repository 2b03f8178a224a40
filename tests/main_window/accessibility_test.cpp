// The main window as assistive technology sees it, through the toolkit's accessibility
// interfaces: every control named, the board a 9 x 9 table of cells that read like "B3, blauw",
// the keyboard marker its focused cell, and every stone announced as it is placed.
#include "ui/accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "tests/main_window/window_test.h"
#include "tests/support/board_text.h"
#include "ui/main_window.h"

namespace quintor {
namespace {

struct Heard {
    QAccessible::Event type;
    QString name;
    friend bool operator==(const Heard&, const Heard&) = default;
};

std::ostream& operator<<(std::ostream& os, const Heard& h) {
    const char* kind = h.type == QAccessible::Focus         ? "focus "
                       : h.type == QAccessible::NameChanged ? "renamed "
                                                            : "notice ";
    return os << kind << h.name.toStdString();
}

class AccessibilityTest : public test::WindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // A data folder of its own: no hall of fame in it.
        MainWindowStart start;
        start.programFolder = folder.path();
        start.appDataFolder = folder.path();
        ASSERT_NO_FATAL_FAILURE(open(std::move(start)));
        // What a client on the accessibility bus would hear, read the moment it is sent.
        BoardAccessibility::of(test::control<widgets::PaintBox>(*form, "gamebox"))->eventSink =
            [this](QAccessibleEvent& e) {
                heard.push_back({e.type(), e.accessibleInterface()->text(QAccessible::Name)});
            };
    }

    QAccessibleInterface* of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
    QAccessibleTableInterface* board() {
        return of(test::control<widgets::PaintBox>(*form, "gamebox"))->tableInterface();
    }
    QString cellName(int column, int row) {
        return board()->cellAt(row, column)->text(QAccessible::Name);
    }
    void fire(TimerId id) {
        WindowTest::fire(id);
        QCoreApplication::processEvents();  // the notice goes out from the event loop
    }
    void toMenu() { fire(TimerId::delayedEvent); }
    void start() {
        QTest::mouseClick(test::control<widgets::SpeedButton>(*form, "gameBtn"), Qt::LeftButton);
        test::control<widgets::PaintBox>(*form, "gamebox")->paintNow();
        QCoreApplication::processEvents();
    }
    void key(Qt::Key k) {
        QTest::keyClick(form.get(), k);
        QCoreApplication::processEvents();
    }
    // What the board said: the focus moves and the renamed cells, the notices left out.
    std::vector<Heard> onTheBoard() const {
        std::vector<Heard> said;
        for (const Heard& h : heard)
            if (h.type != QAccessible::ObjectShow) said.push_back(h);
        return said;
    }
    std::vector<QString> notices() const {
        std::vector<QString> said;
        for (const Heard& h : heard)
            if (h.type == QAccessible::ObjectShow) said.push_back(h.name);
        return said;
    }
    // The computer's turn after a human stone: the delayed event, then its five ticks.
    void computerAnswers() {
        fire(TimerId::delayedEvent);
        for (int tick = 0; tick < 5; ++tick) fire(TimerId::animation);
    }

    QTemporaryDir folder;
    std::vector<Heard> heard;
};

TEST_F(AccessibilityTest, EveryShownControlHasAName) {
    toMenu();
    std::vector<QAccessibleInterface*> open{of(form.get())};
    int seen = 0;
    while (!open.empty()) {
        QAccessibleInterface* a = open.back();
        open.pop_back();
        for (int i = 0; i < a->childCount(); ++i) open.push_back(a->child(i));
        // The bare window surface behind the controls, with the board's coordinates drawn on
        // it, is background, not a control.
        if (a->state().invisible ||
            a->object() == test::control<widgets::PaintBox>(*form, "surface"))
            continue;
        ++seen;
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty())
            << "role " << a->role() << " of "
            << (a->object() ? a->object()->metaObject()->className() : "cell");
    }
    // The controls and labels of the window and the 81 cells.
    EXPECT_GT(seen, 81 + 30);
}

TEST_F(AccessibilityTest, ControlsReadByTheirLabelsCaptionsAndHints) {
    toMenu();
    struct Case {
        QObject* control;
        QAccessible::Role role;
        QString name;
        QString description;
    };
    const Case cases[] = {
        {form.get(), QAccessible::Window, "Quintor", ""},
        {test::control<widgets::PictureButton>(*form, "openIcon"), QAccessible::Button, "openen",
         "openen"},
        {test::control<widgets::PictureButton>(*form, "saveIcon"), QAccessible::Button, "bewaren",
         "bewaren"},
        {test::control<widgets::PictureButton>(*form, "hallOfFameIcon"), QAccessible::Button,
         "ere-galerij", "ere-galerij"},
        {test::control<widgets::PictureButton>(*form, "helpIcon"), QAccessible::Button, "help",
         "help / info"},
        {test::control<widgets::PictureButton>(*form, "logo"), QAccessible::Link, "bezoek website",
         "bezoek website"},
        {test::control<widgets::PaintBox>(*form, "gamebox"), QAccessible::Grouping, "speelbord",
         ""},
        {test::control<QLabel>(*form, "messageLine"), QAccessible::StatusBar,
         "menu: maak selecties en ...start...", ""},
        {test::control<widgets::SpeedButton>(*form, "gameBtn"), QAccessible::Button, "start", ""},
        {test::control<QLabel>(*form, "roleText"), QAccessible::StaticText, "kennisfile: nieuw",
         ""},
        {test::control<QLabel>(*form, "levelText"), QAccessible::StaticText, "level: 0", ""},
        {test::control<QLabel>(*form, "patternNumberText"), QAccessible::StaticText, "nr", ""},
        {test::control<QLineEdit>(*form, "nameEdit"), QAccessible::EditableText, "nieuwe naam", ""},
        {test::control<QLineEdit>(*form, "pwEdit"), QAccessible::EditableText, "password", ""},
        {test::control<widgets::SpeedButton>(*form, "pwBtn"), QAccessible::Button, "OK",
         "nieuw password verifiëren"},
        {test::control<widgets::RadioGroup>(*form, "modusgroup"), QAccessible::Grouping, "modus",
         ""},
        {test::control<widgets::RadioGroup>(*form, "modusgroup")->item(1), QAccessible::RadioButton,
         "2 spelers", ""},
        {test::control<widgets::RadioGroup>(*form, "move1group"), QAccessible::Grouping,
         "eerste zet", ""},
        {test::control<QGroupBox>(*form, "patternBrowser"), QAccessible::Grouping, "foutpatronen",
         ""},
        {test::control<widgets::SpeedButton>(*form, "firstPatternButton"), QAccessible::Button,
         "laagste", "I<"},
        {test::control<widgets::SpeedButton>(*form, "previousPatternButton"), QAccessible::Button,
         "vorige", "<"},
        {test::control<widgets::SpeedButton>(*form, "nextPatternButton"), QAccessible::Button,
         "volgende", ">"},
        {test::control<widgets::SpeedButton>(*form, "lastPatternButton"), QAccessible::Button,
         "hoogste", ">I"},
        {test::control<widgets::SpeedButton>(*form, "deleteAllButton"), QAccessible::Button,
         "alle kennis verwijderen", "X alle"},
        {test::control<widgets::SpeedButton>(*form, "deleteOneButton"), QAccessible::Button,
         "dit patroon verwijderen", "X 1"},
        {test::control<QCheckBox>(*form, "mutationCheckBox"), QAccessible::CheckBox,
         "toon mutaties", ""},
        {test::control<widgets::PaintBox>(*form, "toMoveBox"), QAccessible::Graphic, "aan zet", ""},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* a = of(c.control);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role) << c.name.toStdString();
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        EXPECT_EQ(a->text(QAccessible::Description), c.description) << c.name.toStdString();
    }

    // The status fields and the message line read what they show at the moment.
    form->showMessage(styleRed, "leesfout");
    EXPECT_EQ(of(test::control<QLabel>(*form, "messageLine"))->text(QAccessible::Name), "leesfout");
    form->levelShown(12);
    EXPECT_EQ(of(test::control<QLabel>(*form, "levelText"))->text(QAccessible::Name), "level: 12");
}

TEST_F(AccessibilityTest, PressingAPictureButtonRunsItsClick) {
    toMenu();
    QAccessibleActionInterface* actions =
        of(test::control<widgets::PictureButton>(*form, "hallOfFameIcon"))->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The click runs from the event loop, not inside the client's call.
    EXPECT_EQ(test::control<QLabel>(*form, "messageLine")->text(),
              "menu: maak selecties en ...start...");
    QCoreApplication::processEvents();
    EXPECT_EQ(test::control<QLabel>(*form, "messageLine")->text(), "nog geen Ere-Galerij aanwezig");
}

TEST_F(AccessibilityTest, PressingAPagerStepsThePatternBrowserOnce) {
    toMenu();
    auto table = std::make_unique<KnowledgeTable>();
    table->patternCount = 3;
    game().setKnowledgeForTest(*table);
    auto press = [this](QWidget* button) {
        of(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        // Held, a pager repeats; pressed through its action it steps once and stops.
        EXPECT_FALSE(form->timerEnabled(TimerId::animation));
        return test::control<QLabel>(*form, "patternNumberText")->text();
    };
    EXPECT_EQ(press(test::control<widgets::SpeedButton>(*form, "nextPatternButton")), "1");
    EXPECT_EQ(press(test::control<widgets::SpeedButton>(*form, "nextPatternButton")), "2");
    EXPECT_EQ(press(test::control<widgets::SpeedButton>(*form, "lastPatternButton")), "3");
    EXPECT_EQ(press(test::control<widgets::SpeedButton>(*form, "previousPatternButton")), "2");
    EXPECT_EQ(press(test::control<widgets::SpeedButton>(*form, "firstPatternButton")), "1");
}

TEST_F(AccessibilityTest, BoardIsANineByNineTableReadByItsCoordinates) {
    QAccessibleTableInterface* t = board();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 9);
    EXPECT_EQ(t->columnCount(), 9);
    EXPECT_EQ(of(test::control<widgets::PaintBox>(*form, "gamebox"))->childCount(), 81);
    EXPECT_EQ(t->columnDescription(0), "A");
    EXPECT_EQ(t->columnDescription(8), "I");
    EXPECT_EQ(t->rowDescription(3), "3");
    EXPECT_EQ(cellName(0, 0), "A0, leeg");
    EXPECT_EQ(cellName(1, 3), "B3, leeg");
    EXPECT_EQ(cellName(8, 8), "I8, leeg");
    QAccessibleInterface* b3 = t->cellAt(3, 1);
    EXPECT_EQ(b3->role(), QAccessible::Cell);
    EXPECT_EQ(b3->tableCellInterface()->columnIndex(), 1);
    EXPECT_EQ(b3->tableCellInterface()->rowIndex(), 3);
    EXPECT_EQ(b3->parent(), of(test::control<widgets::PaintBox>(*form, "gamebox")));
    // Child i is row i / 9, column i % 9, and the cells lie where they are drawn.
    EXPECT_EQ(of(test::control<widgets::PaintBox>(*form, "gamebox"))->child(3 * 9 + 1), b3);
    EXPECT_EQ(of(test::control<widgets::PaintBox>(*form, "gamebox"))->indexOfChild(b3), 3 * 9 + 1);
    const QPoint inside = test::control<widgets::PaintBox>(*form, "gamebox")
                              ->mapToGlobal(QPoint(cellPitch + 27, 3 * cellPitch + 27));
    EXPECT_EQ(
        of(test::control<widgets::PaintBox>(*form, "gamebox"))->childAt(inside.x(), inside.y()),
        b3);
    EXPECT_TRUE(b3->rect().contains(inside));
}

TEST_F(AccessibilityTest, MarkerIsTheFocusedCellAndEveryStoneIsAnnounced) {
    toMenu();
    EXPECT_EQ(of(test::control<widgets::PaintBox>(*form, "gamebox"))->focusChild(), nullptr)
        << "no marker in the menu";
    start();
    QAccessibleInterface* a0 = board()->cellAt(0, 0);
    EXPECT_EQ(of(test::control<widgets::PaintBox>(*form, "gamebox"))->focusChild(), a0);
    EXPECT_TRUE(a0->state().focused);
    EXPECT_EQ(
        of(test::control<widgets::PaintBox>(*form, "toMoveBox"))->text(QAccessible::Description),
        "blauw");
    key(Qt::Key_Right);
    key(Qt::Key_Left);  // back, and on again: each move is heard
    key(Qt::Key_Right);
    key(Qt::Key_Up);  // at the edge: the marker stays, nothing new is said
    EXPECT_FALSE(a0->state().focused);
    EXPECT_TRUE(board()->cellAt(0, 1)->state().focused);
    key(Qt::Key_Return);
    EXPECT_EQ(cellName(1, 0), "B0, blauw");
    computerAnswers();

    Cell red{};
    int reds = 0;
    for (std::uint8_t y = 0; y < 9; ++y) {
        for (std::uint8_t x = 0; x < 9; ++x) {
            if (cellName(x, y).endsWith(", rood")) {
                red = Cell{x, y};
                ++reds;
            }
        }
    }
    ASSERT_EQ(reds, 1);
    const QString redCell = cellAccessibleName(red, cellEmpty).chopped(6);
    const std::vector<Heard> expected = {
        {QAccessible::Focus, "A0, leeg"},
        {QAccessible::Focus, "B0, leeg"},
        {QAccessible::Focus, "A0, leeg"},
        {QAccessible::Focus, "B0, leeg"},
        {QAccessible::NameChanged, "B0, blauw"},
        // The computer's choice blinks without the focus: only its stone is heard.
        {QAccessible::NameChanged, redCell + ", rood"},
    };
    const std::vector<Heard> board = onTheBoard();
    const std::vector<Heard> first(board.begin(),
                                   board.begin() + std::min(board.size(), expected.size()));
    EXPECT_EQ(first, expected);
}

TEST_F(AccessibilityTest, ClickedStonesOfBothPlayersAreAnnouncedAndTheStopClearsThem) {
    toMenu();
    QTest::mouseClick(test::control<widgets::RadioGroup>(*form, "modusgroup")->item(1),
                      Qt::LeftButton);
    start();
    auto click = [this](int x, int y) {
        const QPoint p(x * cellPitch + 27, y * cellPitch + 27);
        QMouseEvent move(
            QEvent::MouseMove, QPointF(p),
            test::control<widgets::PaintBox>(*form, "gamebox")->mapToGlobal(QPointF(p)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(test::control<widgets::PaintBox>(*form, "gamebox"), &move);
        QTest::mouseClick(test::control<widgets::PaintBox>(*form, "gamebox"), Qt::LeftButton, {},
                          p);
        fire(TimerId::delayedEvent);
    };
    click(4, 4);  // red begins in two-player mode
    click(5, 2);
    EXPECT_EQ(cellName(4, 4), "E4, rood");
    EXPECT_EQ(cellName(5, 2), "F2, blauw");
    auto said = [this](const Heard& h) {
        return std::find(heard.begin(), heard.end(), h) != heard.end();
    };
    EXPECT_TRUE(said({QAccessible::NameChanged, "E4, rood"}));
    // A stone clicked is told by the window's notice, the focus left where the marker was.
    EXPECT_TRUE(said({QAccessible::ObjectShow, "E4, rood. blauw aan zet ..."}));
    EXPECT_FALSE(said({QAccessible::Focus, "E4, leeg"}));
    EXPECT_TRUE(said({QAccessible::NameChanged, "F2, blauw"}));

    heard.clear();
    start();  // "stop": back to the menu, the board empty again
    EXPECT_EQ(cellName(4, 4), "E4, leeg");
    EXPECT_EQ(cellName(5, 2), "F2, leeg");
    EXPECT_TRUE(said({QAccessible::NameChanged, "E4, leeg"}));
    EXPECT_EQ(of(test::control<widgets::PaintBox>(*form, "gamebox"))->focusChild(), nullptr);
}

TEST_F(AccessibilityTest, EveryTurnAnnouncesWhereTheMarkerStands) {
    toMenu();
    QTest::mouseClick(test::control<widgets::RadioGroup>(*form, "modusgroup")->item(1),
                      Qt::LeftButton);
    start();
    key(Qt::Key_Return);  // red on A0
    heard.clear();
    fire(TimerId::delayedEvent);
    key(Qt::Key_Left);  // blue's marker from B0 back to A0
    EXPECT_EQ(onTheBoard(), (std::vector<Heard>{{QAccessible::Focus, "B0, leeg"},
                                                {QAccessible::Focus, "A0, rood"}}));
    start();  // stop
    heard.clear();
    start();  // a new game: the marker is on A0 again, and says so
    EXPECT_EQ(onTheBoard(), (std::vector<Heard>{{QAccessible::Focus, "A0, leeg"}}));
}

TEST_F(AccessibilityTest, TheMessageLineAndAStoneOutOfTheFocusAreNoticed) {
    toMenu();
    EXPECT_EQ(notices(), std::vector<QString>{"menu: maak selecties en ...start..."});
    QAccessibleInterface* window = of(form.get());
    QAccessibleInterface* notice = window->child(window->childCount() - 1);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->text(QAccessible::Name), "menu: maak selecties en ...start...");
    EXPECT_EQ(window->indexOfChild(notice), window->childCount() - 1);
    EXPECT_FALSE(notice->state().invisible);

    start();
    heard.clear();
    // The player's own stone, on the focused cell: a screen reader does not speak a table
    // cell's new name, so the notice tells it.
    key(Qt::Key_Return);
    EXPECT_EQ(notices(), std::vector<QString>{"A0, blauw"});
    computerAnswers();
    // The computer's stone, then the marker on the next empty cell: the stone is noticed with
    // the message of the new turn.
    Cell red{};
    for (std::uint8_t y = 0; y < 9; ++y)
        for (std::uint8_t x = 0; x < 9; ++x)
            if (cellName(x, y).endsWith(", rood")) red = Cell{x, y};
    EXPECT_EQ(notices(),
              (std::vector<QString>{"A0, blauw", "computer aan zet ...",
                                    cellAccessibleName(red, cellRed) + ". blauw aan zet ..."}));
    EXPECT_FALSE(board()->cellAt(red.y, red.x)->state().focused);
}

// Every text the password field reports, as the platform would pass it on.
std::vector<QString>& passwordTexts() {
    static std::vector<QString> texts;
    return texts;
}

void recordText(QAccessibleEvent* e) {
    switch (e->type()) {
        case QAccessible::TextInserted:
            passwordTexts().push_back(static_cast<QAccessibleTextInsertEvent*>(e)->textInserted());
            break;
        case QAccessible::TextRemoved:
            passwordTexts().push_back(static_cast<QAccessibleTextRemoveEvent*>(e)->textRemoved());
            break;
        case QAccessible::TextUpdated: {
            auto* u = static_cast<QAccessibleTextUpdateEvent*>(e);
            passwordTexts().push_back(u->textRemoved() + u->textInserted());
            break;
        }
        default:
            break;
    }
}

// Typed, deleted, replaced or read, the password is never told: only its masking character. The
// field's own events (which the toolkit makes only while a client listens) are made here as
// the field makes them; the run over the accessibility bus types into the real field.
TEST_F(AccessibilityTest, ThePasswordFieldTellsOnlyItsMaskingCharacter) {
    toMenu();
    const QString dot(QChar(0x2022));
    for (QLineEdit* field :
         {test::control<QLineEdit>(*form, "pwEdit"), test::control<QLineEdit>(*form, "nameEdit")}) {
        SCOPED_TRACE(field->accessibleName().toStdString());
        const bool masked = field == test::control<QLineEdit>(*form, "pwEdit");
        passwordTexts().clear();
        QAccessibleTextInsertEvent typed(field, 0, QStringLiteral("g"));
        deliverMasked(&typed, recordText);
        QAccessibleTextRemoveEvent deleted(field, 6, QStringLiteral("7"));
        deliverMasked(&deleted, recordText);
        QAccessibleTextUpdateEvent replaced(field, 0, QStringLiteral("geheim7"),
                                            QStringLiteral("abc"));
        deliverMasked(&replaced, recordText);
        QAccessibleValueChangeEvent other(field, QStringLiteral("x"));
        deliverMasked(&other, recordText);  // passed on as it is, no text of its own
        const std::vector<QString> expected =
            masked ? std::vector<QString>{dot, dot, dot.repeated(7) + dot.repeated(3)}
                   : std::vector<QString>{QStringLiteral("g"), QStringLiteral("7"),
                                          QStringLiteral("geheim7abc")};
        EXPECT_EQ(passwordTexts(), expected);
    }
    test::control<QLineEdit>(*form, "pwEdit")->setText(QStringLiteral("geheim"));
    QAccessibleTextInterface* field =
        of(test::control<QLineEdit>(*form, "pwEdit"))->textInterface();
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->text(0, 6).contains(QStringLiteral("geheim")));
    EXPECT_NE(of(test::control<QLineEdit>(*form, "pwEdit"))->text(QAccessible::Value),
              QStringLiteral("geheim"));
}

// The ear's view of the board: what the reading keys, the threats, the end of a game and the
// changes besides the message line tell.
class HeardBoardTest : public AccessibilityTest {
  protected:
    void twoPlayers() {
        toMenu();
        QTest::mouseClick(test::control<widgets::RadioGroup>(*form, "modusgroup")->item(1),
                          Qt::LeftButton);
        start();
    }
    // A stone clicked in two-player mode, and the turn handed on.
    void click(int x, int y) {
        auto* box = test::control<widgets::PaintBox>(*form, "gamebox");
        const QPoint p(x * cellPitch + 27, y * cellPitch + 27);
        QMouseEvent move(QEvent::MouseMove, QPointF(p), box->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QTest::mouseClick(box, Qt::LeftButton, {}, p);
        fire(TimerId::delayedEvent);
    }
    // What one key made the window tell.
    std::vector<QString> toldBy(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        heard.clear();
        QTest::keyClick(form.get(), k, modifiers);
        QCoreApplication::processEvents();
        return notices();
    }
    // A cell's name typed on the board.
    void type(const char* name) {
        for (const char* c = name; *c; ++c)
            QTest::keyClick(form.get(), *c >= 'a' ? Qt::Key(Qt::Key_A + (*c - 'a'))
                                                  : Qt::Key(Qt::Key_0 + (*c - '0')));
        QCoreApplication::processEvents();
    }
};

using Said = std::vector<QString>;

TEST_F(HeardBoardTest, TheComputersStoneAndTheTurnAreHeardBeforeAnyCell) {
    toMenu();
    start();
    key(Qt::Key_Return);
    heard.clear();
    computerAnswers();
    // The stone and whose turn it is; the cell the marker jumped to is not read.
    for (const Heard& h : heard) EXPECT_NE(h.type, QAccessible::Focus) << h;
    ASSERT_FALSE(notices().empty());
    EXPECT_TRUE(notices().back().endsWith(", rood. blauw aan zet ..."))
        << notices().back().toStdString();
    // The next arrow reads the cell it goes to.
    const Cell at = game().markerCell();
    heard.clear();
    key(at.x < 8 ? Qt::Key_Right : Qt::Key_Left);
    ASSERT_EQ(onTheBoard().size(), 1u);
    EXPECT_EQ(onTheBoard()[0].type, QAccessible::Focus);
}

TEST_F(HeardBoardTest, AfterTheEndTheMarkerStillWalksTheFinalPositionUntilTheNextGame) {
    twoPlayers();
    for (int y = 0; y < 4; ++y) {
        click(0, y);  // red down column A
        click(8, y);  // blue down column I
    }
    click(0, 4);
    ASSERT_EQ(game().phase(), GamePhase::over);
    const Cell end = game().markerCell();
    heard.clear();
    key(Qt::Key_Right);
    EXPECT_EQ(game().markerCell(), (Cell{std::uint8_t(end.x + 1), end.y}));
    EXPECT_EQ(onTheBoard(), (std::vector<Heard>{{QAccessible::Focus, "B4, leeg"}}));
    key(Qt::Key_Up);
    EXPECT_EQ(onTheBoard().back(), (Heard{QAccessible::Focus, "B3, leeg"}));
    start();  // "stop": the menu, no marker
    heard.clear();
    key(Qt::Key_Left);
    EXPECT_TRUE(onTheBoard().empty());
}

TEST_F(HeardBoardTest, ReadingKeysReadTheBoardWithoutMovingTheMarker) {
    twoPlayers();
    EXPECT_EQ(toldBy(Qt::Key_L), Said{"nog geen zet"});
    click(4, 4);  // red E4
    click(1, 4);  // blue B4
    click(4, 3);  // red E3
    type("e4");   // the marker jumps to E4
    ASSERT_EQ(game().markerCell(), (Cell{4, 4}));
    EXPECT_EQ(toldBy(Qt::Key_R), Said{"rij 4: B4 blauw, E4 rood"});
    EXPECT_EQ(toldBy(Qt::Key_K), Said{"kolom E: E3 rood, E4 rood"});
    EXPECT_EQ(toldBy(Qt::Key_X),
              Said{"diagonaal A0 tot I8: E4 rood. diagonaal A8 tot I0: E4 rood"});
    EXPECT_EQ(toldBy(Qt::Key_N), Said{"rood: E3, E4"});
    EXPECT_EQ(toldBy(Qt::Key_M), Said{"blauw: B4"});
    EXPECT_EQ(toldBy(Qt::Key_L), Said{"laatste zet: rood E3, blauw B4"});
    EXPECT_EQ(toldBy(Qt::Key_W), Said{"blauw aan zet ..., stenen: 3, kader op E4"});
    type("a0");
    EXPECT_EQ(toldBy(Qt::Key_R), Said{"rij 0 leeg"});
    EXPECT_EQ(game().markerCell(), (Cell{0, 0}));
    // Not a cell: the row after the letter is 9.
    type("a");
    EXPECT_EQ(toldBy(Qt::Key_9), Said{"geen vakje"});
    EXPECT_EQ(game().markerCell(), (Cell{0, 0}));
}

TEST_F(HeardBoardTest, AMoveThatMakesAnOpenThreeOrAFourSaysSoWithItsStone) {
    twoPlayers();
    click(3, 4);  // red D4
    click(0, 0);
    click(4, 4);  // red E4
    click(0, 1);
    heard.clear();
    click(5, 4);  // red F4: an open three
    EXPECT_EQ(notices().front().toStdString(),
              "F4, rood. rood vrije drie: D4 E4 F4. blauw aan zet ...");
    click(0, 2);
    heard.clear();
    click(6, 4);  // red G4: a four
    EXPECT_EQ(notices().front().toStdString(),
              "G4, rood. rood vier: D4 E4 F4 G4. blauw aan zet ...");
}

TEST_F(HeardBoardTest, TheLevelTheRoleTheAttackThePatternAndAPauseAreToldWhenTheyChange) {
    toMenu();
    auto told = [this](const std::function<void()>& change) {
        heard.clear();
        change();
        QCoreApplication::processEvents();
        return notices();
    };
    EXPECT_EQ(told([&] { form->levelShown(3); }), Said{"level 3"});
    EXPECT_EQ(told([&] { form->levelShown(3); }), Said{});
    EXPECT_EQ(told([&] { form->setPlayerRole(PlayerRole::owner); }), Said{"je bent eigenaar"});
    EXPECT_EQ(told([&] { form->setPlayerRole(PlayerRole::user); }),
              Said{"gebruiker: de computer leert niet van je"});
    EXPECT_EQ(told([&] { form->attackLevelShown(2); }), Said{"aanval, patroon level 2"});
    const ErrorPattern pattern = test::makePattern({"BBK"}, 2);
    EXPECT_EQ(told([&] { form->patternShown(1, &pattern); }),
              Said{"patroon 1, level 2, blauw A0 B0, moet leeg C0, zet C0"});
    EXPECT_EQ(told([&] { form->pauseShown(true); }), Said{"pauze: F2 of verder... gaat door"});
}

TEST_F(HeardBoardTest, ARefusedKeyIsTold) {
    toMenu();
    start();
    key(Qt::Key_Return);  // blue on A0; the computer is to move
    EXPECT_EQ(toldBy(Qt::Key_Right), Said{"wacht, de computer zet"});
    EXPECT_EQ(toldBy(Qt::Key_Return), Said{"wacht, de computer zet"});
    computerAnswers();
    type("a0");
    EXPECT_EQ(toldBy(Qt::Key_Return), Said{"bezet"});
    QApplication::setActiveWindow(form.get());
    EXPECT_EQ(toldBy(Qt::Key_S, Qt::ControlModifier), Said{"niet tijdens een partij"});
    EXPECT_EQ(toldBy(Qt::Key_F1), Said{"niet tijdens een partij"});
}

}  // namespace
}  // namespace quintor
