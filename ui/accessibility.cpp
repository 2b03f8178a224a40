#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <QtGlobal>

#include "ui/board_grid.h"
#include "ui/widgets/controls.h"
#include "ui/words.h"

namespace quintor {

namespace {

// Marks on the controls that the interface factory reads (dynamic properties: nothing drawn).
// A static text whose accessible name is its caption, the words beside it on screen, followed
// by what it shows: "level: 3".
constexpr char captionProperty[] = "quintorAccessibleCaption";
// The message line: a status line whose name is the message it shows.
constexpr char statusProperty[] = "quintorAccessibleStatus";
// A paint box that shows a picture.
constexpr char graphicProperty[] = "quintorAccessibleGraphic";
// A picture button that opens a web address.
constexpr char linkProperty[] = "quintorAccessibleLink";
// A window with a live notice.
constexpr char windowProperty[] = "quintorAccessibleWindow";

constexpr int cellSide = boardCellPitch;

class BoardAccessible;

// One cell of the board table. It has no object of its own; the board's interface makes it and
// hands it to the toolkit's cache, which keeps it until the board's interface goes.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    CellAccessible(QWidget* board, Cell cell) : board_(board), cell_(cell) {}

    bool isValid() const override { return board_ && BoardAccessibility::of(board_); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(board_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const BoardAccessibility* model = board_ ? BoardAccessibility::of(board_) : nullptr;
        if (t != QAccessible::Name || !model) return {};
        return cellAccessibleName(cell_, model->value(cell_));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!board_) return {};
        return QRect(board_->mapToGlobal(QPoint(cell_.x * cellSide, cell_.y * cellSide)),
                     QSize(cellSide, cellSide));
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const BoardAccessibility* model = board_ ? BoardAccessibility::of(board_) : nullptr;
        if (!model || !board_->isVisible()) {
            s.invisible = true;
            return s;
        }
        s.focusable = true;
        s.focused = model->markerShown() && model->markerCell() == cell_;
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface: row y, column x, no headers, nothing selectable.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return cell_.x; }
    int rowIndex() const override { return cell_.y; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    Cell cell() const { return cell_; }

  private:
    QPointer<QWidget> board_;
    Cell cell_;
};

// The board box as a table of 9 rows (0..8 from the top) by 9 columns (A..I); child i is the
// cell in row i / 9, column i % 9. Its role is a grouping, not a table: a screen reader reads a
// whole row of a table when the focus changes rows (Orca by default), and the marker's cell is
// all a player should hear on every arrow key. The table interface stays for reading the board.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit BoardAccessible(QWidget* board) : QAccessibleWidget(board, QAccessible::Grouping) {}
    ~BoardAccessible() override {
        for (QAccessible::Id id : cellIds_) {
            if (id) QAccessible::deleteAccessibleInterface(id);
        }
    }

    QAccessibleInterface* cell(Cell c) const {
        QAccessible::Id& id = cellIds_[static_cast<std::size_t>(BoardAccessibility::index(c))];
        if (!id) id = QAccessible::registerAccessibleInterface(new CellAccessible(widget(), c));
        return QAccessible::accessibleInterface(id);
    }

