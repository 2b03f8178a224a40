#include "store/store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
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

Store::Store(KnowledgeTable& table, StoreView& view, DialogPort& dialogs)
    : table_(table), view_(view), dialogs_(dialogs) {}

// ---- Data folder and file names ----

void Store::initDataFolder() {
    initDataFolder(QCoreApplication::applicationDirPath(), QCoreApplication::arguments().mid(1),
                   QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void Store::initDataFolder(const QString& executableFolder, const QStringList& arguments,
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
        openKnowledgeFile();
    }
}

bool Store::prepareKnowledgePath() {
    const std::string name = view_.nameText();
    // A name that the name field could not hold (pasted text) is refused like a missing one:
    // it becomes a file name.
    if (name.empty() || name.size() > nameMaxLength || !nameCharactersValid(name)) {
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
    paths.knowledgePath = paths.dataFolder + fromText(name) + QStringLiteral(".fivo");
    // Whatever stands there, a link included, takes the name.
    if (playerRole == PlayerRole::newPlayer && fileKind(paths.knowledgePath) != FileKind::absent) {
        view_.showStoreMessage(styleRed, "file bestaat al, kies andere naam");
        return false;
    }
    return true;
}

// ---- The knowledge file ----

WriteOutcome Store::saveKnowledge() {
    const std::string name = view_.nameText();
    const CalendarDate date = today();
    std::string password = view_.passwordText();
    const std::optional<std::string> code = encodePassword(password, name);
    wipePassword(password);
    if (!code) return WriteOutcome::failed;
    // The file that is there now decides, not the one that was loaded.
    const StoredOwner stored = readStoredOwner(paths.knowledgePath);
    if (stored.kind == FileKind::other || !stored.readable) return WriteOutcome::failed;
    const bool replace = stored.kind == FileKind::regular;
    if (replace && playerRole != PlayerRole::owner) return WriteOutcome::nameTaken;
    if (replace && !mayReplace(stored, name, code)) return WriteOutcome::notPermitted;
    // Without a file to replace, the name is claimed as the file comes into being.
    switch (writeKnowledgeFileWithCode(paths.knowledgePath, name, *code, table_, date, replace)) {
        case WriteResult::ok:
            break;
        case WriteResult::failed:
            return WriteOutcome::failed;
        case WriteResult::nameTaken:
            return WriteOutcome::nameTaken;
    }
    proveOwner(name, *code);
    return quintor::updateHallOfFame(paths.hallOfFamePath, name, table_.patternCount, date)
               ? WriteOutcome::done
               : WriteOutcome::hallOfFameFailed;
}

bool Store::mayReplace(const StoredOwner& stored, const std::string& name,
                       const std::optional<std::string>& typedCode) const {
    if (stored.passwordCode.empty()) return true;
    if (provenName_ == name && provenCode_ == stored.passwordCode) return true;
    // The code in the file was salted with the owner name stored beside it.
    if (typedCode && stored.ownerName == name) return *typedCode == stored.passwordCode;
    std::string password = view_.passwordText();
    const std::optional<std::string> code = encodePassword(password, stored.ownerName);
    wipePassword(password);
    return code && *code == stored.passwordCode;
}

void Store::proveOwner(std::string_view name, std::string_view code) {
    provenName_ = name;
    provenCode_ = code;
}

FileStatus Store::loadKnowledge() {
    const KnowledgeFileContents contents = readKnowledgeFile(paths.knowledgePath, table_);
    if (contents.headerRead) {
        ownerName = contents.ownerName;
        storedPasswordCode = contents.passwordCode;
        headerLevel = contents.headerLevel;
    }
    accountEvent(contents.status == FileStatus::ok ? AccountEvent::fileLoaded
                                                   : AccountEvent::loadFailed);
    return contents.status;
}

void Store::openKnowledgeFile() {
    switch (loadKnowledge()) {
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
}

WriteOutcome Store::deleteKnowledgeFile() {
    const StoredOwner stored = readStoredOwner(paths.knowledgePath);
    // A new player has no file of his own: one that another copy has made meanwhile stays.
    const bool removable =
        stored.kind == FileKind::regular && stored.readable && playerRole == PlayerRole::owner;
    if (removable && !mayReplace(stored, view_.nameText(), std::nullopt))
        return WriteOutcome::notPermitted;
    // Only a regular file is removed. The entry of the name goes only with the player's own
    // file: with no file deleted it may be someone else's ranking.
    if (!removable || !QFile::remove(paths.knowledgePath)) return WriteOutcome::failed;
    return updateHallOfFame() ? WriteOutcome::done : WriteOutcome::failed;
}

// ---- Names, roles and passwords ----

void Store::setPlayerRole(PlayerRole role) {
    playerRole = role;
    view_.setRoleText(roleWord(role));
    view_.setNameEnabled(role == PlayerRole::newPlayer || role == PlayerRole::owner);
}

void Store::accountEvent(AccountEvent event) {
    switch (event) {
        case AccountEvent::nameEdited:
            if (playerRole == PlayerRole::user)
                view_.setNameText(ownerName);
            else if (playerRole == PlayerRole::owner)
                startNewName();
            break;
        case AccountEvent::passwordConfirmed:
            if (playerRole == PlayerRole::user) checkPassword();
            break;
        case AccountEvent::fileLoaded:
            applyLoadedOwner();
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
}

void Store::applyLoadedOwner() {
    view_.setNameText(ownerName);
    if (storedPasswordCode.empty() || passwordMatches(storedPasswordCode)) {
        proveOwner(ownerName, storedPasswordCode);
        setPlayerRole(PlayerRole::owner);
    } else {
        proveOwner("", "");
        view_.setPasswordText("");
        setPlayerRole(PlayerRole::user);
    }
    showLevel();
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
    table_.patternCount = 0;
    showLevel();
    proveOwner("", "");
    setPlayerRole(PlayerRole::newPlayer);
}

void Store::startNewName() {
    proveOwner("", "");
    setPlayerRole(PlayerRole::newPlayer);
    if (table_.patternCount > 0) table_.knowledgeChanged = 1;
    view_.setPasswordText("");
}

bool Store::passwordMatches(std::string_view code) const {
    // The code of a loaded file was salted with its owner name.
    std::string password = view_.passwordText();
    const std::optional<std::string> typed = encodePassword(password, ownerName);
    wipePassword(password);
    return typed && *typed == code;
}

void Store::showLevel() {
    char text[8];
    const auto end = std::to_chars(text, text + sizeof text, table_.patternCount).ptr;
    view_.setLevelText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

// ---- The hall of fame ----

bool Store::updateHallOfFame() {
    return quintor::updateHallOfFame(paths.hallOfFamePath, view_.nameText(), table_.patternCount,
                                     today());
}

bool Store::loadHallOfFame(HallOfFame& list) const {
    return quintor::loadHallOfFame(paths.hallOfFamePath, list);
}

}  // namespace quintor
