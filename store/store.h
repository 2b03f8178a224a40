#pragma once
// Storage and accounts: the data folder and file names, the player's knowledge file, the
// player role with its state machine, the hall of fame, and the knowledge file commands of the
// main window as functions from values to an outcome. The knowledge table belongs to the game:
// an open hands a table over in its outcome, a save is handed the game's table to write.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/message_style.h"
#include "learn/knowledge.h"
#include "store/files.h"
#include "store/hall_of_fame.h"
#include "store/knowledge_file.h"
#include "store/password.h"
#include "store/ports.h"
#include "text/text_id.h"

namespace quintor {

// The account events of the name field and its buttons.
enum class AccountEvent : std::uint8_t {
    nameEdited,         // a key changed the name field, or Delete in the menu for a user
    passwordConfirmed,  // OK beside the password field
    knowledgeCleared,   // "X alle"
};

// How a save or a delete of the knowledge file ended.
enum class WriteOutcome : std::uint8_t {
    done,              // the knowledge file written (or deleted) and the hall of fame updated
    hallOfFameFailed,  // the knowledge file written, the hall of fame not (a delete replaces
                       // the hall of fame first, so it never ends so)
    failed,            // nothing written or deleted (the lock not taken within lockWaitMs
                       // included): "schrijffout"
    nameTaken,         // another copy made the new name's file first: nothing written
    notPermitted,      // the file holds a password code the player has not proved: nothing changed
};

// Named points inside a save or a delete, where a test can stop a copy (Store::atSavePoint).
enum class SavePoint : std::uint8_t {
    lockBusy,  // another copy holds the data folder's lock: this one starts waiting for it
    checked,   // the file on disk read and the password checked; nothing changed yet
    written,   // the first of the two changes made, the other not yet: a save's knowledge file
               // renamed into place, a delete's new hall of fame renamed into place
    prepared,  // both new files written and synced under temporary names; nothing changed yet
};

// What the main window does after the close offer.
enum class CloseDecision : std::uint8_t {
    close,            // close at once
    closeAfterPause,  // the knowledge was saved: wait closingPauseMs, then close
    keepOpen,         // the offered save was refused or failed: its message stands
};

// How long "kennis opgeslagen, programmma sluit af..." stays before the window closes.
inline constexpr unsigned closingPauseMs = 2000;

inline constexpr std::string_view dataFolderName = "quintordata/";
// The file the build puts beside the program it builds and no install copies: only a program
// run from its own build folder keeps its data folder beside it.
inline constexpr std::string_view buildFolderMarker = "quintor-build-folder";
inline constexpr int nameMaxLength = ownerNameMaxLength;

// The data paths; a folder path ends in '/', so a file name can be appended. Paths keep the
// case they were given in.
struct DataPaths {
    QString programFolder;
    QString dataFolder;  // empty while none is known
    QString knowledgePath;
    QString hallOfFamePath;
};

// Keys the name field accepts: backspace, digits and ASCII letters.
std::optional<char32_t> filterNameKey(char32_t key);

// What the player typed into the account fields, handed to a command as a value. The
// password is wiped when this goes; it is never copied.
struct Typed {
    Typed() = default;
    Typed(std::string_view typedName, std::string_view typedPassword)
        : name(typedName), password(typedPassword) {}
    Typed(const Typed&) = delete;
    Typed& operator=(const Typed&) = delete;
    ~Typed() { wipePassword(password); }

    std::string name;
    std::string password;
};

// What a command did, for the caller to test; the message says it to the player.
enum class AccountStatus : std::uint8_t {
    nothing,  // the command did not apply: outside the menu, not a user's OK, no role change
    // Refusals before any file is touched (the account state may have its paths set).
    noName,         // "geen naam opgegeven"
    notPermitted,   // "geen toestemming": a user's save, or a code the player has not proved
    folderNotMade,  // "maken quintor map mislukt"
    nameTaken,      // "file bestaat al, kies andere naam"
    // Opening.
    cancelled,     // the file chooser was cancelled
    fileNotFound,  // "file niet gevonden"
    loaded,        // "kennis geladen"
    loadFailed,    // "leesfout", "checksum error" or "format error" (fileStatus says which)
    // Saving and deleting.
    saved,            // "kennis opgeslagen" (or its closing form)
    savedUnranked,    // the knowledge file written, the hall of fame not: "schrijffout"
    writeFailed,      // nothing written: "schrijffout"
    deleteAsked,      // "bewaren" with no knowledge: ask "kennis verwijderen?", then deleteFile
    deleted,          // "kennisfile verwijderd"
    deleteFailed,     // "verwijderen KNfile mislukt"
    // The password and the name field.
    passwordOk,     // "password OK"
    passwordWrong,  // "password fout, geen schrijfpermissie"
    nameRestored,   // a user's name field shows the owner's name again
    newName,        // an owner edited the name: a new player now
    accountReset,   // a user's "X alle": a new player with an empty name
};

// What the knowledge in use is after a command, beside its table.
enum class KnowledgeState : std::uint8_t {
    unchanged,
    inStep,   // the same as its file: opened, saved, or the file deleted with level 0
    unsaved,  // holds learning that no file has (the name it belonged to was edited)
};

struct AccountOutcome;

// What a command's outcome shows, in the order the command changed it.
enum class AccountField : std::uint8_t { message, name, password, role, level };

// The account: the player role with its state machine, the owner name and stored code of the
// last file loaded, the owner proved in this run and the data paths. A value: every command is
// a const function of this state and what the player typed, and its outcome carries the new
// state (AccountOutcome::account), which the caller installs when the outcome arrives. No
// command reads or writes a widget, so one runs on any thread; one at a time, on a copy.
//
// The main window: "openen" -> openStartFolder, the file chooser, open; "bewaren" -> save
// (deleteAsked: "kennis verwijderen?", then deleteFile); closing -> offersSaveOnClose,
// "kennisfile opslaan?", saveOnClose; OK -> confirmPassword; a key that changed the name field
// (or Delete in the menu, for a user) -> nameEdited; "X alle" -> knowledgeCleared after
// Game::deleteAllKnowledge; the hall-of-fame window -> loadHallOfFame.
class Store {
  public:
    Store() = default;

