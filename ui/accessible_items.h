#pragma once
// A widget whose accessible children are items made on demand (the hall of fame's entries, the
// help page's lines): each item is registered once, the first time it is asked for, and
// unregistered with the widget's interface. `Item` is built from the widget and its index.
#include <QAccessible>
#include <QAccessibleWidget>
#include <cstddef>
#include <vector>

namespace quintor {

template <class Item>
class ItemsAccessible : public QAccessibleWidget {
  public:
    ItemsAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    ~ItemsAccessible() override {
        for (QAccessible::Id id : ids_) QAccessible::deleteAccessibleInterface(id);
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        while (static_cast<int>(ids_.size()) <= index) {
            ids_.push_back(QAccessible::registerAccessibleInterface(
                new Item(widget(), static_cast<int>(ids_.size()))));
        }
        return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < ids_.size(); ++i) {
            if (QAccessible::accessibleInterface(ids_[i]) == child) return static_cast<int>(i);
        }
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  private:
    mutable std::vector<QAccessible::Id> ids_;
};

}  // namespace quintor