    int childCount() const override { return cellCount; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= cellCount) return nullptr;
        return cell(Cell{static_cast<std::uint8_t>(index % boardSize),
                         static_cast<std::uint8_t>(index / boardSize)});
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || child->role() != QAccessible::Cell) return -1;
        for (int i = 0; i < cellCount; ++i) {
            const QAccessible::Id id = cellIds_[static_cast<std::size_t>(i)];
            if (id && QAccessible::accessibleInterface(id) == child) return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        if (!widget()->rect().contains(p)) return nullptr;
        const int column = p.x() / cellSide, row = p.y() / cellSide;
        if (column >= boardSize || row >= boardSize) return nullptr;
        return cell(Cell{static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)});
    }
    QAccessibleInterface* focusChild() const override {
        const BoardAccessibility* model = BoardAccessibility::of(widget());
        if (!model || !model->markerShown()) return nullptr;
        return cell(model->markerCell());
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return wordsOf(TextId::gameBoard);
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface: the coordinates as shown around the board describe the rows
    // and columns; nothing can be selected.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= boardSize || column < 0 || column >= boardSize) return nullptr;
        return cell(Cell{static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)});
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        return column >= 0 && column < boardSize ? QString(QChar('A' + column)) : QString();
    }
    QString rowDescription(int row) const override {
        return row >= 0 && row < boardSize ? QString::number(row) : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return boardSize; }
    int rowCount() const override { return boardSize; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    mutable std::array<QAccessible::Id, cellCount> cellIds_{};
};

// A picture used as a button is a button (the maker's logo a link) that assistive technology
// can press; the press runs the click handler once the toolkit is back in its own loop, so a
// dialog it opens does not hold up the client's call.
class PictureButtonAccessible : public QAccessibleWidget {
  public:
    PictureButtonAccessible(widgets::PictureButton* button, QAccessible::Role role)
        : QAccessibleWidget(button, role) {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !widget()->isEnabled()) return;
        QPointer<widgets::PictureButton> button = static_cast<widgets::PictureButton*>(widget());
        QMetaObject::invokeMethod(
            button,
            [button] {
                if (button && button->onClick) button->onClick();
            },
            Qt::QueuedConnection);
    }
};

// A speed button that acts on mouse down and up (the pattern browser's pagers, which repeat
// while held): a press is one step, down and up at once.
class SteppingButtonAccessible : public QAccessibleWidget {
  public:
    explicit SteppingButtonAccessible(widgets::SpeedButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<widgets::SpeedButton*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !widget()->isEnabled()) return;
        QPointer<widgets::SpeedButton> button = static_cast<widgets::SpeedButton*>(widget());
        QMetaObject::invokeMethod(
            button,
            [button] {
                if (button && button->onMouseDown) button->onMouseDown();
                if (button && button->onMouseUp) button->onMouseUp();
            },
            Qt::QueuedConnection);
    }
};

// A label read through its caption and text, or (the message line) as the status line.
class LabelAccessible : public QAccessibleWidget {
  public:
    LabelAccessible(QLabel* label, QAccessible::Role role, QString caption)
        : QAccessibleWidget(label, role), caption_(std::move(caption)) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString shown = static_cast<QLabel*>(widget())->text();
        if (caption_.isEmpty()) return shown;
        return shown.isEmpty() ? caption_ : caption_ + QStringLiteral(": ") + shown;
    }

  private:
    QString caption_;
};

// A window's live notice, told to assistive technology as a notification each time it changes
// (the toolkit has no announcements of its own here). Nothing on screen: it is the window's last
// child. It tells what the message line says, the stones and the won five.
class NoticeAccessible : public QAccessibleInterface {
  public:
    explicit NoticeAccessible(QWidget* form) : form_(form) {}
    // A notice as it went out: a screen reader may read its event's source late, when the
    // window's notice already tells the next one.
    NoticeAccessible(QWidget* form, const QString& sent) : form_(form), sent_(sent) {}
    bool isValid() const override { return form_ && model(); }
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
        return t == QAccessible::Name ? notice() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = notice().isEmpty() || !form_ || !form_->isVisible();
        return s;
    }

  private:
    QString notice() const {
        if (!sent_.isNull()) return sent_;
        return model() ? model()->notice() : QString();
    }
    const BoardAccessibility* model() const {
        return form_ ? form_->findChild<const BoardAccessibility*>(
                           QStringLiteral("boardAccessibility"))
                     : nullptr;
    }
    QPointer<QWidget> form_;
    QString sent_;
};