    // What the store sees of the world: the local date (tests set a fixed one), a hook at each
    // SavePoint a save or a delete passes (a test stops the copy there, or runs another copy's
    // step in between; none in the program) and how long a save or a delete waits for another
    // copy to release the data folder's lock.
    void setToday(std::function<CalendarDate()> date) { today = std::move(date); }
    void setSavePointHook(std::function<void(SavePoint)> hook) { atSavePoint = std::move(hook); }
    void setLockWait(int milliseconds) { lockWaitMs = milliseconds; }

    const DataPaths& dataPaths() const { return paths; }
    PlayerRole role() const { return playerRole; }
    // Sets the role outside a command (start-up, a test's set-up); the caller shows it.
    void setRole(PlayerRole role) { playerRole = role; }

    // Start-up with the program's folder and command-line arguments (without the program).
    // The data folder lives beside the program when it runs from its own build folder (the
    // build's marker file beside it) and that folder is writable, otherwise in `appDataFolder`
    // (the user's application data location): an installed program never writes beside itself.
    // A file named on the command line is opened (status loaded or loadFailed); otherwise the
    // status is nothing.
    AccountOutcome start(const QString& executableFolder, const QStringList& arguments,
                         const QString& appDataFolder, const Typed& typed) const;

    // Takes `folder` (an existing folder, ending in '/') as the program's and the data folder,
    // as quintor-lab's save does.
    void useDataFolder(const QString& folder);
    // Opens the file at `path` as one named on the command line: no check that it is there
    // first (a missing file is a read error), no repaint; the data folder stays.
    AccountOutcome openNamedFile(const QString& path, const Typed& typed) const;

    // "openen": where the file chooser starts, nothing outside the menu. Then the chosen file
    // (nothing: the chooser was cancelled) is opened: its table, the name, role and level.
    // The board is repainted after the dialog either way.
    std::optional<QString> openStartFolder(bool inMenu) const;
    AccountOutcome open(const std::optional<QString>& chosen, const Typed& typed) const;

    // "bewaren" in the menu: saves `table` under the typed name, or, when it is empty, asks
    // for the delete (deleteAsked) after the checks; deleteFile deletes it once asked.
    AccountOutcome save(const Typed& typed, const KnowledgeTable& table) const;
    AccountOutcome deleteFile(const Typed& typed) const;

    // Closing: whether a save is offered (`modified`: the table holds learning that no file
    // has), then, when accepted, the save and what the window does after it (closeDecision).
    bool offersSaveOnClose(bool modified, std::string_view typedName) const;
    AccountOutcome saveOnClose(const Typed& typed, const KnowledgeTable& table) const;

    // OK beside the password field.
    AccountOutcome confirmPassword(const Typed& typed) const;
    // The name field was edited; `level` is the number of patterns in the game's table.
    AccountOutcome nameEdited(unsigned level) const;
    // "X alle" emptied the game's table.
    AccountOutcome knowledgeCleared() const;

    // The hall of fame, as the hall-of-fame window shows it.
    HallOfFameResult loadHallOfFame(HallOfFame& list) const;

    // The steps of the commands, for the tests of the files and the lock; each changes this
    // state and writes what it shows into `out`.
    // The knowledge file. A save or a delete is one step under the data folder's lock: the
    // file actually there is read, the password checked against it, the file written and
    // renamed (or unlinked) and the hall of fame updated with the level of the file written;
    // only then is the lock released, so no other copy acts in between. A file protected by a
    // password code is replaced or removed only when the code is the one the player proved in
    // this run (by opening that owner's file with its password, or by saving it), or the typed
    // password gives it. A new player's save claims the name only if no other copy has made
    // that file. Both new files (the knowledge file's and the ranking's temporaries) are
    // written and synced before the first rename; a delete reads the hall of fame before
    // anything goes (when it cannot be read, the file stays too) and replaces the ranking
    // before it unlinks the file, so an interruption between the two leaves a file without
    // its entry, which the owner's next save or delete puts right.
    bool prepareKnowledgePath(const std::string& name, AccountOutcome& out);
    WriteOutcome saveKnowledge(const KnowledgeTable& table, const std::string& name,
                               std::string_view password);
    WriteOutcome deleteKnowledgeFile(const std::string& name, std::string_view password);
    // Reads the file at the knowledge path: its table, owner, role and level, and its message.
    FileStatus openKnowledgeFile(const Typed& typed, AccountOutcome& out);

