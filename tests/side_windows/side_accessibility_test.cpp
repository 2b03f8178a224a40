// The side windows as assistive technology sees them: the hall of fame's ranking a list of all
// its entries, the help page its lines of text.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>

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