class WindowAccessible : public QAccessibleWidget {
  public:
    WindowAccessible(QWidget* form, QAccessible::Role role) : QAccessibleWidget(form, role) {}
    ~WindowAccessible() override {
        if (noticeId_) QAccessible::deleteAccessibleInterface(noticeId_);
    }
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        if (index != QAccessibleWidget::childCount()) return QAccessibleWidget::child(index);
        if (!noticeId_)
            noticeId_ = QAccessible::registerAccessibleInterface(new NoticeAccessible(widget()));
        return QAccessible::accessibleInterface(noticeId_);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (noticeId_ && child == QAccessible::accessibleInterface(noticeId_))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

  private:
    mutable QAccessible::Id noticeId_ = 0;
};

QAccessibleInterface* accessibleFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (BoardAccessibility::of(widget)) return new BoardAccessible(widget);
    if (object->property(windowProperty).toBool())
        return new WindowAccessible(widget, QAccessible::Window);
    if (auto* button = qobject_cast<widgets::PictureButton*>(object)) {
        const bool link = button->property(linkProperty).toBool();
        return new PictureButtonAccessible(button, link ? QAccessible::Link : QAccessible::Button);
    }
    if (auto* button = qobject_cast<widgets::SpeedButton*>(object); button && button->onMouseDown)
        return new SteppingButtonAccessible(button);
    if (object->property(graphicProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (auto* label = qobject_cast<QLabel*>(object)) {
        if (label->property(statusProperty).toBool())
            return new LabelAccessible(label, QAccessible::StatusBar, {});
        const QVariant caption = label->property(captionProperty);
        if (caption.isValid())
            return new LabelAccessible(label, QAccessible::StaticText, caption.toString());
    }
    return nullptr;
}

// A control announces itself to the toolkit as it is built (a label its first text), which
// makes the toolkit's own interface before the factory knows the control; dropping it lets the
// next query ask the factory.
void useOwnInterface(QObject* object) {
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void caption(QLabel* label, const QString& text) {
    label->setProperty(captionProperty, text);
    useOwnInterface(label);
}

// The platform's own delivery of an event (to the accessibility bus), past the handler that
// masks password text.
void deliverToPlatform(QAccessibleEvent* event) {
    const QAccessible::UpdateHandler masking = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(masking);
}

void maskingUpdateHandler(QAccessibleEvent* event) {
    deliverMasked(event, deliverToPlatform);
}

}  // namespace

void deliverMasked(QAccessibleEvent* event, void (*deliver)(QAccessibleEvent*)) {
    auto* field = qobject_cast<QLineEdit*>(event->object());
    if (!field || field->echoMode() == QLineEdit::Normal) {
        deliver(event);
        return;
    }
    const auto mask = [field](const QString& text) {
        if (field->echoMode() == QLineEdit::NoEcho) return QString();
        const int character =
            field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field);
        return QString(text.size(), QChar(character));
    };
    switch (event->type()) {
        case QAccessible::TextInserted: {
            auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
            QAccessibleTextInsertEvent masked(field, e->changePosition(), mask(e->textInserted()));
            deliver(&masked);
            return;
        }
        case QAccessible::TextRemoved: {
            auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
            QAccessibleTextRemoveEvent masked(field, e->changePosition(), mask(e->textRemoved()));
            deliver(&masked);
            return;
        }
        case QAccessible::TextUpdated: {
            auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
            QAccessibleTextUpdateEvent masked(field, e->changePosition(), mask(e->textRemoved()),
                                              mask(e->textInserted()));
            deliver(&masked);
            return;
        }
        default:
            deliver(event);
            return;
    }
}

QString cellAccessibleName(Cell cell, std::uint8_t value) {
    const QString content = value == cellRed    ? wordsOf(TextId::red)
                            : value == cellBlue ? wordsOf(TextId::blue)
                                                : wordsOf(TextId::empty);
    return QString(QChar('A' + cell.x)) + QString::number(cell.y) + QStringLiteral(", ") + content;
}