  private:
    void startIn(const QString& executableFolder, const QStringList& arguments,
                 const QString& appDataFolder, const Typed& typed, AccountOutcome& out);
    void applyLoadedOwner(unsigned level, AccountOutcome& out);
    // The save of "bewaren" and of closing, after the checks: what it shows for `outcome`.
    static void showSaveFailure(WriteOutcome outcome, AccountOutcome& out);
    // The knowledge file of `name` in the data folder.
    QString knowledgeFileOf(std::string_view name) const;
    void setPlayerRole(PlayerRole role, AccountOutcome& out);
    void proveOwner(std::string_view name, std::string_view code);
    void resetAccount(AccountOutcome& out);
    // Whether the player may replace or remove the file that holds `stored`, `typedCode` being
    // the typed password's code for the owner `name` when already computed.
    bool mayReplace(const StoredOwner& stored, const std::string& name,
                    const std::optional<std::string>& typedCode) const;
    // Whether the typed password gives `code` for the owner `owner` (salted with that name).
    bool typedPasswordGives(std::string_view code, std::string_view owner) const;
    void reach(SavePoint point) const {
        if (atSavePoint) atSavePoint(point);
    }

    DataPaths paths;
    PlayerRole playerRole = PlayerRole::newPlayer;
    std::string ownerName;           // of the last file loaded
    std::string storedPasswordCode;  // of the last file loaded
    std::function<CalendarDate()> today = localToday;
    std::function<void(SavePoint)> atSavePoint;
    int lockWaitMs = dataLockWaitMs;
    QString dataParent_;  // where the data folder is looked for and made
    // The owner name and password code the player has proved in this run.
    std::string provenName_;
    std::string provenCode_;
    // The password typed for the command under way, while it runs; never in a state handed on.
    std::string_view typedPassword_;
};

// A command's outcome: what happened, what changed, the message to show with its style.
struct AccountOutcome {
    AccountStatus status = AccountStatus::nothing;
    Store account;    // the account state after the command
    Message message;  // none when the message line stays as it is
    int style = styleBlack;
    bool roleShown = false;               // the role was set: the window shows it again
    std::optional<std::string> nameText;  // the name field's new text
    bool passwordCleared = false;         // the password field is emptied
    std::optional<unsigned> level;        // the level text's new number
    // The table the game's knowledge becomes (an open; an empty one when it did not load).
    std::shared_ptr<const KnowledgeTable> table;
    KnowledgeState knowledge = KnowledgeState::unchanged;
    FileStatus fileStatus = FileStatus::ok;              // of an open
    bool repaintBoard = false;                           // after a dialog: every cell drawn again
    CloseDecision closeDecision = CloseDecision::close;  // of saveOnClose

    // The fields above that changed, each once, in the order they changed.
    std::vector<AccountField> order;

    void show(TextId id, int withStyle) {
        message = Message{id, 0, 0};
        style = withStyle;
        changed(AccountField::message);
    }
    void setName(std::string text) {
        nameText = std::move(text);
        changed(AccountField::name);
    }
    void clearPassword() {
        passwordCleared = true;
        changed(AccountField::password);
    }
    void showRole() {
        roleShown = true;
        changed(AccountField::role);
    }
    void showLevel(unsigned shown) {
        level = shown;
        changed(AccountField::level);
    }

  private:
    void changed(AccountField field) {
        for (AccountField f : order)
            if (f == field) return;
        order.push_back(field);
    }
};

// Installs what an outcome says of the knowledge in use: its new table (which is in step with
// its file) and whether it is now in step or unsaved. `Knowledge` is the game, or a table with
// its flag (KnowledgeInUse).
template <class Knowledge>
void installKnowledge(const AccountOutcome& outcome, Knowledge& knowledge) {
    if (outcome.table) knowledge.replaceKnowledge(*outcome.table);
    if (outcome.knowledge == KnowledgeState::inStep) knowledge.setModified(false);
    if (outcome.knowledge == KnowledgeState::unsaved) knowledge.setModified(true);
}

// The knowledge in use without a game: the lab's and the tests'.
struct KnowledgeInUse {
    KnowledgeTable table;
    bool modified = false;
    void replaceKnowledge(const KnowledgeTable& opened) {
        table = opened;
        modified = false;
    }
    void setModified(bool changed) { modified = changed; }
};

// The words of a role as the role text shows them (none: empty).
TextId roleTextId(PlayerRole role);

}  // namespace quintor
