#include "store/store.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "store/password.h"

namespace quintor {

namespace {

QString withSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QString fromText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The typed password of the command under way, for as long as it runs.
class PasswordInUse {
  public:
    PasswordInUse(std::string_view& slot, std::string_view password) : slot_(slot) {
        slot_ = password;
    }
    PasswordInUse(const PasswordInUse&) = delete;
    PasswordInUse& operator=(const PasswordInUse&) = delete;
    ~PasswordInUse() { slot_ = {}; }

  private:
    std::string_view& slot_;
};

}  // namespace

TextId roleTextId(PlayerRole role) {
    switch (role) {
        case PlayerRole::newPlayer:
            return TextId::roleNewPlayer;
        case PlayerRole::user:
            return TextId::roleUser;
        case PlayerRole::owner:
            return TextId::roleOwner;
        case PlayerRole::none:
            break;
    }
    return TextId::none;
}

std::optional<char32_t> filterNameKey(char32_t key) {
    const bool kept = key == 8 || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
                      (key >= 'a' && key <= 'z');
    if (!kept) return std::nullopt;
    return key;
}

// ---- Data folder and file names ----

AccountOutcome Store::start(const QString& executableFolder, const QStringList& arguments,
                            const QString& appDataFolder, const Typed& typed) const {
    AccountOutcome out;
    out.account = *this;
    out.account.startIn(executableFolder, arguments, appDataFolder, typed, out);
    return out;
}

void Store::startIn(const QString& executableFolder, const QStringList& arguments,
                    const QString& appDataFolder, const Typed& typed, AccountOutcome& out) {
    paths.dataFolder.clear();
    paths.hallOfFamePath.clear();
    paths.knowledgePath.clear();
    paths.programFolder = withSeparator(executableFolder);
    // An installed program, even one whose folder the user may write to (root), keeps its data
    // in the user's application data location instead.
    const QFileInfo programInfo(paths.programFolder);
    const bool inBuildFolder =
        QFileInfo(paths.programFolder + fromText(buildFolderMarker)).isFile();
    const bool besideProgram = (inBuildFolder && programInfo.isDir() && programInfo.isWritable()) ||
                               appDataFolder.isEmpty();
    dataParent_ = besideProgram ? paths.programFolder : withSeparator(appDataFolder);
    const QString hallOfFameName = fromText(hallOfFameFileName);
    if (arguments.isEmpty()) {
        const QString folder = dataParent_ + fromText(dataFolderName);
        if (QFileInfo(folder).isDir()) {
            paths.dataFolder = folder;
            paths.hallOfFamePath = folder + hallOfFameName;
        }
    } else if (arguments.size() == 1) {
        const QString& file = arguments.front();
        paths.dataFolder = withSeparator(QFileInfo(file).path());
        paths.hallOfFamePath = paths.dataFolder + hallOfFameName;
        paths.knowledgePath = file;
        openKnowledgeFile(typed, out);
    }
}

bool Store::prepareKnowledgePath(const std::string& name, AccountOutcome& out) {
    // A name that the name field could not hold (pasted text) is refused like a missing one:
    // it becomes a file name.
    if (!ownerNameValid(name)) {
        out.status = AccountStatus::noName;
        out.show(TextId::noNameGiven, styleRed);
        return false;
    }
    if (playerRole == PlayerRole::user) {
        out.status = AccountStatus::notPermitted;
        out.show(TextId::notPermitted, styleRed);
        return false;
    }
    if (paths.dataFolder.isEmpty()) {
        const QString folder = dataParent_ + fromText(dataFolderName);
        // One level only, and a folder that already exists counts as a failure; only the
        // user's application data location may have to be made first.
        const bool made = (dataParent_ == paths.programFolder || QDir().mkpath(dataParent_)) &&
                          QDir().mkdir(folder);
        if (!made) {
            out.status = AccountStatus::folderNotMade;
            out.show(TextId::dataFolderNotMade, styleRed);
            return false;
        }
        paths.dataFolder = folder;
        paths.hallOfFamePath = folder + fromText(hallOfFameFileName);
    }
    paths.knowledgePath = knowledgeFileOf(name);
    // Whatever stands there, a link included, takes the name.
    if (playerRole == PlayerRole::newPlayer && fileKind(paths.knowledgePath) != FileKind::absent) {
        out.status = AccountStatus::nameTaken;
        out.show(TextId::fileExistsChooseAnotherName, styleRed);
        return false;
    }
    return true;
}

QString Store::knowledgeFileOf(std::string_view name) const {
    return paths.dataFolder + fromText(name) + QStringLiteral(".fivo");
}

// ---- The knowledge file ----

WriteOutcome Store::saveKnowledge(const KnowledgeTable& table, const std::string& name,
                                  std::string_view password) {
    const PasswordInUse typing(typedPassword_, password);
    const CalendarDate date = today();
    const std::optional<std::string> code = encodePassword(password, name);
    if (!code) return WriteOutcome::failed;
    // Nothing that decides or changes a file happens outside this lock, and every file of the
    // save is reached through the one handle of the data folder that holds it.
    const Folder folder(folderOfPath(paths.hallOfFamePath));
    const FileLock lock(folder, QByteArray(dataLockFileName.data(), dataLockFileName.size()),
                        lockWaitMs, [this] { reach(SavePoint::lockBusy); });
    if (!lock.held()) return WriteOutcome::failed;
    // The knowledge file's name was made in the data folder (prepareKnowledgePath).
    if (folderOfPath(paths.knowledgePath) != folderOfPath(paths.hallOfFamePath))
        return WriteOutcome::failed;
    const QByteArray fileName = nameInFolder(paths.knowledgePath);
    const QByteArray rankingName(hallOfFameFileName.data(), hallOfFameFileName.size());
    // The file that is there now decides, not the one that was loaded.
    const StoredOwner stored = readStoredOwner(folder, fileName);
    if (stored.kind == FileKind::other || !stored.readable) return WriteOutcome::failed;
    const bool replace = stored.kind == FileKind::regular;
    if (replace && playerRole != PlayerRole::owner) return WriteOutcome::nameTaken;
    if (replace && !mayReplace(stored, name, code)) return WriteOutcome::notPermitted;
    reach(SavePoint::checked);
    removeStaleTemporaries(folder, dataFolderFileName);
    // Everything that can fail comes before the first change: the ranking read and updated,
    // both new files written and synced beside the old ones, and whether this account may
    // replace them (not another account's in a folder with the sticky bit).
    HallOfFame list;
    if (readHallOfFameForUpdate(folder, list) != HallOfFameResult::ok) return WriteOutcome::failed;
    // The level of the file written: the encoder writes at most a full table.
    const auto level = static_cast<unsigned>(std::min<int>(table.patternCount, knowledgeCapacity));
    enterHallOfFame(list, makeHallOfFameEntry(name, level, date));
    StagedFile knowledge(folder, fileName, encodeKnowledgeFile(name, *code, table, date));
    if (!knowledge.ready()) return WriteOutcome::failed;
    StagedFile ranking(folder, rankingName, encodeHallOfFame(list), hallOfFameMinimumMode);
    if (!ranking.ready() || !folder.mayReplace(rankingName) ||
        (replace && !folder.mayReplace(fileName)))
        return WriteOutcome::failed;
    reach(SavePoint::prepared);
    // Then the two renames, back to back. Without a file to replace, the name is claimed as
    // the file comes into being.
    switch (knowledge.commit(replace)) {
        case WriteResult::ok:
            break;
        case WriteResult::failed:
            return WriteOutcome::failed;
        case WriteResult::nameTaken:
            return WriteOutcome::nameTaken;
    }
    reach(SavePoint::written);
    const bool ranked = ranking.commit(true) == WriteResult::ok;
    folder.sync();
    proveOwner(name, *code);
    return ranked ? WriteOutcome::done : WriteOutcome::hallOfFameFailed;
}

bool Store::mayReplace(const StoredOwner& stored, const std::string& name,
                       const std::optional<std::string>& typedCode) const {
    if (stored.passwordCode.empty()) return true;
    if (provenName_ == name && provenCode_ == stored.passwordCode) return true;
    // The code in the file was salted with the owner name stored beside it.
    if (typedCode && stored.ownerName == name) return *typedCode == stored.passwordCode;
    return typedPasswordGives(stored.passwordCode, stored.ownerName);
}

bool Store::typedPasswordGives(std::string_view code, std::string_view owner) const {
    const std::optional<std::string> typed = encodePassword(typedPassword_, owner);
    return typed && *typed == code;
}

void Store::proveOwner(std::string_view name, std::string_view code) {
    provenName_ = name;
    provenCode_ = code;
}

FileStatus Store::openKnowledgeFile(const Typed& typed, AccountOutcome& out) {
    const PasswordInUse typing(typedPassword_, typed.password);
    auto table = std::make_shared<KnowledgeTable>();
    const KnowledgeFileContents contents = readKnowledgeFile(paths.knowledgePath, *table);
    if (contents.headerRead) {
        ownerName = contents.ownerName;
        storedPasswordCode = contents.passwordCode;
    }
    // A file that did not load leaves no knowledge behind.
    if (contents.status != FileStatus::ok) table->patternCount = 0;
    if (contents.status == FileStatus::ok)
        applyLoadedOwner(table->patternCount, out);
    else
        resetAccount(out);
    out.table = std::move(table);
    out.knowledge = KnowledgeState::inStep;
    out.fileStatus = contents.status;
    out.status =
        contents.status == FileStatus::ok ? AccountStatus::loaded : AccountStatus::loadFailed;
    switch (contents.status) {
        case FileStatus::ok:
            out.show(TextId::knowledgeLoaded, styleBlack);
            break;
        case FileStatus::readError:
            out.show(TextId::readError, styleRed);
            break;
        case FileStatus::checksumError:
            out.show(TextId::checksumError, styleRed);
            break;
        case FileStatus::formatError:
            out.show(TextId::formatError, styleRed);
            break;
    }
    return contents.status;
}

WriteOutcome Store::deleteKnowledgeFile(const std::string& name, std::string_view password) {
    const PasswordInUse typing(typedPassword_, password);
    // As a save: under the lock, through one handle of the data folder.
    const Folder folder(folderOfPath(paths.hallOfFamePath));
    const FileLock lock(folder, QByteArray(dataLockFileName.data(), dataLockFileName.size()),
                        lockWaitMs, [this] { reach(SavePoint::lockBusy); });
    if (!lock.held()) return WriteOutcome::failed;
    if (folderOfPath(paths.knowledgePath) != folderOfPath(paths.hallOfFamePath))
        return WriteOutcome::failed;
    const QByteArray fileName = nameInFolder(paths.knowledgePath);
    const QByteArray rankingName(hallOfFameFileName.data(), hallOfFameFileName.size());
    const StoredOwner stored = readStoredOwner(folder, fileName);
    // A new player has no file of his own: one that another copy has made meanwhile stays.
    const bool removable =
        stored.kind == FileKind::regular && stored.readable && playerRole == PlayerRole::owner;
    if (removable && !mayReplace(stored, name, std::nullopt)) return WriteOutcome::notPermitted;
    // Only a regular file is removed. The entry of the name goes only with the player's own
    // file: with no file deleted it may be someone else's ranking.
    if (!removable) return WriteOutcome::failed;
    // Read before anything goes: a ranking that cannot be read keeps the file as well.
    HallOfFame list;
    if (readHallOfFameForUpdate(folder, list) != HallOfFameResult::ok) return WriteOutcome::failed;
    reach(SavePoint::checked);
    // The new ranking written and synced, and whether this account may replace it and remove
    // the file, before anything changes.
    enterHallOfFame(list, makeHallOfFameEntry(name, 0, today()));
    StagedFile ranking(folder, rankingName, encodeHallOfFame(list), hallOfFameMinimumMode);
    if (!ranking.ready() || !folder.mayReplace(rankingName) || !folder.mayReplace(fileName))
        return WriteOutcome::failed;
    reach(SavePoint::prepared);
    // The ranking's rename and the unlink, back to back. The ranking goes first: a delete
    // that ends between the two leaves the file without its entry, which the owner's next
    // save or delete puts right, never an entry without a file, which no delete may take
    // (it may be someone else's).
    if (ranking.commit(true) != WriteResult::ok) return WriteOutcome::failed;
    reach(SavePoint::written);
    const bool removed = folder.remove(fileName);
    folder.sync();
    return removed ? WriteOutcome::done : WriteOutcome::failed;
}

// ---- Names, roles and passwords ----

void Store::setPlayerRole(PlayerRole role, AccountOutcome& out) {
    playerRole = role;
    out.showRole();
}

AccountOutcome Store::confirmPassword(const Typed& typed) const {
    AccountOutcome out;
    out.account = *this;
    if (playerRole != PlayerRole::user) return out;
    Store& next = out.account;
    bool matches = false;
    {
        const PasswordInUse typing(next.typedPassword_, typed.password);
        // The code of a loaded file was salted with its owner name.
        matches = next.typedPasswordGives(storedPasswordCode, ownerName);
    }
    if (matches) {
        out.status = AccountStatus::passwordOk;
        out.show(TextId::passwordOk, styleBlack);
        next.proveOwner(ownerName, storedPasswordCode);
        next.setPlayerRole(PlayerRole::owner, out);
    } else {
        out.status = AccountStatus::passwordWrong;
        out.show(TextId::passwordWrongNoWritePermission, styleRed);
    }
    return out;
}

AccountOutcome Store::nameEdited(unsigned level) const {
    AccountOutcome out;
    out.account = *this;
    if (playerRole == PlayerRole::user) {
        out.status = AccountStatus::nameRestored;
        out.setName(ownerName);
    } else if (playerRole == PlayerRole::owner) {
        out.status = AccountStatus::newName;
        out.account.proveOwner("", "");
        out.account.setPlayerRole(PlayerRole::newPlayer, out);
        out.clearPassword();
        // The knowledge now belongs to a name without a file.
        if (level > 0) out.knowledge = KnowledgeState::unsaved;
    }
    return out;
}

AccountOutcome Store::knowledgeCleared() const {
    AccountOutcome out;
    out.account = *this;
    if (playerRole != PlayerRole::user) return out;
    out.status = AccountStatus::accountReset;
    out.account.resetAccount(out);
    return out;
}

void Store::applyLoadedOwner(unsigned level, AccountOutcome& out) {
    out.setName(ownerName);
    if (storedPasswordCode.empty() || typedPasswordGives(storedPasswordCode, ownerName)) {
        proveOwner(ownerName, storedPasswordCode);
        setPlayerRole(PlayerRole::owner, out);
    } else {
        proveOwner("", "");
        out.clearPassword();
        setPlayerRole(PlayerRole::user, out);
    }
    out.showLevel(level);
}

void Store::resetAccount(AccountOutcome& out) {
    out.setName(std::string());
    out.clearPassword();
    // The game's table is empty by now: a failed load hands over none, "X alle" cleared it.
    out.showLevel(0);
    proveOwner("", "");
    setPlayerRole(PlayerRole::newPlayer, out);
}

// ---- The hall of fame ----

HallOfFameResult Store::loadHallOfFame(HallOfFame& list) const {
    return quintor::loadHallOfFame(paths.hallOfFamePath, list);
}

}  // namespace quintor