BoardAccessibility::BoardAccessibility(QWidget* board) : QObject(board), board_(board) {
    setObjectName(QStringLiteral("boardAccessibility"));
    // The board box reads as a table from now on.
    useOwnInterface(board);
    board->installEventFilter(this);
}

// The board box taking the focus (a game starting, Tab back from a button) is told as its
// marker's cell, after the toolkit has told the box itself.
bool BoardAccessibility::eventFilter(QObject* watched, QEvent* event) {
    if (watched == board_ && event->type() == QEvent::FocusIn && listened()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (board_->hasFocus() && markerShown_) sendMarkerFocus();
            },
            Qt::QueuedConnection);
    }
    return false;
}

void BoardAccessibility::sendMarkerFocus() {
    if (QAccessibleInterface* iface = cellInterface(marker_)) {
        QAccessibleEvent focus(iface, QAccessible::Focus);
        send(focus);
    }
}

BoardAccessibility::~BoardAccessibility() {
    for (const QAccessible::Id id : sentNotices_) QAccessible::deleteAccessibleInterface(id);
}

BoardAccessibility* BoardAccessibility::of(const QObject* board) {
    if (!board) return nullptr;
    return board->findChild<BoardAccessibility*>(QStringLiteral("boardAccessibility"),
                                                 Qt::FindDirectChildrenOnly);
}

void BoardAccessibility::winLineDrawn(Cell from, Cell to) {
    if (!listened()) return;
    winLine_ = cellAccessibleName(from, cellEmpty).section(QLatin1Char(','), 0, 0) +
               QLatin1Char(' ') + wordsOf(TextId::upTo) + QLatin1Char(' ') +
               cellAccessibleName(to, cellEmpty).section(QLatin1Char(','), 0, 0);
    scheduleNotice();
}

void BoardAccessibility::cellDrawn(std::uint8_t value, Cell cell) {
    std::uint8_t& shown = cells_[static_cast<std::size_t>(index(cell))];
    if (shown == value) return;
    const std::uint8_t before = shown;
    shown = value;
    if (value == cellRed || value == cellBlue) {
        if (before == cellEmpty) {
            lastStone_[value] = cell;
            hasLastStone_[value] = true;
        }
    } else {
        for (const std::uint8_t colour : {cellRed, cellBlue})
            if (hasLastStone_[colour] && lastStone_[colour] == cell) hasLastStone_[colour] = false;
    }
    if (!listened()) return;
    QAccessibleInterface* iface = cellInterface(cell);
    if (!iface) return;
    QAccessibleEvent renamed(iface, QAccessible::NameChanged);
    send(renamed);
    if (value == cellRed || value == cellBlue) {
        placedStone_ = cell;
        stonePending_ = true;
        scheduleNotice();
    }
}

void BoardAccessibility::say(const QString& text) {
    if (text.isEmpty() || !listened()) return;
    sayings_ << text;
    scheduleNotice();
}

void BoardAccessibility::threatsMade(const QString& text) {
    if (!listened()) return;
    threats_ = text;
}

void BoardAccessibility::messageShown(const QString& text) {
    shownMessage_ = text;
    if (text.isEmpty() || !listened()) return;
    pendingMessage_ = text;
    scheduleNotice();
}

// The notice goes out once the window is back in its event loop, after everything the event
// that placed a stone has done: by then the marker may have moved on (after the computer's move
// it goes to the next empty cell), and the message line says whose turn it is.
void BoardAccessibility::scheduleNotice() {
    if (noticeScheduled_) return;
    noticeScheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { sendNotice(); }, Qt::QueuedConnection);
}

