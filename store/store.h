#pragma once
// Storage and accounts: the data folder and file names, the player's knowledge file, the
// player role with its state machine, the hall of fame, and the knowledge file commands of the
// main window. The knowledge table belongs to the game: a load hands the store's copy over, a
// save is handed the game's table to write.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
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

namespace quintor {

enum class AccountEvent : std::uint8_t {
    nameEdited = 0,
    passwordConfirmed = 1,
    fileLoaded = 2,
    loadFailed = 3,
    knowledgeCleared = 4,
    knowledgeSaved = 5,
    fileDeleted = 6,
};

// How a save or a delete of the knowledge file ended.
enum class WriteOutcome : std::uint8_t {
    done,              // the knowledge file written (or deleted) and the hall of fame updated
    hallOfFameFailed,  // the knowledge file written (or deleted), the hall of fame not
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

// What an account event did to the knowledge in the game.
enum class AccountChange : std::uint8_t {
    none,
    knowledgeUnsaved,  // the table is now a new player's, not yet in any file
};

// The main window owns one Store beside its Game and implements StoreView and DialogPort. Its
// handlers call: OpenImageClick -> chooseFileToOpen(in the menu), then openChosenFile,
// installing the table it returns; saveImageClick -> saveCommand(in the menu, the game's
// table); FormClose -> saveOfferedOnClose, then saveOnClose (pausing closingPauseMs on
// closeAfterPause, staying open on keepOpen); pwBtnClick ->
// accountEvent(passwordConfirmed); a key that changed the text of the name field (or Delete in
// the menu, for a user) -> accountEvent(nameEdited); the "X alle" button ->
// accountEvent(knowledgeCleared) after Game::deleteAllKnowledge; the hall-of-fame window ->
// loadHallOfFame.
class Store {
  public:
    Store(StoreView& view, DialogPort& dialogs);

    // Data folder and file names.
    // Start-up with the program's folder and command-line arguments (without the program).
    // The data folder lives beside the program when it runs from its own build folder (the
    // build's marker file beside it) and that folder is writable, otherwise in `appDataFolder`
    // (the user's application data location): an installed program never writes beside itself.
    // Returns the knowledge of a file named on the command line (empty when it failed to load).
    std::optional<KnowledgeTable> initDataFolder(const QString& executableFolder,
                                                 const QStringList& arguments,
                                                 const QString& appDataFolder);
    bool prepareKnowledgePath();

    // The knowledge file. A save or a delete is one step under the data folder's lock: the
    // file actually there is read, the password checked against it, the file written and
    // renamed (or unlinked) and the hall of fame updated with the level of the file written;
    // only then is the lock released, so no other copy acts in between. A file protected by a
    // password code is replaced or removed only when the code is the one the player proved in
    // this run (by opening that owner's file with its password, or by saving it), or the
    // password field gives it. A new player's save claims the name only if no other copy has
    // made that file. A delete reads the hall of fame before it unlinks: when it cannot be
    // read, the file stays too. When the file was deleted but the hall of fame could not be
    // written, a later delete under that name in this run removes the entry left behind (a
    // save under it writes the entry anyway).
    WriteOutcome saveKnowledge(const KnowledgeTable& table);
    // Reads the file at paths.knowledgePath into `table`; on any error the table is left empty.
    FileStatus loadKnowledge(KnowledgeTable& table);
    // loadKnowledge with its message; returns the table for the game.
    KnowledgeTable openKnowledgeFile();
    WriteOutcome deleteKnowledgeFile();

    // Names, roles and passwords.
    void setPlayerRole(PlayerRole role);
    // `level` is the number of patterns in the game's table.
    AccountChange accountEvent(AccountEvent event, unsigned level);
    void applyLoadedOwner(unsigned level);
    void checkPassword();
    void resetAccount();
    AccountChange startNewName(unsigned level);
    bool passwordMatches(std::string_view code) const;

    // The hall of fame, as the hall-of-fame window shows it.
    HallOfFameResult loadHallOfFame(HallOfFame& list) const;

