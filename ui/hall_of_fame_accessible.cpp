/*
 * Gives the hall-of-fame list box an interface for assistive technology. A factory installed with
 * Qt makes a RankingAccessible for each RankingBox it is asked about; that list reports one child
 * per loaded entry, not per visible row. Each child is a RankingEntryAccessible that holds only
 * the box (through a QPointer) and an index, and asks the owning HallOfFameWindow for its words,
 * screen rectangle and focus every time it is queried. The window calls rankingChanged after a
 * ranking is loaded and rankingEntryFocused when the keys move to an entry; both return at once
 * when no assistive technology is active.
 */
#include "ui/hall_of_fame_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <vector>

#include "ui/accessible_items.h"
#include "ui/hall_of_fame_window.h"
#include "ui/words.h"

namespace quintor {

namespace {

// Null when the box is null or its top-level window is not a HallOfFameWindow; every entry method
// goes through this, so such an entry reports itself invalid, empty and out of view.
HallOfFameWindow* hallOfFameOf(QWidget* box) {
    return box ? qobject_cast<HallOfFameWindow*>(box->window()) : nullptr;
}

// One entry of the ranking; its row when it is in view.
class RankingEntryAccessible : public QAccessibleInterface {
  public:
    RankingEntryAccessible(QWidget* box, int item) : box_(box), item_(item) {}
    // After a reload with fewer entries, an entry whose index is now at or past the count becomes
    // invalid.
    bool isValid() const override {
        HallOfFameWindow* form = hallOfFameOf(box_);
        return form && item_ < form->hallOfFameCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return box_ ? box_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(box_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Only the name is given, and only while the entry is valid, so rankingEntryWords never gets
    // an index past the list.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return {};
        return rankingEntryWords(*hallOfFameOf(box_), item_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Row r covers r × 25 to r × 25 + 25 pixels below the box's top, mapped to the screen: item 30
    // at scroll value 10 is row 20, 500 pixels down. An entry out of view gets an empty rectangle.
    QRect rect() const override {
        const int row = rowInView();
        if (row < 0) return {};
        return QRect(box_->mapToGlobal(QPoint(0, row * HallOfFameWindow::rowHeight)),
                     QSize(box_->width(), HallOfFameWindow::rowHeight));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !box_ || !box_->isVisible();
        s.offscreen = rowInView() < 0;
        s.focusable = true;
        HallOfFameWindow* form = hallOfFameOf(box_);
        // Before the first key readEntry is -1, so no entry is focused.
        s.focused = form && form->readEntry() == item_;
        return s;
    }

  private:
    // The row (from 0) that shows the entry, or -1.
    int rowInView() const {
        HallOfFameWindow* form = hallOfFameOf(box_);
        if (!form) return -1;
        // Scroll value 10 shows items 10 to 34: item 5 gives row -5 and item 35 gives row 25, both
        // out of view, so -1.
        const int row = item_ - form->ScrollBar1->value();
        return row >= 0 && row < HallOfFameWindow::rowCount ? row : -1;
    }

    QPointer<QWidget> box_;
    int item_;
};

class RankingAccessible : public ItemsAccessible<RankingEntryAccessible> {
  public:
    explicit RankingAccessible(QWidget* box) : ItemsAccessible(box, QAccessible::List) {}
    int childCount() const override {
        HallOfFameWindow* form = hallOfFameOf(widget());
        return form ? form->hallOfFameCount() : 0;
    }
    // Reports the entry the keys last read, by asking the base class for that child; null before
    // the first key.
    QAccessibleInterface* focusChild() const override {
        HallOfFameWindow* form = hallOfFameOf(widget());
        const int entry = form ? form->readEntry() : -1;
        return entry >= 0 ? child(entry) : nullptr;
    }
};

// Returning null for any other object leaves it to Qt's other factories.
QAccessibleInterface* rankingFactory(const QString&, QObject* object) {
    if (qobject_cast<RankingBox*>(object))
        return new RankingAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void installHallOfFameAccessibility() {
    QAccessible::installFactory(rankingFactory);
}

// `item` must lie in 0 .. count - 1, as it is not checked; the rank read is item + 1 and the
// name's bytes are read as Latin-1.
QString rankingEntryWords(const HallOfFameWindow& form, int item) {
    const HallOfFameRow& e = form.entries()[static_cast<std::size_t>(item)];
    const CalendarDate d = e.date();
    return wordsOf(TextId::rankingEntry)
        .arg(QString::number(item + 1),
             QString::fromLatin1(e.name.data(), static_cast<qsizetype>(e.name.size())),
             QString::number(e.level()), rankingDateWords(d));
}

void rankingChanged(QWidget* box) {
    if (!QAccessible::isActive()) return;
    // ObjectReorder tells the reader that the box's children changed, so it asks for them afresh.
    QAccessibleEvent changed(box, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&changed);
}

void rankingEntryFocused(QWidget* box, int item) {
    if (!QAccessible::isActive()) return;
    // The focus event is sent on the entry's own interface, so the reader speaks that entry;
    // nothing is sent when the box or the entry has no interface.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(box);
    QAccessibleInterface* entry = list ? list->child(item) : nullptr;
    if (!entry) return;
    QAccessibleEvent focus(entry, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace quintor