void BoardAccessibility::sendNotice() {
    noticeScheduled_ = false;
    QStringList parts;
    // Screen readers do not speak a table cell's new name, so the stone is told here wherever
    // it lies.
    if (stonePending_) parts << cellAccessibleName(placedStone_, value(placedStone_));
    if (stonePending_ && !threats_.isEmpty()) parts << threats_;
    threats_.clear();
    // The end of a game names the five: "de computer heeft gewonnen: C5 tot G5".
    if (!winLine_.isEmpty())
        pendingMessage_ = pendingMessage_.isEmpty()
                              ? winLine_
                              : pendingMessage_ + QStringLiteral(": ") + winLine_;
    if (!pendingMessage_.isEmpty()) parts << pendingMessage_;
    parts << sayings_;
    sayings_.clear();
    stonePending_ = false;
    pendingMessage_.clear();
    winLine_.clear();
    if (parts.isEmpty()) return;
    notice_ = parts.join(QStringLiteral(". "));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(board_->window());
    QAccessibleInterface* notice = window ? window->child(window->childCount() - 1) : nullptr;
    if (!notice || notice->role() != QAccessible::Notification) return;
    // The event's source keeps this notice's text; the last few stay readable.
    const QAccessible::Id sent =
        QAccessible::registerAccessibleInterface(new NoticeAccessible(board_->window(), notice_));
    sentNotices_.push_back(sent);
    if (sentNotices_.size() > 16) {
        QAccessible::deleteAccessibleInterface(sentNotices_.front());
        sentNotices_.erase(sentNotices_.begin());
    }
    QAccessibleEvent shown(QAccessible::accessibleInterface(sent), QAccessible::ObjectShow);
    send(shown);
}

void BoardAccessibility::turnStarted() {
    focusSent_ = false;
}

void BoardAccessibility::markerDrawn(bool shown, Cell cell) {
    // The marker is the focus only where the player moves it.
    if (shown && takesInput && !takesInput()) return;
    markerShown_ = shown;
    if (!shown) return;
    marker_ = cell;
    if (focusSent_ && focused_ == cell) return;
    focused_ = cell;
    focusSent_ = true;
    // A stone still to be told (the computer's reply, the marker already on the next empty
    // cell): the stone and whose turn it is are heard, not the cell the marker jumped to.
    if (!listened() || stonePending_) return;
    // While a button has the keyboard focus the marker does not take it; the board taking the
    // focus tells its cell then.
    if (board_->focusPolicy() != Qt::NoFocus && !board_->hasFocus()) return;
    sendMarkerFocus();
}

namespace {

// "E4" of a cell.
QString cellName(Cell cell) {
    return QString(QChar('A' + cell.x)) + QString::number(cell.y);
}

QString colourName(std::uint8_t colour) {
    return colour == cellRed ? wordsOf(TextId::red) : wordsOf(TextId::blue);
}

}  // namespace

QString BoardAccessibility::lastMoves() const {
    QStringList said;
    for (const std::uint8_t colour : {cellRed, cellBlue})
        if (hasLastStone_[colour])
            said << colourName(colour) + QLatin1Char(' ') + cellName(lastStone_[colour]);
    if (said.isEmpty()) return wordsOf(TextId::noMoveYet);
    return wordsOf(TextId::lastMoves) + QStringLiteral(": ") + said.join(QStringLiteral(", "));
}

