// The main window's account fields and file commands: the name and password, the password's
// codes made off the window's thread, opening, saving and the save offered on closing.
#include <cassert>
#include <memory>
#include <thread>
#include <utility>

#include "store/password.h"
#include "ui/main_window.h"

namespace quintor {

void MainWindow::setPlayerRole(PlayerRole role) {
    store_.setPlayerRole(role);
}

void MainWindow::nameEditChanged() {
    // textEdited comes before textChanged: nameBeforeEdit_ still holds the text before the key.
    const QString text = nameEdit->text();
    if (text == nameBeforeEdit_) return;
    nameBeforeEdit_ = text;
    accountEvent(AccountEvent::nameEdited);
}

void MainWindow::pwBtnClick() {
    runWithPasswordCodes(store_.ownersToConfirm(),
                         [this] { accountEvent(AccountEvent::passwordConfirmed); });
}

void MainWindow::accountEvent(AccountEvent event) {
    const PlayerRole before = store_.playerRole;
    if (store_.accountEvent(event, game_.knowledge().patternCount) ==
        AccountChange::knowledgeUnsaved)
        game_.setModified(true);
    resetBrowserOnRoleChange(before);
}

void MainWindow::resetBrowserOnRoleChange(PlayerRole roleBefore) {
    if (store_.playerRole != roleBefore) game_.resetPatternBrowser();
}

bool MainWindow::passwordCodesNeeded(const std::vector<std::string>& owners) const {
    return !owners.empty() && !pwEdit->text().isEmpty();
}

void MainWindow::runWithPasswordCodes(std::vector<std::string> owners,
                                      std::function<void()> command) {
    // One command at a time: the one waiting goes first.
    if (passwordBeingEncoded()) return;
    if (passwordCodesNeeded(owners))
        awaitPasswordCodes(std::move(owners), std::move(command));
    else
        command();
}

void MainWindow::awaitPasswordCodes(std::vector<std::string> owners,
                                    std::function<void()> command) {
    // Input is locked while a command waits: no second one can start.
    assert(!commandAwaitingCodes_ && !passwordWorker_.joinable());
    commandAwaitingCodes_ = std::move(command);
    // The worker's copy stays where it is made, on the heap: only the pointer moves, so no
    // moved-from copy is left behind unwiped.
    std::string typed = passwordText();
    auto password = std::make_unique<std::string>(typed);
    wipePassword(typed);
    passwordWorker_ =
        std::thread([this, password = std::move(password), owners = std::move(owners)] {
            auto codes = std::make_shared<const PasswordCodes>(*password, owners);
            wipePassword(*password);
            // The codes come back as an event on the window's thread. A window destroyed first
            // waits for this thread, and its pending events go with it.
            QMetaObject::invokeMethod(
                this, [this, codes] { passwordCodesArrived(codes); }, Qt::QueuedConnection);
        });
}

void MainWindow::passwordCodesArrived(std::shared_ptr<const PasswordCodes> codes) {
    passwordWorker_.join();
    // The input opens before the command runs: its dialogs and its close are the window's own.
    const std::function<void()> command = std::exchange(commandAwaitingCodes_, nullptr);
    passwordCodes_ = std::move(codes);
    command();
    passwordCodes_ = std::make_shared<const PasswordCodes>();
}

void MainWindow::OpenImageClick() {
    const bool menu = game_.inMenu();
    const std::optional<QString> chosen = store_.chooseFileToOpen(menu);
    if (!chosen) {
        // The board was repainted: the browser starts again from nothing shown.
        if (menu) game_.resetPatternBrowser();
        return;
    }
    runWithPasswordCodes(store_.ownersToOpen(*chosen), [this, path = *chosen] {
        // Loaded or not, the board was repainted.
        game_.replaceKnowledge(store_.openChosenFile(path));
        game_.resetPatternBrowser();
    });
}

void MainWindow::saveImageClick() {
    if (!game_.inMenu()) return;
    // An empty table deletes the file instead.
    const bool deleting = game_.knowledge().patternCount == 0;
    runWithPasswordCodes(deleting ? store_.ownersToDelete() : store_.ownersToSave(), [this] {
        const PlayerRole before = store_.playerRole;
        if (store_.saveCommand(game_.inMenu(), game_.knowledge())) game_.setModified(false);
        resetBrowserOnRoleChange(before);
    });
}

bool MainWindow::FormClose() {
    if (passwordBeingEncoded()) return false;  // the waiting command goes first
    if (!store_.saveOfferedOnClose(game_.modified())) return true;
    const std::vector<std::string> owners = store_.ownersToSave();
    if (!passwordCodesNeeded(owners)) return closesNow(store_.saveOnClose(game_.knowledge()));
    // The save waits for its password codes; the window closes afterwards, if it is to.
    awaitPasswordCodes(owners, [this] {
        if (!closesNow(store_.saveOnClose(game_.knowledge()))) return;
        closeConfirmed_ = true;
        close();
    });
    return false;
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
