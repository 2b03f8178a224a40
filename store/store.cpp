#include "store/store.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>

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

std::string_view roleWord(PlayerRole role) {
    switch (role) {
        case PlayerRole::newPlayer:
            return "nieuw";
        case PlayerRole::user:
            return "gebruiker";
        case PlayerRole::owner:
            return "eigenaar";
        case PlayerRole::none:
            break;
    }
    return "";
}

}  // namespace

std::optional<char32_t> filterNameKey(char32_t key) {
    const bool kept = key == 8 || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
                      (key >= 'a' && key <= 'z');
    if (!kept) return std::nullopt;
    return key;
}

Store::Store(StoreView& view, DialogPort& dialogs) : view_(view), dialogs_(dialogs) {}

// ---- Data folder and file names ----

std::optional<KnowledgeTable> Store::initDataFolder(const QString& executableFolder,
                                                    const QStringList& arguments,
                                                    const QString& appDataFolder) {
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
        return openKnowledgeFile();
    }
    return std::nullopt;
}

bool Store::prepareKnowledgePath() {
    const std::string name = view_.nameText();
    // A name that the name field could not hold (pasted text) is refused like a missing one:
    // it becomes a file name.
    if (!ownerNameValid(name)) {
        view_.showStoreMessage(styleRed, "geen naam opgegeven");
        return false;
    }
    if (playerRole == PlayerRole::user) {
        view_.showStoreMessage(styleRed, "geen toestemming");
        return false;
    }
    if (paths.dataFolder.isEmpty()) {
        const QString folder = dataParent_ + fromText(dataFolderName);
        // One level only, and a folder that already exists counts as a failure; only the
        // user's application data location may have to be made first.
        const bool made = (dataParent_ == paths.programFolder || QDir().mkpath(dataParent_)) &&
                          QDir().mkdir(folder);
        if (!made) {
            view_.showStoreMessage(styleRed, "maken quintor map mislukt");
            return false;
        }
        paths.dataFolder = folder;
        paths.hallOfFamePath = folder + fromText(hallOfFameFileName);
    }
    paths.knowledgePath = knowledgeFileOf(name);
    // Whatever stands there, a link included, takes the name.
    if (playerRole == PlayerRole::newPlayer && fileKind(paths.knowledgePath) != FileKind::absent) {
        view_.showStoreMessage(styleRed, "file bestaat al, kies andere naam");
        return false;
    }
    return true;
}

QString Store::knowledgeFileOf(std::string_view name) const {
    return paths.dataFolder + fromText(name) + QStringLiteral(".fivo");
}

// ---- The knowledge file ----

