// The side windows as assistive technology sees them: the hall of fame's ranking a list of all
// its entries, the help page its lines of text.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <utility>

#include "ui/hall_of_fame_window.h"
#include "ui/help/help_codec.h"
#include "ui/help_window.h"

namespace quintor {
namespace {

QAccessibleInterface* of(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

QStringList childNames(QAccessibleInterface* a) {
    QStringList names;
    for (int i = 0; i < a->childCount(); ++i) names << a->child(i)->text(QAccessible::Name);
    return names;
}

TEST(SideWindowsAccessible, TheRankingIsAListOfEveryEntry) {
    HallOfFameWindow form;
    HallOfFameList list;
    for (int k = 1; k <= 30; ++k) list.push_back({"speler" + std::to_string(k), 0});
    list[0] = {"jan", 12u << 22 | 2026u << 10 | 12u << 5 | 3u};
    form.prepareHallOfFame([&list] { return list; });
    QAccessibleInterface* ranking = of(form.scorebox);
    EXPECT_EQ(ranking->role(), QAccessible::List);
    EXPECT_EQ(ranking->text(QAccessible::Name), "ranglijst");
    // All 30 entries, not only the 25 rows in view.
    ASSERT_EQ(ranking->childCount(), 30);
    EXPECT_EQ(ranking->child(0)->text(QAccessible::Name), "1, jan, level 12, 3-12-2026");
    EXPECT_EQ(ranking->child(29)->text(QAccessible::Name), "30, speler30, level 0, 0-0-0");
    EXPECT_EQ(ranking->child(29)->role(), QAccessible::ListItem);
    EXPECT_EQ(ranking->indexOfChild(ranking->child(29)), 29);
    EXPECT_EQ(of(form.ScrollBar1)->text(QAccessible::Name), "ranglijst schuiven");

    // A shorter list later: the items past its end are gone.
    QAccessibleInterface* last = ranking->child(29);
    list.resize(2);
    form.prepareHallOfFame([&list] { return list; });
    EXPECT_EQ(ranking->childCount(), 2);
    EXPECT_FALSE(last->isValid());
}

// Up and Down read the entries one by one: the entry read is the list's focused item; the
// ends hold, and a list loaded again starts before the first.
TEST(SideWindowsAccessible, ArrowKeysReadTheRankingEntryByEntry) {
    HallOfFameWindow form;
    HallOfFameList list = {{"Piet", 3u << 22 | 2026u << 10 | 12u << 5 | 15u}, {"jan", 0}};
    form.prepareHallOfFame([&list] { return list; });
    QAccessibleInterface* ranking = of(form.scorebox);
    EXPECT_EQ(ranking->focusChild(), nullptr);
    const auto focusedName = [&] {
        QAccessibleInterface* item = ranking->focusChild();
        return item && item->state().focused ? item->text(QAccessible::Name) : QString();
    };
    const std::pair<Qt::Key, const char*> steps[] = {{Qt::Key_Up, "1, Piet, level 3, 15-12-2026"},
                                                     {Qt::Key_Down, "2, jan, level 0, 0-0-0"},
                                                     {Qt::Key_Down, "2, jan, level 0, 0-0-0"},
                                                     {Qt::Key_Up, "1, Piet, level 3, 15-12-2026"}};
    for (const auto& [key, name] : steps) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &press);
        EXPECT_EQ(focusedName(), QString::fromLatin1(name));
    }
    EXPECT_FALSE(ranking->child(1)->state().focused);
    form.prepareHallOfFame([&list] { return list; });
    EXPECT_EQ(ranking->focusChild(), nullptr);
}

// The entry read is in view: its row's place on screen, the rows scrolled away off screen.
TEST(SideWindowsAccessible, TheEntryReadIsInView) {
    HallOfFameWindow form;
    HallOfFameList list;
    for (int k = 1; k <= 30; ++k) list.push_back({"speler" + std::to_string(k), 0});
    form.prepareHallOfFame([&list] { return list; });
    form.show();
    QTest::keyClick(&form, Qt::Key_End);
    QAccessibleInterface* ranking = of(form.scorebox);
    QAccessibleInterface* read = ranking->focusChild();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), "30, speler30, level 0, 0-0-0");
    EXPECT_FALSE(read->state().offscreen);
    EXPECT_EQ(read->rect().top(), form.scorebox->mapToGlobal(QPoint(0, 24 * 25)).y());
    EXPECT_TRUE(ranking->child(4)->state().offscreen);
    EXPECT_FALSE(ranking->child(5)->state().offscreen);
}

