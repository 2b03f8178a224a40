// The knowledge file commands of the main window: open, save or delete, and the offer to save
// when the window closes. Each works on a copy of the account state, which its outcome carries.
#include <QFileInfo>

#include "store/store.h"

namespace quintor {

std::optional<QString> Store::openStartFolder(bool inMenu) const {
    if (!inMenu) return std::nullopt;
    return paths.dataFolder.isEmpty() ? paths.programFolder : paths.dataFolder;
}

AccountOutcome Store::open(const std::optional<QString>& chosen, const Typed& typed) const {
    AccountOutcome out;
    out.account = *this;
    // Picked or cancelled, the board is repainted after the dialog.
    out.repaintBoard = true;
    if (!chosen) {
        out.status = AccountStatus::cancelled;
        return out;
    }
    if (!QFileInfo::exists(*chosen)) {
        out.status = AccountStatus::fileNotFound;
        out.show(TextId::fileNotFound, styleRed);
        return out;
    }
    out.account.paths.knowledgePath = *chosen;
    out.account.openKnowledgeFile(typed, out);
    return out;
}

void Store::useDataFolder(const QString& folder) {
    paths.programFolder = folder;
    paths.dataFolder = folder;
    paths.hallOfFamePath = folder + QLatin1String(hallOfFameFileName.data());
}

AccountOutcome Store::openNamedFile(const QString& path, const Typed& typed) const {
    AccountOutcome out;
    out.account = *this;
    out.account.paths.knowledgePath = path;
    out.account.openKnowledgeFile(typed, out);
    return out;
}

AccountOutcome Store::save(const Typed& typed, const KnowledgeTable& table) const {
    AccountOutcome out;
    out.account = *this;
    Store& next = out.account;
    if (!next.prepareKnowledgePath(typed.name, out)) return out;
    if (table.patternCount == 0) {
        // An empty table deletes the file, once the player agrees.
        out.status = AccountStatus::deleteAsked;
        return out;
    }
    const WriteOutcome outcome = next.saveKnowledge(table, typed.name, typed.password);
    if (outcome == WriteOutcome::done) {
        out.status = AccountStatus::saved;
        out.show(TextId::knowledgeSaved, styleBlack);
    } else {
        showSaveFailure(outcome, out);
    }
    // When only the hall of fame could not be written, the knowledge is safe in its file:
    // the player owns it, or every later save under this name would be refused.
    if (outcome == WriteOutcome::done || outcome == WriteOutcome::hallOfFameFailed) {
        if (next.playerRole == PlayerRole::newPlayer) next.setPlayerRole(PlayerRole::owner, out);
        out.knowledge = KnowledgeState::inStep;
    }
    return out;
}

AccountOutcome Store::deleteFile(const Typed& typed) const {
    AccountOutcome out;
    out.account = *this;
    Store& next = out.account;
    const WriteOutcome outcome = next.deleteKnowledgeFile(typed.name, typed.password);
    switch (outcome) {
        case WriteOutcome::done:
            // The ranking was replaced before the file went: a delete that is done is whole.
            out.status = AccountStatus::deleted;
            out.show(TextId::knowledgeFileDeleted, styleBlack);
            next.paths.knowledgePath.clear();
            if (next.playerRole == PlayerRole::owner) {
                next.proveOwner("", "");
                next.setPlayerRole(PlayerRole::newPlayer, out);
                out.setName(std::string());
            }
            out.knowledge = KnowledgeState::inStep;
            break;
        case WriteOutcome::notPermitted:
            out.status = AccountStatus::notPermitted;
            out.show(TextId::notPermitted, styleRed);
            break;
        default:
            out.status = AccountStatus::deleteFailed;
            out.show(TextId::deletingKnowledgeFileFailed, styleRed);
            break;
    }
    return out;
}

void Store::showSaveFailure(WriteOutcome outcome, AccountOutcome& out) {
    switch (outcome) {
        case WriteOutcome::nameTaken:
            out.status = AccountStatus::nameTaken;
            out.show(TextId::fileExistsChooseAnotherName, styleRed);
            break;
        case WriteOutcome::notPermitted:
            out.status = AccountStatus::notPermitted;
            out.show(TextId::notPermitted, styleRed);
            break;
        case WriteOutcome::hallOfFameFailed:
            out.status = AccountStatus::savedUnranked;
            out.show(TextId::writeError, styleRed);
            break;
        default:
            out.status = AccountStatus::writeFailed;
            out.show(TextId::writeError, styleRed);
            break;
    }
}

bool Store::offersSaveOnClose(bool modified, std::string_view typedName) const {
    return (playerRole == PlayerRole::newPlayer || playerRole == PlayerRole::owner) && modified &&
           !typedName.empty();
}

AccountOutcome Store::saveOnClose(const Typed& typed, const KnowledgeTable& table) const {
    AccountOutcome out;
    out.account = *this;
    Store& next = out.account;
    // A refused or failed save keeps the window open with its message, so nothing learned is
    // lost; the player can choose another name or free the disk and close again.
    out.closeDecision = CloseDecision::keepOpen;
    if (!next.prepareKnowledgePath(typed.name, out)) return out;
    const WriteOutcome outcome = next.saveKnowledge(table, typed.name, typed.password);
    if (outcome != WriteOutcome::done) {
        showSaveFailure(outcome, out);
        // The knowledge itself is saved when only the hall of fame failed: nothing is lost.
        if (outcome == WriteOutcome::hallOfFameFailed)
            out.closeDecision = CloseDecision::closeAfterPause;
        return out;
    }
    out.status = AccountStatus::saved;
    out.show(TextId::knowledgeSavedClosing, styleBlack);
    out.closeDecision = CloseDecision::closeAfterPause;
    return out;
}

}  // namespace quintor