QString BoardAccessibility::lineThroughMarker(int dx, int dy, const QString& title) const {
    // Back to the line's first cell, then along it.
    int x = marker_.x, y = marker_.y;
    while (x - dx >= 0 && x - dx < boardSize && y - dy >= 0 && y - dy < boardSize) {
        x -= dx;
        y -= dy;
    }
    QStringList stones;
    for (; x >= 0 && x < boardSize && y >= 0 && y < boardSize; x += dx, y += dy) {
        const Cell c{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
        if (value(c) == cellRed || value(c) == cellBlue)
            stones << cellName(c) + QLatin1Char(' ') + colourName(value(c));
    }
    if (stones.isEmpty()) return title + QLatin1Char(' ') + wordsOf(TextId::empty);
    return title + QStringLiteral(": ") + stones.join(QStringLiteral(", "));
}

QString BoardAccessibility::markerRow() const {
    return lineThroughMarker(1, 0,
                             wordsOf(TextId::row) + QLatin1Char(' ') + QString::number(marker_.y));
}

QString BoardAccessibility::markerColumn() const {
    return lineThroughMarker(0, 1,
                             wordsOf(TextId::column) + QLatin1Char(' ') + QChar('A' + marker_.x));
}

QString BoardAccessibility::markerDiagonals() const {
    // Each diagonal named by its two ends: "diagonaal A0 tot I8".
    const auto title = [this](int dx, int dy) {
        int x = marker_.x, y = marker_.y;
        while (x - dx >= 0 && x - dx < boardSize && y - dy >= 0 && y - dy < boardSize) {
            x -= dx;
            y -= dy;
        }
        const Cell from{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
        while (x + dx >= 0 && x + dx < boardSize && y + dy >= 0 && y + dy < boardSize) {
            x += dx;
            y += dy;
        }
        const Cell to{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
        return wordsOf(TextId::diagonal) + QLatin1Char(' ') + cellName(from) + QLatin1Char(' ') +
               wordsOf(TextId::upTo) + QLatin1Char(' ') + cellName(to);
    };
    return lineThroughMarker(1, 1, title(1, 1)) + QStringLiteral(". ") +
           lineThroughMarker(1, -1, title(1, -1));
}

QString BoardAccessibility::stonesOf(std::uint8_t colour) const {
    QStringList stones;
    for (std::uint8_t y = 0; y < boardSize; ++y)
        for (std::uint8_t x = 0; x < boardSize; ++x)
            if (value(Cell{x, y}) == colour) stones << cellName(Cell{x, y});
    return colourName(colour) + QStringLiteral(": ") +
           (stones.isEmpty() ? wordsOf(TextId::noStones) : stones.join(QStringLiteral(", ")));
}

QString BoardAccessibility::turnAndCount() const {
    int stones = 0;
    for (const std::uint8_t v : cells_) stones += v == cellRed || v == cellBlue;
    QStringList said;
    if (!shownMessage_.isEmpty()) said << shownMessage_;
    said << wordsOf(TextId::stonesDown).arg(stones);
    said << wordsOf(TextId::markerOn).arg(cellName(marker_));
    return said.join(QStringLiteral(", "));
}

bool BoardAccessibility::listened() const {
    return eventSink || QAccessible::isActive();
}

void BoardAccessibility::send(QAccessibleEvent& event) {
    if (eventSink)
        eventSink(event);
    else
        QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* BoardAccessibility::cellInterface(Cell cell) const {
    auto* board = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(board_));
    return board ? board->cell(cell) : nullptr;
}

void installAccessibility() {
    QAccessible::installFactory(accessibleFactory);
    // The password field reports its typing in clear; the masking handler goes in front of the
    // platform's delivery (once, and not over a handler someone else installed).
    const QAccessible::UpdateHandler before =
        QAccessible::installUpdateHandler(maskingUpdateHandler);
    if (before && before != maskingUpdateHandler) QAccessible::installUpdateHandler(before);
}

void readAsWindow(QWidget* window) {
    window->setProperty(windowProperty, true);
    useOwnInterface(window);
}

void readAsButton(QWidget* button) {
    useOwnInterface(button);
}

void readAsLink(QWidget* button) {
    button->setProperty(linkProperty, true);
    useOwnInterface(button);
}

void readAsStatusLine(QLabel* label) {
    label->setProperty(statusProperty, true);
    useOwnInterface(label);
}

void readWithCaption(QLabel* label, const QString& text) {
    caption(label, text);
}

void readAsPicture(QWidget* box) {
    box->setProperty(graphicProperty, true);
    useOwnInterface(box);
}

}  // namespace quintor