// What reaches assistive technology while the help window is used: the notices told, and
// the links the focus went to, with the names they had as they went out.
class HelpListened : public ::testing::Test {
  protected:
    void SetUp() override {
        form.helpbox->eventSink = [this](QAccessibleEvent& event) {
            QAccessibleInterface* source = event.accessibleInterface();
            if (!source) return;
            if (event.type() == QAccessible::ObjectShow &&
                source->role() == QAccessible::Notification)
                heard << source->text(QAccessible::Name);
            if (event.type() == QAccessible::Focus && source->role() == QAccessible::Link)
                heard << QStringLiteral("link ") + source->text(QAccessible::Name);
        };
    }
    QStringList told() { return std::exchange(heard, {}); }
    HelpWindow form;
    QStringList heard;
};

// Each page turned to is told once, with its number, the last as the last; the contents are
// followed by keys: a digit, End, the arrows to a link and Enter.
TEST_F(HelpListened, EachHelpPageIsToldOnceWithItsNumber) {
    std::vector<std::string> plain(2 * help::linesPerPage + 10);  // three pages
    plain[0] = "Inhoud";
    plain[1] = "Kies een pagina:";
    plain[2] = "\\K2\\T2\\Ttwee";
    plain[3] = "\\K3\\T3\\Tdrie";
    plain[help::linesPerPage] = "Twee";
    plain[help::linesPerPage + 1] = "tekst twee.";
    plain[2 * help::linesPerPage] = "Drie";
    plain[2 * help::linesPerPage + 2] = "einde";
    std::vector<std::string> stored;
    for (const auto& line : plain) stored.push_back(help::scrambleLine(line));
    form.prepareHelp(stored);
    form.show();
    QCoreApplication::processEvents();
    const QString first = "pagina 1 van 3. Inhoud. Kies een pagina: 2 twee. 3 drie";
    const QString second = "pagina 2 van 3. Twee. tekst twee.";
    const QString last = "pagina 3 van 3, de laatste. Drie. einde";
    EXPECT_EQ(told(), QStringList{first});

    const std::pair<Qt::Key, QStringList> steps[] = {
        {Qt::Key_PageDown, {second}},
        {Qt::Key_PageDown, {last}},
        {Qt::Key_PageDown, {}},  // no page beyond the last
        {Qt::Key_1, {first}},
        {Qt::Key_1, {}},  // the page on screen
        {Qt::Key_2, {second}},
        {Qt::Key_Home, {first}},
        {Qt::Key_End, {last}},
        {Qt::Key_Home, {first}},
        {Qt::Key_Down, {"link 2 twee"}},
        {Qt::Key_Down, {"link 3 drie"}},
        {Qt::Key_Down, {}},  // the last link
        {Qt::Key_Up, {"link 2 twee"}},
        {Qt::Key_Return, {second}},
    };
    for (const auto& [key, expected] : steps) {
        QTest::keyClick(&form, key);
        EXPECT_EQ(told(), expected) << "after key " << key;
    }
    EXPECT_EQ(form.pagenrdisplay->text(), "2");
    EXPECT_EQ(of(form.pagenrdisplay)->text(QAccessible::Name), "page: 2");
}

TEST(SideWindowsAccessible, TheHelpPageReadsAsItsLines) {
    HelpWindow form;
    std::vector<std::string> plain(help::linesPerPage + 3);
    plain[0] = "Spelregels";
    plain[1] = "\\Fvijf\\N op een rij";
    plain[3] = "rood\\Tblauw";
    plain[help::linesPerPage] = "Tweede";
    plain[help::linesPerPage + 2] = "verder";
    std::vector<std::string> stored;
    for (const auto& line : plain) stored.push_back(help::scrambleLine(line));
    form.prepareHelp(stored);
    form.helpbox->paintNow();
    QAccessibleInterface* page = of(form.helpbox);
    EXPECT_EQ(page->text(QAccessible::Name), "helptekst");
    EXPECT_EQ(childNames(page), (QStringList{"vijf op een rij", "rood blauw"}));
    EXPECT_EQ(of(form.subtitle)->text(QAccessible::Name), "Spelregels");
    EXPECT_EQ(of(form.pagenrdisplay)->text(QAccessible::Name), "page: 1");
    EXPECT_EQ(of(form.page1btn)->text(QAccessible::Name), "pagina 1");
    form.viewer().turnPage(1);
    EXPECT_EQ(childNames(page), (QStringList{"verder"}));
    EXPECT_EQ(of(form.pagenrdisplay)->text(QAccessible::Name), "page: 2");
}

}  // namespace
}  // namespace quintor
