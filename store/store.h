#pragma once
// Storage and accounts: the data folder and file names, the player's knowledge file, the
// player role with its state machine, the hall of fame, and the knowledge file commands of the
// main window. The knowledge table belongs to the game; the store works on it by reference.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/ports.h"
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
    failed,            // nothing written or deleted: "schrijffout"
    nameTaken,         // another copy made the new name's file first: nothing written
    notPermitted,      // the file holds a password code the player has not proved: nothing changed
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
inline constexpr int nameMaxLength = 10;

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

// The main window owns one Store beside its Game and implements StoreView and DialogPort. Its
// ViewPort::playerRole() answers `playerRole`, and refreshPlayerRole() calls
// setPlayerRole(playerRole). Its handlers call: OpenImageClick -> openCommand(in the menu),
// saveImageClick -> saveCommand(in the menu), FormClose -> closeCommand() (waiting closingPauseMs
// on closeAfterPause, staying open on keepOpen), pwBtnClick -> accountEvent(passwordConfirmed), a
// key that changed the text of the name field (or Delete in the menu, for a user) ->
// accountEvent(nameEdited), KNdeleteBtnClick -> accountEvent(knowledgeCleared) after
// Game::deleteAllKnowledge; the hall-of-fame window -> loadHallOfFame.
class Store {
  public:
    Store(KnowledgeTable& table, StoreView& view, DialogPort& dialogs);

    // Data folder and file names.
    // Start-up with the program's folder and command-line arguments (without the program).
    // The data folder lives beside the program when it runs from its own build folder (the
    // build's marker file beside it) and that folder is writable, otherwise in `appDataFolder`
    // (the user's application data location): an installed program never writes beside itself.
    void initDataFolder(const QString& executableFolder, const QStringList& arguments,
                        const QString& appDataFolder);
    void initDataFolder();  // from QCoreApplication and QStandardPaths
    bool prepareKnowledgePath();

    // The knowledge file. A save or delete that would replace or remove a file protected by a
    // password code checks the file actually there first: the code must be the one the player
    // proved in this run (by opening that owner's file with its password, or by saving it), or
    // the password field must give it. A new player's save claims the name only if no other
    // copy has made that file in the meantime.
    WriteOutcome saveKnowledge();
    FileStatus loadKnowledge();
    void openKnowledgeFile();
    WriteOutcome deleteKnowledgeFile();

    // Names, roles and passwords.
    void setPlayerRole(PlayerRole role);
    void accountEvent(AccountEvent event);
    void applyLoadedOwner();
    void checkPassword();
    void resetAccount();
    void startNewName();
    bool passwordMatches(std::string_view code) const;

    // The hall of fame: the player of the name field with the current level and today's date.
    bool updateHallOfFame();
    bool loadHallOfFame(HallOfFame& list) const;

    // The knowledge file commands of the main window: "openen" (OpenImageClick), "bewaren"
    // (saveImageClick) and the offer to save on closing (FormClose). The first two act only
    // in the menu phase; the window tells them whether the game is there.
    void openCommand(bool inMenu);
    void saveCommand(bool inMenu);
    CloseDecision closeCommand();

    DataPaths paths;
    PlayerRole playerRole = PlayerRole::newPlayer;
    std::string ownerName;           // of the last file loaded
    std::string storedPasswordCode;  // of the last file loaded
    std::uint16_t headerLevel = 0;
    // The local calendar date; tests set a fixed one.
    std::function<CalendarDate()> today = localToday;
    // How a typed password becomes its code (encodePassword); the window runs it off its
    // thread.
    std::function<std::optional<std::string>(std::string_view password, std::string_view owner)>
        encodePassword = quintor::encodePassword;

  private:
    void showLevel();
    void proveOwner(std::string_view name, std::string_view code);
    // Whether the player may replace or remove the file that holds `stored`, `typedCode` being
    // the password field's code for the owner `name` when already computed.
    bool mayReplace(const StoredOwner& stored, const std::string& name,
                    const std::optional<std::string>& typedCode) const;
    // The red message of a save that did not write the knowledge file.
    void showSaveFailure(WriteOutcome outcome);

    KnowledgeTable& table_;
    StoreView& view_;
    DialogPort& dialogs_;
    QString dataParent_;  // where the data folder is looked for and made
    // The owner name and password code the player has proved in this run.
    std::string provenName_;
    std::string provenCode_;
};

}  // namespace quintor