    // The knowledge file commands of the main window: "openen" (OpenImageClick), "bewaren"
    // (saveImageClick) and the offer to save on closing (FormClose). The first two act only
    // in the menu phase; the window tells them whether the game is there.
    // Opening is two steps: the file chooser gives the file to open (nothing when the dialog
    // was cancelled or the file is not there: the board is then repainted), and opening it
    // gives the table to install (an empty one when it did not load).
    std::optional<QString> chooseFileToOpen(bool inMenu);
    KnowledgeTable openChosenFile(const QString& path);
    // Saving returns true when the knowledge is now in step with its file (saved, or the file
    // deleted with level 0).
    bool saveCommand(bool inMenu, const KnowledgeTable& table);
    // Closing: whether a save is offered and accepted (`modified`: the table holds learning
    // that no file has); then the save and what the window does after it.
    bool saveOfferedOnClose(bool modified);
    CloseDecision saveOnClose(const KnowledgeTable& table);

    // The owner names a command may salt the password field's code with, so that the window
    // can have the codes made before it runs the command: confirming the password (a user's:
    // the loaded file's owner), opening `path` (the owner stored in it, when a code protects
    // it) and saving (the name field's, and the owner stored in the file there).
    // A command that meets another owner (the file changed in between) encodes for it itself.
    std::vector<std::string> ownersToConfirm() const;
    std::vector<std::string> ownersToOpen(const QString& path) const;
    std::vector<std::string> ownersToSave() const;
    // "bewaren" with an empty table deletes the file: the owner stored in it, when its code
    // is not the one proved in this run.
    std::vector<std::string> ownersToDelete() const;

    DataPaths paths;
    PlayerRole playerRole = PlayerRole::newPlayer;
    std::string ownerName;           // of the last file loaded
    std::string storedPasswordCode;  // of the last file loaded
    // The local calendar date; tests set a fixed one.
    std::function<CalendarDate()> today = localToday;
    // Called at each SavePoint a save or a delete passes; a test stops the copy there, or runs
    // another copy's step in between. Empty in the program.
    std::function<void(SavePoint)> atSavePoint;
    // How long a save or a delete waits for another copy to release the data folder's lock.
    int lockWaitMs = dataLockWaitMs;
    // How a typed password becomes its code (encodePassword); the window hands in the codes
    // it had made off its thread (PasswordCodes).
    std::function<std::optional<std::string>(std::string_view password, std::string_view owner)>
        encodePassword = quintor::encodePassword;

  private:
    // The knowledge file of `name` in the data folder.
    QString knowledgeFileOf(std::string_view name) const;
    // What the file of the name in the name field holds (absent when there is no data folder
    // yet); nothing when a save or a delete under that name is refused before any code.
    std::optional<StoredOwner> ownerOfNamedFile() const;
    void showLevel(unsigned level);
    void proveOwner(std::string_view name, std::string_view code);
    // Whether the player may replace or remove the file that holds `stored`, `typedCode` being
    // the password field's code for the owner `name` when already computed.
    bool mayReplace(const StoredOwner& stored, const std::string& name,
                    const std::optional<std::string>& typedCode) const;
    // The code the password field gives for the owner `owner` (salted with that name); the
    // field's text is wiped once the code is made. Nothing when it could not be computed.
    std::optional<std::string> typedPasswordCode(std::string_view owner) const;
    // Whether the password field gives `code` for the owner `owner`.
    bool typedPasswordGives(std::string_view code, std::string_view owner) const;
    // Writes the hall of fame with the entry of `name` at `level` (0 takes it out), under the
    // lock the caller holds.
    bool rank(HallOfFame& list, std::string_view name, unsigned level, const CalendarDate& date);
    // The red message of a save that did not write the knowledge file.
    void showSaveFailure(WriteOutcome outcome);
    void reach(SavePoint point) const {
        if (atSavePoint) atSavePoint(point);
    }

    StoreView& view_;
    DialogPort& dialogs_;
    QString dataParent_;  // where the data folder is looked for and made
    // The owner name and password code the player has proved in this run.
    std::string provenName_;
    std::string provenCode_;
    // The name whose file this copy deleted without its hall-of-fame entry going.
    std::string unrankedDeletion_;
};

}  // namespace quintor
