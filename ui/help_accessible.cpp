/*
 * Gives assistive technology a view of the help window. A factory hands out interfaces for
 * HelpWindow and its HelpPageBox: the page box shows the page's non-empty body lines as children,
 * and the window gains one extra child, an off-screen notification. A line interface stores only
 * its index among the non-empty lines and works out its position from the viewer on every query,
 * so it follows page turns without being rebuilt. helpPageShown fills the notice and sends a
 * reorder and a show event, and helpLinkChosen sends a focus event for a line; both send nothing
 * unless a sink or a client listens.
 */
#include "ui/help_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

#include "ui/accessible_items.h"
#include "ui/help_window.h"
#include "ui/words.h"

namespace quintor {

namespace {

// window() climbs to the top-level widget, so any widget inside the help window finds it; a null
// widget, or a top level that is not a HelpWindow, gives null.
HelpWindow* helpWindowOf(QWidget* widget) {
    return widget ? qobject_cast<HelpWindow*>(widget->window()) : nullptr;
}

// The positions (1..24) of the page's body lines that hold text, in order.
std::vector<int> bodyLines(HelpWindow& form) {
    std::vector<int> lines;
    for (int position = 1; position < help::linesPerPage; ++position) {
        if (!form.viewer().lineText(position).empty()) lines.push_back(position);
    }
    return lines;
}

QString lineWords(HelpWindow& form, int position) {
    const std::string text = form.viewer().lineText(position);
    // Each byte of the help text becomes one Latin-1 character; the explicit size takes the whole
    // string.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// One body line of the page: a paragraph, or a link to the page it names.
class HelpLineAccessible : public QAccessibleInterface {
  public:
    // Holds the index among the page's non-empty lines, not a position, so one interface serves
    // every page; the QPointer turns null once the box is destroyed.
    HelpLineAccessible(QWidget* box, int index) : box_(box), index_(index) {}
    // An index past the current page's non-empty lines has position 0, so the line reads as
    // invalid until a page has that many lines again.
    bool isValid() const override { return position() > 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return box_ ? box_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(box_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Only the name carries words, those of the line as the viewer reads it without style codes; a
    // line not on the page gives an empty string.
    QString text(QAccessible::Text t) const override {
        const int at = position();
        return t == QAccessible::Name && at > 0 ? lineWords(*helpWindowOf(box_), at) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const int at = position();
        if (at <= 0) return {};
        // Position times lineHeight from the top of the box, in screen coordinates. Example:
        // position 3 starts 72 pixels down, 24 high and as wide as the box.
        return QRect(box_->mapToGlobal(QPoint(0, help::lineHeight * at)),
                     QSize(box_->width(), help::lineHeight));
    }
    QAccessible::Role role() const override {
        return links() ? QAccessible::Link : QAccessible::Paragraph;
    }
    // Focused only when the line links and the viewer's chosen line is this one; a chosen line of
    // 0 means none and never matches a valid position.
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !box_ || !box_->isVisible();
        s.focusable = links();
        const int at = position();
        s.focused = s.focusable && helpWindowOf(box_)->viewer().highlightedLine() == at;
        return s;
    }

    // Where the line is on the page, 0 when the page has no such line.
    int position() const {
        // The list is rebuilt on each call. With text on 1, 2 and 5, index 2 gives 5 and index 3
        // gives 0.
        HelpWindow* form = box_ ? helpWindowOf(box_) : nullptr;
        if (!form) return 0;
        const std::vector<int> lines = bodyLines(*form);
        return index_ < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(index_)]
                                                       : 0;
    }

  private:
    bool links() const {
        const int at = position();
        // A nonzero link target means the line holds a link code with a page number.
        return at > 0 && helpWindowOf(box_)->viewer().linkTarget(at) != 0;
    }

    QPointer<QWidget> box_;
    int index_;
};

// The page box: its body lines as children, the chosen link the focused one.
class HelpPageAccessible : public ItemsAccessible<HelpLineAccessible> {
  public:
    explicit HelpPageAccessible(QWidget* box) : ItemsAccessible(box, QAccessible::Grouping) {}
    // The count follows the page on screen; with no help window there are no children.
    int childCount() const override {
        HelpWindow* form = helpWindowOf(widget());
        return form ? static_cast<int>(bodyLines(*form).size()) : 0;
    }
    QAccessibleInterface* focusChild() const override {
        HelpWindow* form = helpWindowOf(widget());
        const int chosen = form ? form->viewer().highlightedLine() : 0;
        // The focus child is the viewer's chosen link line; 0 means no line has been chosen by the
        // keys.
        return chosen ? lineAt(chosen) : nullptr;
    }

    // Maps a page position back to a child. With text on 1, 2 and 5, position 5 is child 2; a
    // position without text gives null.
    QAccessibleInterface* lineAt(int position) const {
        HelpWindow* form = helpWindowOf(widget());
        const std::vector<int> lines = bodyLines(*form);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == position) return child(static_cast<int>(i));
        }
        return nullptr;
    }
};

// The window's notice: nothing on screen, the window's last child; it tells the page turned
// to, with the words it had when it went out.
class HelpNoticeAccessible : public QAccessibleInterface {
  public:
    explicit HelpNoticeAccessible(QWidget* form) : form_(form) {}
    // Valid only while the window it was made for exists.
    bool isValid() const override { return form_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return form_ ? form_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(form_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? notice : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // No area on screen: the notice exists only to be announced.
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        // Hidden while it has no words yet or while the window is not shown.
        s.invisible = notice.isEmpty() || !form_ || !form_->isVisible();
        return s;
    }

    // The words to announce; helpPageShown writes them before it sends the show event.
    QString notice;

  private:
    QPointer<QWidget> form_;
};

// The help window: a dialog whose last child is its notice.
class HelpWindowAccessible : public QAccessibleWidget {
  public:
    explicit HelpWindowAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Dialog) {}
    // The notice is registered with the toolkit by id, so it is released here together with the
    // window's interface.
    ~HelpWindowAccessible() override {
        if (noticeId_) QAccessible::deleteAccessibleInterface(noticeId_);
    }
    // One child more than the widgets: the notice always comes last.
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        // With 7 widget children, indexes 0..6 are the widgets and index 7 is the notice.
        if (index != QAccessibleWidget::childCount()) return QAccessibleWidget::child(index);
        return notice();
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (noticeId_ && child == QAccessible::accessibleInterface(noticeId_))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
    // Made and registered on the first request; the id is mutable so that const queries can create
    // it, and every later call returns the same notice.
    HelpNoticeAccessible* notice() const {
        if (!noticeId_)
            noticeId_ =
                QAccessible::registerAccessibleInterface(new HelpNoticeAccessible(widget()));
        return static_cast<HelpNoticeAccessible*>(QAccessible::accessibleInterface(noticeId_));
    }

