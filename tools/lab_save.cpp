/*
 * Runs a save the way the main window would, but without a screen. runSave builds a HeadlessWindow
 * and starts the account as a new player in the given data folder. It may first open a named file,
 * then passes the typed name, the password and any pattern table through the store's commands
 * before calling save. Each command returns an AccountOutcome that apply folds into the window's
 * fields, so the message, role, name-field state and knowledge follow the store's answers in call
 * order. statusWord turns the final status into a fixed word.
 */
#include "tools/lab_save.h"

#include <memory>

#include "store/password.h"
#include "store/store.h"
#include "text/catalogue.h"

namespace quintor::lab {

namespace {

// The account fields and the message line of the main window, without a screen, with the
// knowledge in use; every question is answered with OK.
class HeadlessWindow {
  public:
    HeadlessWindow() = default;
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;
    // The window holds its own copy of the password, so the destructor wipes it on every exit
    // path, including exceptions.
    ~HeadlessWindow() { wipePassword(password); }

    // Only the parts an outcome carries are changed. The account is always copied and knowledge
    // always installed, while the name, role, message and password clearing depend on the
    // outcome's flags.
    void apply(const AccountOutcome& outcome) {
        account = outcome.account;
        if (outcome.nameText) name = *outcome.nameText;
        if (outcome.passwordCleared) wipePassword(password);
        if (outcome.roleShown) {
            role = account.role();
            // Only a new player or an owner can edit the name, so runSave ignores a requested name
            // for any other role.
            nameEnabled = role == PlayerRole::newPlayer || role == PlayerRole::owner;
        }
        if (outcome.message.id != TextId::none) message = say(outcome.message);
        installKnowledge(outcome, *knowledge);
    }
    // Built from the current field contents, so it must be called after the name and password have
    // been set.
    Typed typed() const { return Typed(name, password); }

    Store account;
    std::string message;
    std::string name;
    bool nameEnabled = true;
    std::string password;
    PlayerRole role = PlayerRole::none;
    std::unique_ptr<KnowledgeInUse> knowledge = std::make_unique<KnowledgeInUse>();
};

}  // namespace

SaveOutcome runSave(SaveRequest& request) {
    HeadlessWindow window;
    window.account.setRole(PlayerRole::newPlayer);
    window.role = PlayerRole::newPlayer;
    QString folder = request.dataFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    window.account.useDataFolder(folder);
    if (request.openFile) {
        // Opened as a file named on the command line; the data folder stays the one given.
        const AccountOutcome opened =
            window.account.openNamedFile(*request.openFile, window.typed());
        window.apply(opened);
        // The open's own message ("leesfout", "checksum error", ...) is the answer; saving
        // after it would save as a new player under whatever name came next.
        if (opened.status != AccountStatus::loaded) {
            // The request's password is wiped even though it was never typed, as the header
            // promises.
            if (request.password) wipePassword(*request.password);
            // The level reported is the pattern count of the knowledge the failed open installed.
            return {window.message, std::string(words(roleTextId(window.role))),
                    window.knowledge->table.patternCount, true, opened.status};
        }
    }
    // Typed keys reach the field only while it is enabled; an owner's first key makes him new.
    if (request.name && window.nameEnabled) {
        // The edit is applied before the typed name is stored, as a key press would be. Any name
        // text the outcome carries is then overwritten by what was typed.
        window.apply(window.account.nameEdited(window.knowledge->table.patternCount));
        window.name = *request.name;
    }
    if (request.password) {
        window.password = *request.password;
        // The request's copy is wiped as soon as the field holds the password, before the store
        // sees it.
        wipePassword(*request.password);
        window.apply(window.account.confirmPassword(window.typed()));
    }
    // This replaces whatever knowledge earlier outcomes installed, so the save writes the given
    // table.
    if (request.patterns) window.knowledge->table = *request.patterns;
    const AccountOutcome saved = window.account.save(window.typed(), window.knowledge->table);
    window.apply(saved);
    AccountStatus status = saved.status;
    // Every question is answered with OK, so a requested delete is carried out and its status
    // becomes the result.
    if (saved.status == AccountStatus::deleteAsked) {
        const AccountOutcome deleted = window.account.deleteFile(window.typed());
        window.apply(deleted);
        status = deleted.status;
    }
    wipePassword(window.password);
    return {window.message, std::string(words(roleTextId(window.role))),
            window.knowledge->table.patternCount, false, status};
}

std::string_view statusWord(AccountStatus status) {
    switch (status) {
        case AccountStatus::nothing:
            return "nothing";
        case AccountStatus::noName:
            return "noName";
        case AccountStatus::notPermitted:
            return "notPermitted";
        case AccountStatus::folderNotMade:
            return "folderNotMade";
        case AccountStatus::nameTaken:
            return "nameTaken";
        case AccountStatus::cancelled:
            return "cancelled";
        case AccountStatus::fileNotFound:
            return "fileNotFound";
        case AccountStatus::loaded:
            return "loaded";
        case AccountStatus::loadFailed:
            return "loadFailed";
        case AccountStatus::saved:
            return "saved";
        case AccountStatus::savedUnranked:
            return "savedUnranked";
        case AccountStatus::writeFailed:
            return "writeFailed";
        case AccountStatus::deleteAsked:
            return "deleteAsked";
        case AccountStatus::deleted:
            return "deleted";
        case AccountStatus::deleteFailed:
            return "deleteFailed";
        case AccountStatus::passwordOk:
            return "passwordOk";
        case AccountStatus::passwordWrong:
            return "passwordWrong";
        case AccountStatus::nameRestored:
            return "nameRestored";
        case AccountStatus::newName:
            return "newName";
        case AccountStatus::accountReset:
            return "accountReset";
    }
    // Reached only for a value outside the listed enumerators.
    return "nothing";
}

}  // namespace quintor::lab
