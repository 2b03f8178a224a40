// The main window's part in the store's commands: the account fields, the clicks on "openen",
// "bewaren" and OK, the name field's events and the offer to save on closing. Each command runs
// on a worker thread with a copy of the account state and what was typed; the window goes on
// painting with its input locked, and applies the outcome when it arrives. The dialogs around a
// command (the file chooser, "kennis verwijderen?", "kennisfile opslaan?") are asked here, on
// the window's thread, between its steps.
#include <QRegularExpressionValidator>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include "store/password.h"
#include "ui/accessibility.h"
#include "ui/main_window.h"
#include "ui/main_window_build.h"
#include "ui/words.h"

namespace quintor {

using build::label;
using build::speedButton;

namespace {

// Names and passwords are single-byte texts.
QString latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// ---- The account fields

// Knowledge file and level, the name and the password.
void MainWindow::createAccountFields() {
    label(this, wordsOf(TextId::knowledgeFile), 544, 8);
    roleText = new widgets::StaticText(this);
    widgets::setFont(roleText, arial(15, QColor(128, 0, 128), true));
    widgets::place(roleText, 544, 32, 81, 20);
    label(this, wordsOf(TextId::level), 632, 20);
    levelText = new widgets::StaticText(this, Qt::AlignHCenter);
    widgets::setFont(levelText, arial(19, Qt::black, true));
    levelText->setText(QStringLiteral("0"));
    widgets::place(levelText, 664, 16, 41, 24);
    attackLevelLabel = new QLabel(wordsOf(TextId::equalsSign), this);
    widgets::setFont(attackLevelLabel, arial(13, markerRed, true));
    widgets::place(attackLevelLabel, 664, 44, 32, 16);
    readWithCaption(roleText, wordsOf(TextId::knowledgeFile));
    readWithCaption(levelText, wordsOf(TextId::level));
    readWithCaption(attackLevelLabel, wordsOf(TextId::attackPatternLevel));

    label(this, wordsOf(TextId::newName), 544, 66);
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
    nameEdit->setAccessibleName(wordsOf(TextId::newName));
    // The account logic hears of an edit only when the text really changed (a key the field
    // refuses, such as an 11th character or Backspace at its start, changes no role).
    connect(nameEdit, &QLineEdit::textEdited, this, [this] { nameEditChanged(); });
    connect(nameEdit, &QLineEdit::textChanged, this,
            [this] { nameBeforeEdit_ = nameEdit->text(); });
    label(this, wordsOf(TextId::password), 544, 123);
    pwBtn = speedButton(this, wordsOf(TextId::ok), arial(11, QColor(0, 128, 0), true), 680, 120, 24,
                        20, wordsOf(TextId::verifyNewPassword));
    pwBtn->onClick = unlessWaiting([this] { pwBtnClick(); });
    pwEdit = new QLineEdit(this);
    pwEdit->setMaxLength(passwordMaxLength);
    pwEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[!#$%&*/0-9A-Za-z-]{0,10}")), pwEdit));
    pwEdit->setEchoMode(QLineEdit::Password);
    pwEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 8226"));
    widgets::place(pwEdit, 544, 144, 161, 27);
    pwEdit->setAccessibleName(wordsOf(TextId::password));
    // Tab goes from the name to the password and then to its "OK".
    QWidget::setTabOrder(pwEdit, pwBtn);
}

std::string MainWindow::nameText() const {
    return nameEdit->text().toLatin1().toStdString();
}
void MainWindow::setNameText(std::string_view text) {
    nameEdit->setText(latin1(text));
}
void MainWindow::setNameEnabled(bool enabled) {
    // The account logic allows the name by role; the game flow narrows it further: during a
    // game, and at the menu in two-player mode, the field stays disabled.
    const bool flowAllows =
        game_.phase() == GamePhase::startup || (game_.inMenu() && game_.selfLearning());
    nameEdit->setEnabled(enabled && flowAllows);
}
std::string MainWindow::passwordText() const {
    return pwEdit->text().toLatin1().toStdString();
}
void MainWindow::setPasswordText(std::string_view text) {
    pwEdit->setText(latin1(text));
}
void MainWindow::setLevelText(std::string_view text) {
    levelText->setText(latin1(text));
}

void MainWindow::setPlayerRole(PlayerRole role) {
    store_.setRole(role);
    showRole(role);
}

void MainWindow::showRole(PlayerRole role) {
    roleText->setText(wordsOf(roleTextId(role)));
    // A screen reader hears the role when it changes, with why after a refused password.
    if (roleShown_ && *roleShown_ != role) {
        tell(wordsOf(role == PlayerRole::owner ? TextId::youAreOwner
                     : role == PlayerRole::user
                         ? passwordRefused_ ? TextId::youAreUserWrongPassword : TextId::youAreUser
                         : TextId::youAreNewPlayer));
    }
    roleShown_ = role;
    setNameEnabled(role == PlayerRole::newPlayer || role == PlayerRole::owner);
}

std::shared_ptr<const Typed> MainWindow::typed() const {
    std::string password = passwordText();
    auto typed = std::make_shared<const Typed>(nameText(), password);
    wipePassword(password);
    return typed;
}

// ---- Running a command

void MainWindow::runAccountCommand(std::function<AccountOutcome()> command,
                                   std::function<void(const AccountOutcome&)> then) {
    if (accountCommandRunning()) return;
    afterCommand_ = then ? std::move(then) : [](const AccountOutcome&) {};
    commandWatcher_.setFuture(QtConcurrent::run(std::move(command)));
}

void MainWindow::accountCommandFinished() {
    const AccountOutcome outcome = commandWatcher_.result();
    // The input opens before the outcome is applied: the dialogs and the close that follow are
    // the window's own.
    const std::function<void(const AccountOutcome&)> then = std::exchange(afterCommand_, nullptr);
    applyAccountOutcome(outcome);
    then(outcome);
}

void MainWindow::applyAccountOutcome(const AccountOutcome& outcome) {
    // A file opened as a user although a password was typed: the password did not fit.
    passwordRefused_ = outcome.status == AccountStatus::loaded &&
                       outcome.account.role() == PlayerRole::user && !pwEdit->text().isEmpty();
    store_ = outcome.account;
    // In the order the command changed them, as a screen reader hears of them.
    for (const AccountField field : outcome.order) {
        switch (field) {
            case AccountField::message:
                showMessage(outcome.style, say(outcome.message));
                break;
            case AccountField::name:
                setNameText(*outcome.nameText);
                break;
            case AccountField::password:
                setPasswordText("");
                break;
            case AccountField::role:
                showRole(store_.role());
                break;
            case AccountField::level:
                showLevel(*outcome.level);
                break;
        }
    }
    passwordRefused_ = false;
    if (outcome.repaintBoard) repaintBoardCells();
    installKnowledge(outcome, game_);
}

std::function<void()> MainWindow::unlessWaiting(std::function<void()> action) {
    return [this, action = std::move(action)] {
        if (!accountCommandRunning()) action();
    };
}

// ---- The name field, OK and "X alle"

void MainWindow::nameEditChanged() {
    // textEdited comes before textChanged: nameBeforeEdit_ still holds the text before the key.
    const QString text = nameEdit->text();
    if (text == nameBeforeEdit_) return;
    nameBeforeEdit_ = text;
    accountEvent(AccountEvent::nameEdited);
}

void MainWindow::pwBtnClick() {
    accountEvent(AccountEvent::passwordConfirmed);
}

void MainWindow::accountEvent(AccountEvent event) {
    const PlayerRole before = store_.role();
    const auto resetBrowser = [this, before](const AccountOutcome&) {
        resetBrowserOnRoleChange(before);
    };
    switch (event) {
        case AccountEvent::passwordConfirmed:
            // The hash: on the worker.
            runAccountCommand(
                [account = store_, typed = typed()] { return account.confirmPassword(*typed); },
                resetBrowser);
            return;
        case AccountEvent::nameEdited:
            // Neither a file nor a hash: at once, so that no key typed after it is held back.
            applyAccountOutcome(store_.nameEdited(game_.knowledge().patternCount));
            break;
        case AccountEvent::knowledgeCleared:
            applyAccountOutcome(store_.knowledgeCleared());
            break;
    }
    resetBrowserOnRoleChange(before);
}

void MainWindow::resetBrowserOnRoleChange(PlayerRole roleBefore) {
    if (store_.role() != roleBefore) game_.resetPatternBrowser();
}

// ---- "openen" and "bewaren"

void MainWindow::OpenImageClick() {
    if (accountCommandRunning()) return;
    const std::optional<QString> start = store_.openStartFolder(game_.inMenu());
    if (!start) return;
    const std::optional<QString> chosen = dialogs_.chooseKnowledgeFile(*start);
    runAccountCommand(
        [account = store_, chosen, typed = typed()] { return account.open(chosen, *typed); },
        [this](const AccountOutcome&) {
            // Loaded or not, or cancelled, the board was repainted: the browser
            // starts again from nothing shown.
            game_.resetPatternBrowser();
        });
}

void MainWindow::saveImageClick() {
    if (accountCommandRunning() || !game_.inMenu()) return;
    const PlayerRole before = store_.role();
    auto table = std::make_shared<const KnowledgeTable>(game_.knowledge());
    runAccountCommand(
        [account = store_, typed = typed(), table] { return account.save(*typed, *table); },
        [this, before](const AccountOutcome& outcome) {
            resetBrowserOnRoleChange(before);
            if (outcome.status == AccountStatus::deleteAsked) deleteAsked();
        });
}

void MainWindow::deleteAsked() {
    if (!dialogs_.askOkCancel(words(TextId::deleteKnowledgeQuestion))) return;
    const PlayerRole before = store_.role();
    runAccountCommand([account = store_, typed = typed()] { return account.deleteFile(*typed); },
                      [this, before](const AccountOutcome&) { resetBrowserOnRoleChange(before); });
}

// ---- Closing

bool MainWindow::FormClose() {
    if (accountCommandRunning()) return false;  // the command under way goes first
    if (!store_.offersSaveOnClose(game_.modified(), nameText())) return true;
    if (!dialogs_.askOkCancel(words(TextId::saveKnowledgeFileQuestion))) return true;
    // The save runs on the worker; the window closes afterwards, if it is to.
    saveOnClose();
    return false;
}

void MainWindow::saveOnClose() {
    auto table = std::make_shared<const KnowledgeTable>(game_.knowledge());
    runAccountCommand(
        [account = store_, typed = typed(), table] { return account.saveOnClose(*typed, *table); },
        [this](const AccountOutcome& outcome) {
            if (!closesNow(outcome.closeDecision)) return;
            closeConfirmed_ = true;
            close();
        });
}

bool MainWindow::closesNow(CloseDecision decision) {
    switch (decision) {
        case CloseDecision::close:
            return true;
        case CloseDecision::keepOpen:
            return false;
        case CloseDecision::closeAfterPause:
            if (start_.closingPause) {
                start_.closingPause(closingPauseMs);
                return true;
            }
            // "kennis opgeslagen, programmma sluit af..." stands; the window closes when the
            // game's closing pause is over (closingPauseOver).
            game_.beginClosingPause(closingPauseMs);
            return false;
    }
    return true;
}

}  // namespace quintor