WriteOutcome Store::saveKnowledge(const KnowledgeTable& table) {
    const std::string name = view_.nameText();
    const CalendarDate date = today();
    const std::optional<std::string> code = typedPasswordCode(name);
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

bool Store::rank(HallOfFame& list, std::string_view name, unsigned level,
                 const CalendarDate& date) {
    enterHallOfFame(list, makeHallOfFameEntry(name, level, date));
    return writeHallOfFame(paths.hallOfFamePath, list) == HallOfFameResult::ok;
}

bool Store::mayReplace(const StoredOwner& stored, const std::string& name,
                       const std::optional<std::string>& typedCode) const {
    if (stored.passwordCode.empty()) return true;
    if (provenName_ == name && provenCode_ == stored.passwordCode) return true;
    // The code in the file was salted with the owner name stored beside it.
    if (typedCode && stored.ownerName == name) return *typedCode == stored.passwordCode;
    return typedPasswordGives(stored.passwordCode, stored.ownerName);
}

std::optional<std::string> Store::typedPasswordCode(std::string_view owner) const {
    std::string password = view_.passwordText();
    std::optional<std::string> code = encodePassword(password, owner);
    wipePassword(password);
    return code;
}

bool Store::typedPasswordGives(std::string_view code, std::string_view owner) const {
    const std::optional<std::string> typed = typedPasswordCode(owner);
    return typed && *typed == code;
}

void Store::proveOwner(std::string_view name, std::string_view code) {
    provenName_ = name;
    provenCode_ = code;
}

FileStatus Store::loadKnowledge(KnowledgeTable& table) {
    const KnowledgeFileContents contents = readKnowledgeFile(paths.knowledgePath, table);
    if (contents.headerRead) {
        ownerName = contents.ownerName;
        storedPasswordCode = contents.passwordCode;
    }
    // A file that did not load leaves no knowledge behind.
    if (contents.status != FileStatus::ok) table.patternCount = 0;
    accountEvent(
        contents.status == FileStatus::ok ? AccountEvent::fileLoaded : AccountEvent::loadFailed,
        table.patternCount);
    return contents.status;
}

KnowledgeTable Store::openKnowledgeFile() {
    KnowledgeTable table;
    switch (loadKnowledge(table)) {
        case FileStatus::ok:
            view_.showStoreMessage(styleBlack, "kennis geladen");
            break;
        case FileStatus::readError:
            view_.showStoreMessage(styleRed, "leesfout");
            break;
        case FileStatus::checksumError:
            view_.showStoreMessage(styleRed, "checksum error");
            break;
        case FileStatus::formatError:
            view_.showStoreMessage(styleRed, "format error");
            break;
    }
    return table;
}

WriteOutcome Store::deleteKnowledgeFile() {
    const std::string name = view_.nameText();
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

void Store::setPlayerRole(PlayerRole role) {
    playerRole = role;
    view_.setRoleText(roleWord(role));
    view_.setNameEnabled(role == PlayerRole::newPlayer || role == PlayerRole::owner);
}

AccountChange Store::accountEvent(AccountEvent event, unsigned level) {
    switch (event) {
        case AccountEvent::nameEdited:
            if (playerRole == PlayerRole::user)
                view_.setNameText(ownerName);
            else if (playerRole == PlayerRole::owner)
                return startNewName(level);
            break;
        case AccountEvent::passwordConfirmed:
            if (playerRole == PlayerRole::user) checkPassword();
            break;
        case AccountEvent::fileLoaded:
            applyLoadedOwner(level);
            break;
        case AccountEvent::loadFailed:
            resetAccount();
            break;
        case AccountEvent::knowledgeCleared:
            if (playerRole == PlayerRole::user) resetAccount();
            break;
        case AccountEvent::knowledgeSaved:
            if (playerRole == PlayerRole::newPlayer) setPlayerRole(PlayerRole::owner);
            break;
        case AccountEvent::fileDeleted:
            if (playerRole == PlayerRole::owner) {
                proveOwner("", "");
                setPlayerRole(PlayerRole::newPlayer);
                view_.setNameText("");
            }
            break;
    }
    return AccountChange::none;
}

void Store::applyLoadedOwner(unsigned level) {
    view_.setNameText(ownerName);
    if (storedPasswordCode.empty() || passwordMatches(storedPasswordCode)) {
        proveOwner(ownerName, storedPasswordCode);
        setPlayerRole(PlayerRole::owner);
    } else {
        proveOwner("", "");
        view_.setPasswordText("");
        setPlayerRole(PlayerRole::user);
    }
    showLevel(level);
}

void Store::checkPassword() {
    if (passwordMatches(storedPasswordCode)) {
        view_.showStoreMessage(styleBlack, "password OK");
        proveOwner(ownerName, storedPasswordCode);
        setPlayerRole(PlayerRole::owner);
    } else {
        view_.showStoreMessage(styleRed, "password fout, geen schrijfpermissie");
    }
}

void Store::resetAccount() {
    view_.setNameText("");
    view_.setPasswordText("");
    // The game's table is empty by now: a failed load hands over none, "X alle" cleared it.
    showLevel(0);
    proveOwner("", "");
    setPlayerRole(PlayerRole::newPlayer);
}

AccountChange Store::startNewName(unsigned level) {
    proveOwner("", "");
    setPlayerRole(PlayerRole::newPlayer);
    view_.setPasswordText("");
    // The knowledge now belongs to a name without a file.
    return level > 0 ? AccountChange::knowledgeUnsaved : AccountChange::none;
}

bool Store::passwordMatches(std::string_view code) const {
    // The code of a loaded file was salted with its owner name.
    return typedPasswordGives(code, ownerName);
}

void Store::showLevel(unsigned level) {
    char text[8];
    const auto end = std::to_chars(text, text + sizeof text, level).ptr;
    view_.setLevelText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

std::vector<std::string> Store::ownersToConfirm() const {
    if (playerRole != PlayerRole::user) return {};
    return {ownerName};
}

std::vector<std::string> Store::ownersToOpen(const QString& path) const {
    const StoredOwner stored = readStoredOwner(path);
    if (stored.passwordCode.empty()) return {};
    return {stored.ownerName};
}

std::optional<StoredOwner> Store::ownerOfNamedFile() const {
    // A name that prepareKnowledgePath refuses comes to no file.
    const std::string name = view_.nameText();
    if (!ownerNameValid(name) || playerRole == PlayerRole::user) return std::nullopt;
    StoredOwner stored;
    if (!paths.dataFolder.isEmpty()) stored = readStoredOwner(knowledgeFileOf(name));
    // A new player's name whose file exists is refused too.
    if (playerRole == PlayerRole::newPlayer && stored.kind != FileKind::absent) return std::nullopt;
    return stored;
}

std::vector<std::string> Store::ownersToSave() const {
    const std::optional<StoredOwner> stored = ownerOfNamedFile();
    if (!stored) return {};
    const std::string name = view_.nameText();
    std::vector<std::string> owners{name};
    if (!stored->passwordCode.empty() && stored->ownerName != name)
        owners.push_back(stored->ownerName);
    return owners;
}

std::vector<std::string> Store::ownersToDelete() const {
    // Only an owner deletes, and only a file whose code this run has not proved needs the
    // password field's.
    const std::optional<StoredOwner> stored = ownerOfNamedFile();
    if (!stored || playerRole != PlayerRole::owner || stored->passwordCode.empty() ||
        (provenName_ == view_.nameText() && provenCode_ == stored->passwordCode))
        return {};
    return {stored->ownerName};
}

// ---- The hall of fame ----

HallOfFameResult Store::loadHallOfFame(HallOfFame& list) const {
    return quintor::loadHallOfFame(paths.hallOfFamePath, list);
}

}  // namespace quintor