  private:
    mutable QAccessible::Id noticeId_ = 0;
};

// Only the help window and its page box get interfaces here; any other object gets null and is
// left to the toolkit.
QAccessibleInterface* helpFactory(const QString&, QObject* object) {
    // Checked before the static casts below, which assume a widget.
    if (!object || !object->isWidgetType()) return nullptr;
    if (qobject_cast<HelpWindow*>(object))
        return new HelpWindowAccessible(static_cast<QWidget*>(object));
    if (qobject_cast<HelpPageBox*>(object))
        return new HelpPageAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// Pieces of a notice joined into sentences: a piece that ends a sentence itself gets no
// second full stop.
void append(QString& text, const QString& piece) {
    // simplified() trims and collapses runs of white space, so a blank line adds nothing.
    const QString words = piece.simplified();
    if (words.isEmpty()) return;
    if (!text.isEmpty()) {
        const QChar last = text.back();
        // Example: "Intro" followed by "Rules" gives "Intro. Rules"; after a piece ending in "?"
        // only a space goes between.
        text += last == '.' || last == ':' || last == '!' || last == '?' ? QStringLiteral(" ")
                                                                         : QStringLiteral(". ");
    }
    text += words;
}

}  // namespace

void installHelpAccessibility(QWidget* form) {
    // The factory is installed before the page box's interface is first asked for.
    QAccessible::installFactory(helpFactory);
    // An interface the toolkit made for the window before (as the window came into being)
    // goes, so that the next query asks the factory.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(form);
        made && !dynamic_cast<HelpWindowAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

QString helpPageNotice(HelpWindow& form) {
    const help::HelpViewer& viewer = form.viewer();
    const bool last = viewer.currentPage() == viewer.pageCount();
    // The last page uses its own message: page 10 of 10 takes helpLastPage, page 2 of 10
    // helpPageOf; both messages get the two numbers.
    QString text = sayOf(Message{last ? TextId::helpLastPage : TextId::helpPageOf,
                                 viewer.currentPage(), viewer.pageCount()});
    append(text, lineWords(form, 0));  // the page's own title line
    // Each non-empty body line follows as its own sentence, in page order.
    for (int position : bodyLines(form)) append(text, lineWords(form, position));
    return text;
}

namespace {

// The window's events go to the page box's sink, or to the toolkit while a client listens.
bool listened(const HelpWindow& form) {
    return form.helpbox->eventSink || QAccessible::isActive();
}

void send(HelpWindow& form, QAccessibleEvent& event) {
    // A sink set on the page box takes every event instead of the toolkit.
    if (form.helpbox->eventSink)
        form.helpbox->eventSink(event);
    else
        QAccessible::updateAccessibility(&event);
}

}  // namespace

void helpPageShown(HelpWindow& form) {
    // With nobody listening, neither the notice nor the events are built.
    if (!listened(form)) return;
    auto* window =
        dynamic_cast<HelpWindowAccessible*>(QAccessible::queryAccessibleInterface(&form));
    // Only an interface made by this file's factory has a notice to fill.
    if (!window) return;
    // The words are set before the show event, so whoever handles it reads the new page; the
    // reorder on the page box tells that its line children changed.
    window->notice()->notice = helpPageNotice(form);
    QAccessibleEvent changed(form.helpbox, QAccessible::ObjectReorder);
    send(form, changed);
    QAccessibleEvent shown(window->notice(), QAccessible::ObjectShow);
    send(form, shown);
}

void helpLinkChosen(HelpWindow& form, int position) {
    if (!listened(form)) return;
    auto* page =
        dynamic_cast<HelpPageAccessible*>(QAccessible::queryAccessibleInterface(form.helpbox));
    QAccessibleInterface* line = page ? page->lineAt(position) : nullptr;
    // Position 0 (no chosen link) or a line without text is never among the children, so no event
    // goes out.
    if (!line) return;
    QAccessibleEvent focus(line, QAccessible::Focus);
    send(form, focus);
}

}  // namespace quintor
